## orvres_test_sweep (printouts)
## orvres called as a user would on the engine's print-out of a loaded dipole
## and a parasitic wire swept over three frequencies (sweep.nec): each answer
## equals the numbers of the print-out as this script reads them.
function orvres_test_sweep (printouts)
  path = fullfile (printouts, "sweep.out");
  lines = printout_lines (path);
  s = orvres ("extract", path);
  assert (rows (s.source), 1);
  m = s.model;
  assert (numel (m), 1);
  assert (strncmp (m.description(1, :), "sweep.out : A loaded dipole", 27));
  for k = 1:3
    expect_printed (m.frequency(k), printout_value (lines, "FREQUENCY=", k, 2), "frequency");
  endfor
  assert (m.currents, [1; 2; 3]);
  assert (m.charges, [1; 2; 3]);
  assert (isempty (m.coupling) && isempty (m.gndpats));
  check_sources (lines, m.excitations);

  for command = {"currents", "charges"}
    name = command{1};
    heading = ifelse_heading (name);
    answer = orvres (name, 1);
    values = answer.(name);
    assert (columns (values), 3);
    for k = 1:3
      table = printout_table (lines, heading, k, 10);
      assert (numel (table), rows (values));
      for segment = 1:numel (table)
        expect_printed (real (values(segment, k)), table{segment}{7}, name);
        expect_printed (imag (values(segment, k)), table{segment}{8}, name);
      endfor
    endfor
  endfor

  for source = 1:2
    answer = orvres ("impedance", 1, source);
    for k = 1:3
      row = printout_table (lines, "ANTENNA INPUT PARAMETERS", k, 10){source};
      z = 7 + strcmp (row{2}, "*");
      expect_printed (real (answer.impedance(k)), row{z}, "impedance");
      expect_printed (imag (answer.impedance(k)), row{z + 1}, "impedance");
    endfor
  endfor

  power = orvres ("power", 1);
  for k = 1:3
    expect_printed (power.inputPower(k), printout_value (lines, "INPUT POWER", k, 4), "input power");
    expect_printed (power.radiatedPower(k), printout_value (lines, "RADIATED POWER=", k, 3), "radiated power");
    expect_printed (power.structureLoss(k), printout_value (lines, "STRUCTURE LOSS=", k, 3), "loss");
    expect_printed (power.efficiency(k), printout_value (lines, "EFFICIENCY", k, 3), "efficiency");
  endfor

  check_patterns (lines);

  averages = orvres ("ARPower", 1, flipud (m.frequency)');
  for k = 1:3
    expect_printed (averages.freq(k), m.frequency(k), "sorted frequency");
    expect_printed (averages.averagePower(k), printout_value (lines, "AVERAGE POWER GAIN=", k, 4), "average gain");
  endfor
  byFrequency = orvres ("rpGainsByFreq", 1, m.frequency(2));
  assert (byFrequency.freq, m.frequency(2));
  assert (size (byFrequency.gain), [4 5 3]);

  near = orvres ("nearEField", 1);
  assert (near.coords, "spherical");
  assert (near.x, [0.5; 1]);
  ## Angles of points printed to four decimals: 0.01 degree.
  assert (near.y, [0; 60; 120], 0.01);
  assert (near.z, [0; 90]);
  table = printout_table (lines, "NEAR ELECTRIC FIELDS", 1, 9);
  data = reshape (near.data, 12, 6);
  for row = 1:12
    for p = 1:6
      expect_printed (data(row, p), table{row}{3 + p}, "near electric field");
    endfor
  endfor
  magnetic = orvres ("nearHField", 1, 1);
  assert (magnetic.type, "magnetic");
  table = printout_table (lines, "NEAR MAGNETIC FIELDS", 1, 9);
  data = reshape (magnetic.data, 6, 6);
  for row = 1:6
    for p = 1:6
      expect_printed (data(row, p), table{row}{3 + p}, "near magnetic field");
    endfor
  endfor
endfunction

function heading = ifelse_heading (name)
  if strcmp (name, "currents")
    heading = "CURRENTS AND LOCATION";
  else
    heading = "CHARGE DENSITIES";
  endif
endfunction

## Both sources drive every frequency: one group each, as in the rows of the
## input parameters (the second marked '*', type 5).
function check_sources (lines, excitations)
  assert (numel (excitations), 2);
  table = printout_table (lines, "ANTENNA INPUT PARAMETERS", 1, 10);
  for g = 1:2
    row = table{g};
    slope = strcmp (row{2}, "*");
    assert (excitations(g).sim, [1; 2; 3]);
    assert (excitations(g).type, 5 * slope);
    p = excitations(g).parameters;
    assert (p([1 2 5 6 7])', [str2double(row{1}) str2double(row{2 + slope}) -999 -999 -999]);
    expect_printed (p(3), row{3 + slope}, "voltage");
    expect_printed (p(4), row{4 + slope}, "voltage");
  endfor
endfunction

## One grid at three frequencies: gain(p, t, c, k) and field(p, t, c, k) at
## printed row t + (p - 1) nTheta of pattern k, phases of -100 degrees and
## below with their signs.
function check_patterns (lines)
  gains = orvres ("rpGains", 1);
  fields = orvres ("rpFields", 1);
  assert (numel (gains), 1);
  assert (size (gains.gain), [4 5 3 3]);
  assert (gains.theta, [10; 50; 90; 130; 170]);
  assert (gains.phi, [20; 110; 200; 290]);
  below = 0;
  for k = 1:3
    table = printout_table (lines, "RADIATION PATTERNS", k, 12);
    for p = 1:4
      for t = 1:5
        row = table{t + (p - 1) * 5};
        for c = 1:3
          expect_printed (gains.gain(p, t, c, k), row{2 + c}, "gain");
        endfor
        words = [9 10 11 12 6 7];
        for c = 1:6
          expect_printed (fields.field(p, t, c, k), row{words(c)}, "field");
        endfor
        below += str2double (row{12}) <= -100;
      endfor
    endfor
  endfor
  assert (below > 0, "the deck no longer prints a phase below -100 degrees");
  one = orvres ("rpGainsByNo", 1, 3, 1);
  assert (one.gain, gains.gain(:, :, :, 3));
endfunction
