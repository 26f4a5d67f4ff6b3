## answer = orvprlcpm (value)
## The editor of a parallel RLC load per metre: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvprlcpm (value)
  answer = orvedit ("Parallel RLC load per metre", value);
endfunction
