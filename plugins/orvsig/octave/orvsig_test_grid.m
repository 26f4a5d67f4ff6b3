## orvsig_test_grid (data, scratch, engine)
## A box and a cylinder gridded from MATLAB: the decks are written beside
## the SIG decks, hold the grids worked out by hand, and the engine solves
## them once a source is added.
function orvsig_test_grid (data, scratch, engine)
  folder = fullfile (scratch, "v1.2");
  mkdir (folder);
  sig = fullfile (folder, "box.sig");
  copyfile (fullfile (data, "box.sig"), sig);
  orvsig (sig);
  assert (exist (fullfile (folder, "box.log"), "file"), 2);
  wires = orvsig_wires (fullfile (folder, "box.nec"));
  ## Three rings of 8 sides, 16 wires up, 4 across the top face; 0.5 m each.
  assert (rows (wires), 44);
  assert (lengths (wires), 0.5 * ones (44, 1), 2e-6);
  solve (engine, fullfile (folder, "box"));

  sig = fullfile (scratch, "cylinder.sig");
  copyfile (fullfile (data, "cylinder.sig"), sig);
  orvsig (sig);
  wires = orvsig_wires (fullfile (scratch, "cylinder.nec"));
  ## Three rings of 6 sides and 12 wires up, 1 m each, all on radius 1.
  assert (rows (wires), 30);
  assert (lengths (wires), ones (30, 1), 2e-6);
  assert (hypot (wires(:, [2 5]), wires(:, [3 6])), ones (30, 2), 2e-6);
  solve (engine, fullfile (scratch, "cylinder"));
endfunction

function l = lengths (wires)
  l = sqrt (sum ((wires(:, 2:4) - wires(:, 5:7)) .^ 2, 2));
endfunction

## The deck with a source on the first wire of tag 11 at 30 MHz solves.
function solve (engine, stem)
  deck = fileread ([stem ".nec"]);
  fed = [stem ".fed.nec"];
  fid = fopen (fed, "w");
  fputs (fid, strrep (deck, "GE \nEN \n", "GE \nFR 0 1 0 0 30\nEX 0 11 1 0 1 0\nXQ\nEN\n"));
  fclose (fid);
  [status, ~] = system (sprintf ('"%s" "%s" "%s"', engine, fed, [stem ".out"]));
  assert (status, 0);
  assert (! isempty (strfind (fileread ([stem ".out"]), "ANTENNA INPUT PARAMETERS")));
endfunction
