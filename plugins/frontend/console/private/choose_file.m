## [file, folder] = choose_file (filter, title)
## The file choosers on the console: the next queued text (orvanswers),
## else a name typed on the console; an empty one cancels (file and folder
## are then 0, as Octave's choosers answer).
function [file, folder] = choose_file (filter, title)
  [name, given] = orvanswers ();
  if (given && ! ischar (name))
    error ("%s: the next queued answer is a %s, not a file name", title, class (name));
  elseif (! given)
    name = strtrim (input (sprintf ("%s (%s; an empty line cancels): ", title, filter), "s"));
  endif
  file = 0;
  folder = 0;
  if (! isempty (name))
    [folder, base, extension] = fileparts (make_absolute_filename (name));
    file = [base extension];
    folder = [folder filesep()];
  endif
endfunction
