## [file, folder] = uiputfile (filter, title)
## Octave's save dialog as the console asks it, where Octave has no dialogs
## (octave-cli).
function [file, folder] = uiputfile (filter = "*", title = "Save")
  [file, folder] = choose_file (filter, title);
endfunction
