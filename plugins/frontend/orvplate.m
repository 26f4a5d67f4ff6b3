## answer = orvplate (value)
## The editor of a plate: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvplate (value)
  if (nargin < 1 || isempty (value))
    value = struct ("vertices", [0 0 0; 1 0 0; 1 1 0; 0 1 0], "activeEdges", [1 1 1 1], ...
                   "transparent", 0, "layer", {{}});
  endif
  answer = orvedit ("UTD Plate", value);
endfunction
