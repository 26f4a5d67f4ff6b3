## ErrorDlg (message, title)
## Shows an error of an assembly m-file without waiting for it to be
## closed: Octave's error dialog where Octave has dialogs, else a line on
## the console.
function ErrorDlg (message, title)
  if (isguirunning ())
    errordlg (message, title);
  else
    printf ("%s: %s\n", title, message);
  endif
endfunction
