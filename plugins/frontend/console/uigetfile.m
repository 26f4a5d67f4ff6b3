## [file, folder] = uigetfile (filter, title)
## Octave's open dialog as the console asks it, where Octave has no dialogs
## (octave-cli).
function [file, folder] = uigetfile (filter = "*", title = "Open")
  [file, folder] = choose_file (filter, title);
endfunction
