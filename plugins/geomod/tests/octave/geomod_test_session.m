## geomod_test_session (scratch)
## The model editor loaded by Octave, drawing through Octave's own graphics
## (the gnuplot toolkit, a figure that is not shown); only the front end's
## editors and dialogs, which wait for a person, are answered by the m-files
## beside this one. A missing installation directory ends the call, with
## no dialog, not Octave; the controls are handed over, a plate, a
## cylinder, an assembly from its m-file and a wire are added, drawn,
## picked by number and by click and undone (TEMP is unset: the undo files
## go to the system's temporary folder); a wrong command ends the call and
## the editor goes on; settings are set and the model is saved with its
## deck, then closed. Last, a table of hostile inputs: each ends with an
## error of the call or a dialog, and the editor answers after every one of
## them.
function geomod_test_session (scratch)
  global shownMessages editorAnswers editorsRun dialogAnswers;
  shownMessages = {};
  editorsRun = {};
  dialogAnswers = {};
  graphics_toolkit ("gnuplot");
  unsetenv ("VAZEDIRIZ2");
  geomod_expect_error ("Environment variable VAZEDIRIZ2 is not set.", "Redraw");
  assert (isempty (shownMessages), "the error alone, no dialog");

  setenv ("VAZEDIRIZ2", scratch);
  arrays = fullfile (scratch, "matlab", "input", "assembly", "arrays");
  mkdir (arrays);
  fid = fopen (fullfile (arrays, "yagi.m"), "w");
  fputs (fid, "function asmb = yagi (freq, varargin)\n");
  fputs (fid, "  plate = struct ('vertices', [0 0 1; 1 0 1; 0 1 1], 'activeEdges', [1 1 1], ...\n");
  fputs (fid, "                  'transparent', 0, 'layer', {{}});\n");
  fputs (fid, "  asmb = struct ('name', 'yagi', 'plates', {{plate}});\n");
  fputs (fid, "end\n");
  fclose (fid);
  geomod_deck_assembly (arrays);

  [fig, handles, tags] = geomod_editor_figure ();
  geomod ("SetControlHandles", fig, handles, tags);
  assert (get (fig, "Name"), "Untitled");
  assert (any (strcmp (strsplit (path (), pathsep ()), arrays)));
  ## No dialog about TEMP or the undo files, nor about the GUI settings,
  ## which are not saved yet.
  assert (shownMessages, {});

  editorAnswers = {struct("end1", [0; 0; -1], "end2", [0; 0; 1], "radius", 0.01)};
  geomod ("AddSegment", "orvseg");
  wire = findobj (fig, "type", "line");
  assert (numel (wire), 1);
  assert (get (wire, "Tag"), "Segment");
  assert (get (wire, "ZData"), [-1 1]);
  ## The axes' limits follow the drawing once a command has drawn it.
  assert (get (get (wire, "parent"), {"xlimmode", "ylimmode", "zlimmode"}), {"auto", "auto", "auto"});

  editorAnswers = {struct("vertices", [0 0 0; 1 0 0; 0 1 0], "activeEdges", [1 0 1], ...
                          "transparent", 0, "layer", {{}})};
  geomod ("AddPlate", "orvplate");
  assert (editorsRun, {"orvseg", "orvplate"});
  patches = findobj (fig, "type", "patch");
  assert (numel (patches), 1);
  assert (get (patches(1), "FaceColor"), [1 0 0]);
  assert (numel (findobj (fig, "type", "line")), 4);
  assert (get (patches(1), "ButtonDownFcn"), "orvoincb ('SelectByHandle')");

  editorAnswers = {struct("location", [0 0 5], "orientation", [0 0 0], "length", 2, ...
                          "xRadius", 1, "yRadius", 1, ...
                          "top", struct ("active", 1, "elevation", 0), ...
                          "bottom", struct ("active", 1, "elevation", 0))};
  geomod ("AddCylinder", "orvcyl");
  geomod ("AddAssembly", "yagi");
  ## Oldest first.
  patches = flipud (findobj (fig, "type", "patch"));
  assert (numel (patches), 3);

  geomod ("SelectSegment", 1, 1);
  assert (get (wire, "color"), [1 0 0]);
  geomod ("SelectPlate", 1, 1);
  assert (get (wire, "color"), [0 0 1]);
  assert (get (patches(1), "FaceColor"), [1 0 0]);
  assert (get (patches(3), "FaceColor"), [0 0 1]);
  geomod ("SelectByHandle", patches(2), 0);
  assert (get (patches(2), "FaceColor"), [1 0 0]);

  geomod_expect_error ("ORVO Interface Error", "addplate", "orvplate");
  geomod_expect_error ("Incorrect number of arguments for SelectPlate", "SelectPlate", 1);
  geomod ("UnselectAll");
  assert (get (patches(1), "FaceColor"), [0 0 1]);
  geomod ("ModelUndo");
  assert (numel (findobj (fig, "type", "patch")), 2, "the assembly's plate undone");
  geomod ("ModelRedo");
  assert (numel (findobj (fig, "type", "patch")), 3);

  ## Settings from a struct, then the structure file and the deck under a
  ## name with a blank: one FR card per frequency.
  geomod ("SetSimulation", struct ("freq", [100; 200], ...
                                   "radpat", {{[0 19 1 0 0 0 0 0 0 10 90 0 0]}}));
  model = fullfile (scratch, "session model");
  here = pwd ();
  geomod ("WriteNECFile", [model ".nec"]);
  cd (here);
  assert (exist ([model ".str"], "file"), 2);
  deck = fileread ([model ".nec"]);
  assert (numel (strfind (deck, "\nFR ")), 2);
  assert (! isempty (regexp (deck, "EN \n$", "once")));
  geomod ("New");
  assert (get (fig, "Name"), "Untitled");
  assert (isempty (findobj (fig, "type", "patch")));

  hostile_inputs (scratch, fig);
