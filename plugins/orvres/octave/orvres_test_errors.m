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

  ## Arguments of other classes and values that no number of a model,
  ## pattern or frequency takes.
  model = "Use : orvres ('currents', modelNo[, simNo]), modelNo should be integer";
  for value = {NaN, Inf, -Inf, 1e300, single(1), true, int8(1), {1}, struct("a", 1), [], [1 2]}
    expect_error (model, "currents", value{1});
  endfor
  expect_error ("Illegal file name in extractData command", "extract", {sweep});
  expect_error ("Use : orvres ('rpGainByFreq', modelNo, freqArray)", "rpGainsByFreq", 1, [300 NaN]);
  expect_error ("Use : orvres ('rpGainByFreq', modelNo, freqArray)", "rpGainsByFreq", 1, -Inf);

  ## What is not a regular file ends the call at once (a directory or a
  ## device never gives the end of the file that the reader waits for).
  cannot = "Could not open ORVO file for extracting data";
  fifo = fullfile (scratch, "orvres_fifo");
  [~, ~] = unlink (fifo);
  assert (mkfifo (fifo, 600), 0);
  for name = {scratch, "/dev/null", "/dev/zero", fifo}
    expect_error (cannot, "extract", name{1});
  endfor
  [~, ~] = unlink (fifo);

  ## A print-out cut before its EN card keeps the model read up to the cut,
  ## with its frequencies as printed, and warns; a file with no model of a
  ## print-out (empty, or random bytes) ends the call.
  lines = strsplit (fileread (sweep), "\n", "CollapseDelimiters", false);
  incomplete = "ORVO file ends before its EN card (a truncated file, or not a print-out of ORVO)";
  cut = fullfile (scratch, "orvres_cut.out");
  write_lines (cut, {});
  expect_error (incomplete, "extract", cut);
  for tenth = 1:9
    kept = lines(1:floor (numel (lines) * tenth / 10));
    write_lines (cut, kept);
    printed = evalc ("s = orvres ('extract', cut);");
    assert (strfind (printed, "ORVO file ends before its EN card: the 1 model(s) read up to its end are kept"));
    assert (numel (s.model), 3);
    frequencies = regexp (strjoin (kept, "\n"), "FREQUENCY= +(\\S+)", "tokens");
    assert (s.model(3).frequency, cellfun (@(t) str2double (t{1}), frequencies)(:));
    orvres ("delete", 3);
  endfor
  foreign = fullfile (scratch, "orvres_foreign.out");
  fid = fopen (foreign, "w");
  fwrite (fid, uint8 ([0:255 10 repmat(65, 1, 3000) 10]));
  fclose (fid);
  expect_error (incomplete, "extract", foreign);

  ## A field that is not a finite number is refused as a number: a nan
  ## voltage in the sources and a NaN phi in a pattern's first row once
  ## ended Octave in the summary and in rpGains.
  damaged = lines;
  row = find (! cellfun (@isempty, strfind (lines, "ANTENNA INPUT PARAMETERS")), 1) + 4;
  damaged{row} = regexprep (lines{row}, "^(( +\\S+){3}) +\\S+", "$1         nan");
  row = find (! cellfun (@isempty, strfind (lines, "RADIATION PATTERNS")), 1) + 5;
  damaged{row} = regexprep (lines{row}, "^( +\\S+) +\\S+", "$1      NaN");
  write_lines (cut, damaged);
  s = orvres ("extract", cut);
  assert (numel (s.model), 3);
  assert (all (isfinite (s.model(3).excitations(1).parameters)));
  gains = orvres ("rpGains", 3);
  assert (all (cellfun (@(g) all (isfinite (g(:))), {gains.gain})));
  orvres ("delete", 3);

  ## The refused files left no name; the kept cuts and the damaged file did.
  s = orvres ("summary");
  assert (numel (s.model), 2);
  assert (rows (s.source), 11);
  orvres ("Exit");
  s = orvres ("delete", [2 2]);
  assert (numel (s.model), 1);
  s = orvres ("extract", sweep);
  assert (numel (s.model), 2);
  assert (rows (s.source), 12);

  ## extract adds: model 1 stays the first file's until the store is
  ## emptied with delete, as the README shows.
  s = orvres ("delete", 1:numel (s.model));
  assert (numel (s.model), 0);
  orvres ("extract", sweep);
  first = orvres ("rpGains", 1);
  other = fullfile (printouts, "many_cards.out");
  s = orvres ("extract", other);
  assert (numel (s.model), 2);
  assert (orvres ("rpGains", 1), first);
  s = orvres ("delete", 1:numel (s.model));
  s = orvres ("extract", other);
  assert (numel (s.model), 1);
  assert (! isequal (orvres ("rpGains", 1), first));

  ## Cut off mid-line, in a row of the segmentation data, of a pattern and
  ## within each tenth of the file: the warning alone, the half line read
  ## as no row.
  text = fileread (sweep);
  starts = [1, find(text == "\n") + 1];
  cut_rows = cellfun (@(heading) find (! cellfun (@isempty, strfind (lines, heading)), 1) + 2, ...
                  {"NO.       X", "DEGREES  DEGREES"});
  ## Past the first six numbers of the segment's row, past the seven of
  ## the pattern's: the columns after them are cut.
  for last = [starts(cut_rows) + [62 80], floor(numel (text) * (1:9) / 10)]
    while (any (text(last:last + 1) == "\n"))
      last += 2;
    endwhile
    fid = fopen (cut, "w");
    fputs (fid, text(1:last));
    fclose (fid);
    printed = evalc ("s = orvres ('extract', cut);");
    assert (strfind (printed, "ORVO file ends before its EN card: the 1 model(s) read up to its end are kept"));
    assert (isempty (strfind (printed, "ERROR")), printed);
    assert (numel (s.model), 2);
    orvres ("delete", 2);
  endfor
endfunction

function write_lines (path, lines)
  fid = fopen (path, "w");
  fprintf (fid, "%s\n", lines{:});
  fclose (fid);
endfunction
