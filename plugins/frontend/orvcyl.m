## answer = orvcyl (value)
## The editor of an elliptic cylinder: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvcyl (value)
  if (nargin < 1 || isempty (value))
    value = struct ("location", [0 0 0], "orientation", [0 0 0], "length", 1, ...
                   "xRadius", 0.5, "yRadius", 0.5, ...
                   "top", struct ("active", 1, "elevation", 0), ...
                   "bottom", struct ("active", 1, "elevation", 0));
  endif
  answer = orvedit ("UTD Cylinder", value);
endfunction