end

## Hostile inputs, each a call of the editor with what it should end with:
## the error of the call, or the dialogs it shows (their number and the
## text of the first); then the editor draws a wire again.
function hostile_inputs (scratch, fig)
  global shownMessages editorAnswers deckName chosenFile dialogAnswers;
  write_file (fullfile (scratch, "empty.nec"), "");
  ## The same random bytes on every run; these make a structure file that
  ## starts with the number 5, which reads as a version.
  rand ("state", 90);
  write_file (fullfile (scratch, "random.nec"), char (randi ([0 255], 1, 65536)));
  write_file (fullfile (scratch, "random.str"), char (randi ([0 255], 1, 65536)));
  write_file (fullfile (scratch, "no comment end.nec"), ...
              repmat ("GW 1 1 0 0 0 0 0 1 0.001\n", 1, 1000));
  write_file (fullfile (scratch, "huge.nec"), "CE\nGW 1 2147483647 0 0 0 0 0 1 0.001\nGE\nEN\n");
  mkdir (fullfile (scratch, "folder.nec"));
  mkdir (fullfile (scratch, "folder.str"));
  symlink ("/dev/zero", fullfile (scratch, "device.nec"));
  symlink ("/dev/zero", fullfile (scratch, "device.str"));
  mkfifo (fullfile (scratch, "pipe.nec"), 600);
  not_finite = "holds a value that is not a finite number";
  ## {arguments, deck or file chosen, error of the call, dialogs, first dialog
  ## (or a cell of the texts it may hold)}
  cases = {
    {"SetModelFreq", NaN}, "", "SetModelFreq expects finite real numbers", 0, "";
    {"SetModelFreq", 1e-300}, "", "SetModelFreq expects a frequency above 0 MHz", 0, "";
    {"SetModelFreq", "300"}, "", "SetModelFreq expects finite real numbers", 0, "";
    {"SetModelFreq", int8(5)}, "", "SetModelFreq expects finite real numbers", 0, "";
    {"SetModelFreq", {}}, "", "SetModelFreq expects finite real numbers", 0, "";
    {"Rotate", Inf, 0, 0}, "", "Rotate expects finite real numbers", 0, "";
    {"Translate", 1, 0, 0, 1e12}, "", "Translate expects a number of copies", 0, "";
    {"Translate", 1e300, 0, 0}, "", "Translate expects numbers within the range", 0, "";
    {"SelectByHandle", NaN, 0}, "", "SelectByHandle expects finite real numbers", 0, "";
    {"AddSegment", struct("end1", [0; 0; NaN], "end2", [0; 0; 1])}, "", not_finite, 0, "";
    {"AddSegment", 1}, "", "Trying to extract string", 0, "";
    {"SetSimulation", struct("freq", [100 Inf])}, "", not_finite, 0, "";
    {"AddAssembly", "nosuchassembly"}, "", "nosuchassembly", 0, "";
    {"AddAssembly", "orvofile"}, "folder.nec", "", 1, "Unable to open Orvane file";
    {"AddAssembly", "orvofile"}, "device.nec", "", 1, "Unable to open Orvane file";
    {"AddAssembly", "orvofile"}, "pipe.nec", "", 1, "Unable to open Orvane file";
    {"AddAssembly", "orvofile"}, "empty.nec", "", 1, "ends before its CE card";
    {"AddAssembly", "orvofile"}, "random.nec", "", -3, "";
    {"AddAssembly", "orvofile"}, "no comment end.nec", "", 2, "Illegal comment command GW";
    {"AddAssembly", "orvofile"}, "huge.nec", "", 1, "would give 2147483647 segments";
    {"Open"}, "folder.str", "", 1, "for reading";
    {"Open"}, "device.str", "", 1, "for reading";
    ## Unreadable bytes are refused, as a file of an unknown version when
    ## they start with a number.
    {"Open"}, "random.str", "", 1, ...
      {"Could not read the structure file", "Invalid Orvane structure file format"};
  };
  for k = 1:rows (cases)
    [arguments, file, failure, dialogs, first] = cases(k, :){:};
    deckName = fullfile (scratch, file);
    chosenFile = deckName;
    ## A changed model is not saved before Open.
    dialogAnswers = {"No"};
    geomod ("New");
    shownMessages = {};
    dialogAnswers = {"No"};
    if (isempty (failure))
      geomod (arguments{:});
    else
      geomod_expect_error (failure, arguments{:});
    end
    dialogAnswers = {};
    shown = shownMessages(! strncmp (shownMessages, "Orvane Question", 15));
    where = sprintf ("case %d (%s %s)", k, arguments{1}, file);
    if (dialogs >= 0)
      assert (numel (shown), dialogs, where);
    else
      assert (numel (shown) <= -dialogs, where);
    end
    if (! isempty (first))
      found = cellfun (@(text) ! isempty (strfind (shown{1}, text)), cellstr (first));
      assert (any (found), [where ": " shown{1}]);
    end
  end
  editorAnswers = {struct("end1", [0; 0; 0], "end2", [0; 0; 2], "radius", 0.01)};
  geomod ("AddSegment", "orvseg");
  assert (get (findobj (fig, "type", "line", "Tag", "Segment"), "ZData"), [0 2]);
end
