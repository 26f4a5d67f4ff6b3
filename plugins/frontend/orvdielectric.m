## answer = orvdielectric (value)
## The editor of a dielectric sheath: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvdielectric (value)
  answer = orvedit ("Dielectric sheath", value);
endfunction
