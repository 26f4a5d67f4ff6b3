## answer = orvasmbed (value)
## The assembly editor's dialog: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks); without value, a new one.
function answer = orvasmbed (value)
  if (nargin < 1 || isempty (value))
    value = struct ("assemblyName", "newassembly", "description", "", ...
                   "location", [0 0 0], "segLength", 0.1, "orientation", [0 0 0], ...
                   "frequencyScale", 1, "variable", {{}});
  endif
  answer = orvedit ("Assembly", value);
endfunction
