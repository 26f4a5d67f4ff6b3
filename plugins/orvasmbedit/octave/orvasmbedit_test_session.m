## orvasmbedit_test_session (scratch)
## The assembly editor in Octave, its dialogs answered by the stubs of
## tests/octave: a missing installation directory and a wrong command end
## the call, not Octave; an assembly made with New, its header naming what
## Segment answers, runs and is edited again;
## a save into a folder that does not exist keeps the working directory.
## Last, a table of hostile inputs: each ends with an error of the call or
## a dialog, Octave's directory stays the user's, and the editor goes on.
function orvasmbedit_test_session (scratch)
  global dialogAnswer shownStruct chosenFile shownMessages;
  shownMessages = {};
  unsetenv ("VAZEDIRIZ2");
  expect_error ("Environment variable VAZEDIRIZ2 is not set.", "New");
  assert (isempty (shownMessages), "the error alone, no dialog");
  setenv ("VAZEDIRIZ2", scratch);
  expect_error ("Assembly Editor Error", "new");

  folder = fullfile (scratch, "matlab", "input", "assembly");
  expect_error (["The installation directory (VAZEDIRIZ2) is incomplete: it has no folder matlab/input/assembly <" folder ">"], "New");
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
  ## The header names the fields of an assembly's translines.
  header = fileread (chosenFile);
  header = header(strfind (header, "translines:"):strfind (header, "if (nargin"));
  for field = {"port1Seg", "port2Seg", "zo", "len", "crossed", "admit1", "admit2"}
    assert (any (strcmp (regexp (header, '\w+', "match"), field{1})), field{1});
  endfor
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

  dialogAnswer = struct ("assemblyName", "lost", "location", [0 0 0], "segLength", 0.1, ...
                         "orientation", [0 0 0], "frequencyScale", 1);
  chosenFile = fullfile (scratch, "missing", "lost.m");
  shownMessages = {};
  orvasmbedit ("New");
  assert (shownMessages, {["Unable to open " chosenFile " for saving"]});
  orvasmbedit ("ChangeToWorkingDir");
  assert (pwd (), scratch, "the folder of the last file saved, not the missing one");
  orvasmbedit ("ChangeToCurrentDir");
  assert (pwd (), here);

  hostile_inputs (scratch, radius);
  orvasmbedit ("ChangeToWorkingDir");
  orvasmbedit ("ChangeToCurrentDir");
  assert (pwd (), here);
end

## Hostile inputs, each a call of the editor with what it should end with:
## the error of the call, or the dialogs it shows (their number and the
## text of the last).
function hostile_inputs (scratch, radius)
  global dialogAnswer chosenFile shownMessages;
  mkdir (fullfile (scratch, "folder.m"));
  symlink ("/dev/zero", fullfile (scratch, "device.m"));
  mkfifo (fullfile (scratch, "pipe.m"), 600);
  write_file (fullfile (scratch, "empty.m"), "");
  ## The same random bytes on every run.
  rand ("state", 7);
  write_file (fullfile (scratch, "random.m"), char (randi ([0 255], 1, 65536)));
  loop = fileread (fullfile (scratch, "loop.m"));
  write_file (fullfile (scratch, "range.m"), ...
              regexprep (loop, "'range', {\\[[^]]*\\]}", "'range', {[ 1O abc ]}"));
  common = {"assemblyName", "x", "location", [0 0 0], "segLength", 0.1, ...
            "orientation", [0 0 0], "frequencyScale", 1};
  infinite = radius;
  infinite.value = Inf;
  parse = "is it a valid (computer generated) assembly file";
  ## {command, dialog's answer, file chosen, error of the call, dialogs, last}
  cases = {
    5, [], "", "Could not extract command from prhs[0] !", 0, "";
    {}, [], "", "Could not extract command from prhs[0] !", 0, "";
    "", [], "", "Assembly Editor Error", 0, "";
    repmat("x", 1, 100000), [], "", "Assembly Editor Error", 0, "";
    ["New"; "Edi"], [], "", "Assembly Editor Error", 0, "";
    "New", 5, "x.m", "", 1, "Some default fields are missing !";
    "New", struct(common{:}, "location", [NaN 0 0]), "x.m", ...
      "The location holds a value that is not a finite number", 0, "";
    "New", struct(common{:}, "variable", {{infinite}}), "x.m", ...
      "The value of radius holds a value that is not a finite number", 0, "";
    "New", struct(common{:}, "location", "abc"), "x.m", "Trying to extract double", 0, "";
    "Edit", [], "folder.m", "", 1, "Unable to open";
    "Edit", [], "device.m", "", 1, "Unable to open";
    "Edit", [], "pipe.m", "", 1, "Unable to open";
    "Edit", [], "empty.m", "", 1, parse;
    "Edit", [], "random.m", "", -3, parse;
    "Edit", [], "range.m", "", 1, "Expected two numbers for the range of radius";
  };
  here = pwd ();
  for k = 1:rows (cases)
    [command, dialogAnswer, file, failure, dialogs, last] = cases(k, :){:};
    chosenFile = fullfile (scratch, file);
    shownMessages = {};
    if (isempty (failure))
      orvasmbedit (command);
    else
      expect_error (failure, command);
    end
    where = sprintf ("case %d (%s)", k, file);
    assert (pwd (), here, where);
    if (dialogs >= 0)
      assert (numel (shownMessages), dialogs, where);
    else
      assert (numel (shownMessages) <= -dialogs, where);
    end
    if (! isempty (last))
      assert (! isempty (strfind (shownMessages{end}, last)), [where ": " shownMessages{end}]);
    end
  end
end

function write_file (name, text)
  fid = fopen (name, "w");
  fputs (fid, text);
  fclose (fid);
end

function expect_error (message, command)
  try
    orvasmbedit (command);
  catch err
    assert (strncmp (err.message, ["orvasmbedit: " message], numel (message) + 13), err.message);
    return;
  end_try_catch
  error ("orvasmbedit (%s) did not fail", disp (command));
end
