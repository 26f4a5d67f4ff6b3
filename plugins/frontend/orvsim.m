## answer = orvsim (value)
## The editor of the run settings: the edited struct, or [] when the edit
## was cancelled (orvedit says how it asks).
function answer = orvsim (value)
  answer = orvedit ("Simulation", value);
endfunction
