## answer = orvtline (value)
## The editor of a transmission line: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvtline (value)
  if (nargin < 1 || isempty (value))
    value = struct ("type", "TL", "zo", 50, "len", 0, "crossed", 0, ...
                   "admit1", 0, "admit2", 0);
  endif
  answer = orvedit ("Transmission Line", value);
endfunction
