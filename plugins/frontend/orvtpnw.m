## answer = orvtpnw (value)
## The editor of a two-port network (admittances in siemens): the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvtpnw (value)
  if (nargin < 1 || isempty (value))
    value = struct ("type", "TPNW", "y11", 0, "y12", 0, "y22", 0);
  endif
  answer = orvedit ("Two-port Network", value);
endfunction
