## answer = orvcheck (value)
## The editor of the segmentation checker's limits: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvcheck (value)
  answer = orvedit ("Checker limits", value);
endfunction
