## answer = orvsrlcpm (value)
## The editor of a series RLC load per metre: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvsrlcpm (value)
  answer = orvedit ("Series RLC load per metre", value);
endfunction
