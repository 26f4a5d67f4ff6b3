## answer = orvload (value)
## The editor of a new segment load (type SeriesRLC, SeriesRLCPerMeter, ParallelRLC,
## ParallelRLCPerMeter, Impedance or DielectricSheath): the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvload (value)
  if (nargin < 1 || isempty (value))
    value = struct ("type", "SeriesRLC", "resistance", 50, "inductance", 0, "capacitance", 0);
  endif
  answer = orvedit ("Load", value);
endfunction
