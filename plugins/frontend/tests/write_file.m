## write_file (name, text)
## Writes text to the file name, replacing what it held.
function write_file (name, text)
  fid = fopen (name, "w");
  fputs (fid, text);
  fclose (fid);
endfunction
