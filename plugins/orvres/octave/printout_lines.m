## lines = printout_lines (path)
## The lines of an engine print-out, as a cell array of strings.
function lines = printout_lines (path)
  lines = strsplit (fileread (path), "\n");
endfunction
