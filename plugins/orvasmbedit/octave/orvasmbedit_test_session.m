## orvasmbedit_test_session (scratch)
## The assembly editor in Octave, its dialogs answered by the stubs of
## tests/octave: a missing installation directory and a wrong command end
## the call, not Octave; an assembly made with New runs and is edited again.
function orvasmbedit_test_session (scratch)
  global dialogAnswer shownStruct chosenFile shownMessages;
  shownMessages = {};
  unsetenv ("VAZEDIRIZ2");
  expect_error ("Environment variable VAZEDIRIZ2 is not set.", "New");
  assert (numel (shownMessages), 1);
  setenv ("VAZEDIRIZ2", scratch);
  expect_error ("Assembly Editor Error", "new");

  folder = fullfile (scratch, "matlab", "input", "assembly");
  mkdir (folder);
  here = pwd ();
  orvasmbedit ("ChangeToWorkingDir");
  assert (pwd (), folder);
  orvasmbedit ("ChangeToCurrentDir");
  assert (pwd (), here);

  radius = struct ("name", "radius", "type", "real", "commentStr", "Radius", ...
                   "promptStr", "Radius (m)", "helpStr", "The loop's radius", ...
                   "minimum", 1e-3, "maximum", 10, "noOfRows", 1, "noOfCols", 1, ...
                   "value", 0.123456789);
  dialogAnswer = struct ("assemblyName", "loop", "description", "A loop, 'small'", ...
                         "location", [1 2 3], "segLength", 0.05, "orientation", [0 0 90], ...
                         "frequencyScale", 1, "variable", {{radius}});
  chosenFile = fullfile (scratch, "loop.m");
  orvasmbedit ("New");
  assert (pwd (), here);
  fid = fopen (chosenFile, "a");
  fputs (fid, "  asmb = struct ();\n");
  fclose (fid);
  addpath (scratch);
  asmb = loop (300);
  assert (asmb.name, "loop");
  assert ({asmb.properties.value}, {[1 2 3], 0.05, [0 0 90], 1, 0.123456789});

  dialogAnswer = [];
  orvasmbedit ("Edit");
  assert (shownStruct.description, "A loop, 'small'");
  assert (shownStruct.variable{1}.value, 0.123456789);
  assert (shownStruct.variable{1}.helpStr, "The loop's radius");
end

function expect_error (message, command)
  try
    orvasmbedit (command);
  catch err
    assert (strncmp (err.message, ["orvasmbedit: " message], numel (message) + 13), err.message);
    return;
  end_try_catch
  error ("orvasmbedit (%s) did not fail", command);
end
