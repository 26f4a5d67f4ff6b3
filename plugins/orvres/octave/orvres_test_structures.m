## orvres_test_structures (printouts)
## orvres on the engine's print-out of two structures (structures.nec): a
## network, a transmission line and coupling over two frequencies, then a
## monopole over a ground with the fields near the ground.
function orvres_test_structures (printouts)
  path = fullfile (printouts, "structures.out");
  lines = printout_lines (path);
  s = orvres ("extract", path);
  assert (numel (s.model), 2);
  assert (s.model(2).tagnames, {"monopole"});

  coupling = orvres ("coupling", 1, 1);
  assert (numel (coupling.coupling), 2);
  for k = 1:2
    row = printout_table (lines, "ISOLATION DATA", k, 11){1};
    expect_printed (coupling.coupling(k), row{7}, "coupling");
  endfor
  ## The coupling blocks follow the sweep's two simulations.
  assert (coupling.freq, s.model(1).frequency(3:4));
  expect_printed (coupling.freq(1), printout_value (lines, "FREQUENCY=", 3, 2), "frequency");
  assert (s.model(1).coupling.sim, [3; 4]);

  ground = orvres ("surFields", 2);
  table = printout_table (lines, "RADIATED FIELDS NEAR GROUND", 1, 9);
  assert (numel (table), 6);
  expect_printed (ground.rho, table{1}{1}, "rho");
  assert (ground.z, [0; 1]);
  assert (ground.phi, [0; 45; 90]);
  field = reshape (ground.field, 6, 6);
  for row = 1:6
    for p = 1:6
      expect_printed (field(row, p), table{row}{3 + p}, "field near the ground");
    endfor
  endfor

  structure = orvres ("structure", 2);
  segments = printout_table (lines, "SEGMENTATION DATA", 2, 12);
  assert (size (structure.momsegments), [numel(segments) 7]);
  for i = 1:numel (segments)
    centre = str2double (segments{i}(2:4));
    half = str2double (segments{i}{5}) / 2;
    ## Vertical segments: the ends are the printed centre plus and minus half
    ## the printed length, to the printed five decimals.
    assert (structure.momsegments(i, 1:3), centre + [0 0 half], 1e-5);
    assert (structure.momsegments(i, 4:6), centre - [0 0 half], 1e-5);
    expect_printed (structure.momsegments(i, 7), segments{i}{8}, "radius");
  endfor
  assert (isempty (structure.gtdplate) && isempty (structure.gtdcyl));
endfunction
