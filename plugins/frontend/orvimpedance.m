## answer = orvimpedance (value)
## The editor of an impedance load: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvimpedance (value)
  answer = orvedit ("Impedance load", value);
endfunction
