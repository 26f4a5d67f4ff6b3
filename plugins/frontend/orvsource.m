## answer = orvsource (value)
## The editor of a segment source (type AFVS, CSDVS with voltage, CurrentSource with current): the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvsource (value)
  if (nargin < 1 || isempty (value))
    value = struct ("type", "AFVS", "voltage", 1);
  endif
  answer = orvedit ("Source", value);
endfunction
