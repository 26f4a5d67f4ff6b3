## orvsig_test_errors (data, scratch, engine)
## Wrong calls print the usage or end with an error; faulty decks end the
## call with a message naming the card; the plug-in stays loaded and the
## next call grids. Outputs that are one file are refused, and the user's
## files beside them stay.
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

  ## Hostile inputs end the call, never Octave nor in a wait without end:
  ## what is not a regular file, files that are no deck, numbers that once
  ## ended Octave (a coordinate of 1e12) or ran for minutes, arguments of
  ## other classes.
  fifo = fullfile (scratch, "pipe.sig");
  [~, ~] = unlink (fifo);
  assert (mkfifo (fifo, 600), 0);
  for name = {scratch, "/dev/null", "/dev/zero", fifo}
    expect_error (["Unable to read SIG file " name{1}], name{1});
  endfor
  [~, ~] = unlink (fifo);
  too_many = @(length, step) sprintf ("A length of %s m at a segment length of %s m needs more than 1000000 segments, the most that a structure holds", length, step);
  decks = {"", "The SIG file ends before its EN card (after card number 0)";
           char([0:255 10 0:255]), "";
           "XS 1 0.1 0\nCV 1 0 0 1e12 0\nEN\n", too_many("1e+12", "0.1");
           "XS 1 0.1 0\nCV 1 0 0 1e30 0\nEN\n", too_many("1e+30", "0.1");
           "XS 1 1e-9 0\nCV 1 0 0 1 0\nEN\n", too_many("1", "1e-09");
           "XS 1 1 0\nCV 1 0 0 1e39 0\nEN\n", "Card number 2 (CV) has an error !!!!";
           "XS 1 1 0\nCV 1 0 0 nan 0\nEN\n", "Card number 2 (CV) has an error !!!!";
           "XS 1 0.1 0\nCV 1 0 0 100 0\nGM 0 2147483647 0 0 0 0 0 1 1\nEN\n", "More than 1000000 segments, the most that a structure holds"};
  ## A failed run keeps the deck and the log of the last good one, and
  ## leaves nothing else beside them.
  copyfile (fullfile (data, "box.sig"), bad);
  orvsig (bad);
  good = cellfun (@fileread, fullfile (scratch, {"bad.nec", "bad.log"}), "UniformOutput", false);
  decks(end + 1, :) = {"XS 1 1 0\nCV 1 0 0\nEN\n", "No segments to produce - maybe only single point curves"};
  for k = 1:rows (decks)
    write_deck (bad, decks{k, 1});
    try
      orvsig (bad);
      error ("orvsig did not fail on deck %d", k);
    catch err
      assert (strncmp (err.message, "orvsig: ", 8), true);
      if (! isempty (decks{k, 2}))
        assert (err.message, ["orvsig: " decks{k, 2}]);
      endif
    end_try_catch
    kept = cellfun (@fileread, fullfile (scratch, {"bad.nec", "bad.log"}), "UniformOutput", false);
    assert (isequal (kept, good), "deck %d changed the last good deck or log", k);
    assert (sort ({dir(fullfile (scratch, "bad.*")).name}), {"bad.log", "bad.nec", "bad.sig"});
  endfor
  for value = {NaN, [], int32(1), {bad}, struct("name", bad), true, 1 + 2i}
    expect_error ("Could not extract nec file name from prhs[0] !", value{1});
  endfor

  sig = fullfile (scratch, "again.sig");
  delete (fullfile (scratch, "again.*"));
  copyfile (fullfile (data, "box.sig"), sig);
  orvsig (sig);
  nec = fullfile (scratch, "again.nec");
  assert (rows (orvsig_wires (nec)), 44);

  ## A log that is a link to the deck is refused and the grid kept; a file
  ## of the user's named like a temporary file stays.
  backup = [nec ".orvsig-backup"];
  write_deck (backup, "the user's\n");
  log = fullfile (scratch, "again.log");
  [~, ~] = unlink (log);
  symlink ("again.nec", log);
  expect_error (sprintf ("The outputs of %s would replace each other: %s and %s are one file", ...
                         sig, log, nec), sig);
  assert (rows (orvsig_wires (nec)), 44);
  unlink (log);
  orvsig (sig);
  assert (fileread (backup), "the user's\n");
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
  fwrite (fid, text);
  fclose (fid);
endfunction
