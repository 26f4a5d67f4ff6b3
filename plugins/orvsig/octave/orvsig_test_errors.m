## orvsig_test_errors (data, scratch, engine)
## Wrong calls print the usage or end with an error; faulty decks end the
## call with a message naming the card; the plug-in stays loaded and the
## next call grids.
function orvsig_test_errors (data, scratch, engine)
  usage = "Structure Interpolation and Gridding facility\n\t Use : orvsig ('sigFileName') \n\n";
  assert (evalc ("orvsig ()"), sprintf (usage));
  assert (evalc ("orvsig ('a.sig', 'b.sig')"), sprintf (usage));
  expect_error ("Could not extract nec file name from prhs[0] !", 42);

  missing = fullfile (scratch, "none.sig");
  expect_error (["File name " missing " does not exist"], missing);
  assert (exist (fullfile (scratch, "none.log"), "file"), 0);

  bad = fullfile (scratch, "bad.sig");
  write_deck (bad, "XS 1 0.5 0\nCV 1 0 0 1 0\nXS 2 0.5 1\nCV 2 0 0 1 0\nEN\n");
  expect_error ("Card number 3 (XS) shares no curve with the cross-section before it", bad);
  write_deck (bad, "FR 0\nEN\n");
  expect_error ("Card number 1 (FR) has a value of 0 or below", bad);

  sig = fullfile (scratch, "again.sig");
  copyfile (fullfile (data, "box.sig"), sig);
  orvsig (sig);
  assert (rows (orvsig_wires (fullfile (scratch, "again.nec"))), 44);
endfunction

function expect_error (message, varargin)
  try
    orvsig (varargin{:});
  catch err
    assert (err.message, ["orvsig: " message]);
    return;
  end_try_catch
  error ("orvsig did not fail with: %s", message);
endfunction

function write_deck (name, text)
  fid = fopen (name, "w");
  fprintf (fid, text);
  fclose (fid);
endfunction
