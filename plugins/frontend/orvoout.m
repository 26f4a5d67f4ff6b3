## orvoout (printout)
## Shows the print-out of the last solver run: in Octave's editor where
## Octave has its GUI, else on the console.
function orvoout (printout)
  if (nargin < 1)
    printf ("There is no print-out of this model yet\n");
  elseif (isguirunning ())
    edit (printout);
  else
    printf ("%s", fileread (printout));
  endif
endfunction
