## orvres_test_errors (printouts, scratch)
## Faulty calls and files end the call with a MATLAB error; the plug-in stays
## loaded, and the store keeps what it held.
function orvres_test_errors (printouts, scratch)
  sweep = fullfile (printouts, "sweep.out");
  orvres ("extract", fullfile (printouts, "structures.out"));

  expect_error ("Illegal command for orvres (Extract)", "Extract", sweep);
  expect_error ("Could not extract command from prhs[0] !", 7);
  expect_error ("Use : orvres ('extractData', 'fileName')", "extract");
  expect_error ("Could not open ORVO file for extracting data", "extract", fullfile (scratch, "none.out"));
  expect_error ("Use : orvres ('rpGain', modelNo, [, patNos])", "rpGains", 1, int32 ([1 2]));
  expect_error ("Use : orvres ('currents', modelNo[, simNo]), modelNo should be integer", "currents", 1 + 2i);
  expect_error ("Use : orvres ('delete', modelNos)", "delete", "1");
  expect_error ("Use : orvres ('rpGainByFreq', modelNo, freqArray)", "rpGainsByFreq", 1, 1e300);

  lines = printout_lines (sweep);
  incomplete = "ORVO file ends before its EN card (a truncated file, or not a print-out of ORVO)";
  for tenth = 0:9
    cut = fullfile (scratch, sprintf ("orvres_cut%d.out", tenth));
    write_lines (cut, lines(1:floor (numel (lines) * tenth / 10)));
    expect_error (incomplete, "extract", cut);
  endfor
  foreign = fullfile (scratch, "orvres_foreign.out");
  fid = fopen (foreign, "w");
  fwrite (fid, uint8 ([0:255 10 repmat(65, 1, 3000) 10]));
  fclose (fid);
  expect_error (incomplete, "extract", foreign);

  s = orvres ("summary");
  assert (numel (s.model), 2);
  assert (rows (s.source), 1);
  orvres ("Exit");
  s = orvres ("delete", [2 2]);
  assert (numel (s.model), 1);
  s = orvres ("extract", sweep);
  assert (numel (s.model), 2);
  assert (rows (s.source), 2);
endfunction

function write_lines (path, lines)
  fid = fopen (path, "w");
  fprintf (fid, "%s\n", lines{:});
  fclose (fid);
endfunction
