## geomod_deck_assembly (arrays)
## Writes into the assembly folder arrays the stand-in for the front end's
## orvofile: an assembly that reads the NEC deck named by the global
## deckName, whole, with its symmetry.
function geomod_deck_assembly (arrays)
  fid = fopen (fullfile (arrays, "orvofile.m"), "w");
  fputs (fid, "function asmb = orvofile (freq, varargin)\n");
  fputs (fid, "  global deckName;\n");
  fputs (fid, "  asmb = struct ('name', 'orvofile', 'properties', struct ( ...\n");
  fputs (fid, "    'name', {'fileName', 'useSymmetry', 'orientation', 'location'}, ...\n");
  fputs (fid, "    'value', {deckName, 1, [0 0 0], [0 0 0]}));\n");
  fputs (fid, "end\n");
  fclose (fid);
endfunction
