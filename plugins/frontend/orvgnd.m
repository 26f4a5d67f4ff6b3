## answer = orvgnd (value)
## The editor of the ground: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvgnd (value)
  answer = orvedit ("Ground", value);
endfunction
