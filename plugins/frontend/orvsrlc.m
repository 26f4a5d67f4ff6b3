## answer = orvsrlc (value)
## The editor of a series RLC load: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvsrlc (value)
  answer = orvedit ("Series RLC load", value);
endfunction
