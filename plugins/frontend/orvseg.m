## answer = orvseg (value)
## The editor of a wire segment: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvseg (value)
  if (nargin < 1 || isempty (value))
    value = struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 0.001);
  endif
  answer = orvedit ("Segment", value);
endfunction
