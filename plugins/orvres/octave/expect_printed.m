## expect_printed (actual, printed, what)
## The plug-in keeps single-precision values: an answer equals the number as
## printed (a word of the print-out, or its value) to within one step of a
## single-precision float.
function expect_printed (actual, printed, what)
  if ischar (printed)
    printed = str2double (printed);
  endif
  if ! (abs (actual - printed) <= eps (single (printed)))
    error ("%s: %.9g is not the printed %.9g", what, actual, printed);
  endif
endfunction
