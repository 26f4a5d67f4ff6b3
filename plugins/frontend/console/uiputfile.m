## [file, folder] = uiputfile (filter, title)
## Octave's save dialog as the console asks it, where Octave has no dialogs
## (octave-cli). As Octave's own dialog does, a name without an extension
## takes the filter's, and a file that exists already is replaced only when
## the question that follows is answered Yes (the next queued text, or on
## the console); No cancels.
function [file, folder] = uiputfile (filter = "*", title = "Save")
  [file, folder] = choose_file (filter, title);
  if (! ischar (file))
    return;
  endif
  [~, ~, extension] = fileparts (file);
  [~, ~, filtered] = fileparts (strrep (filter, "*", ""));
  if (isempty (extension))
    file = [file filtered];
  endif
  path = fullfile (folder, file);
  if (isfile (path)
      && ! strcmp (questdlg (sprintf ("%s exists already. Replace it?", path), title,
                             "Yes", "No", "No"), "Yes"))
    file = folder = 0;
  endif
endfunction
