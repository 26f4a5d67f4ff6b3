## answer = orvprlc (value)
## The editor of a parallel RLC load: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvprlc (value)
  answer = orvedit ("Parallel RLC load", value);
endfunction
