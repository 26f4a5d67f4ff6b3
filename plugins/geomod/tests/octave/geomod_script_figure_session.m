## geomod_script_figure_session (scratch)
## The editor driven by a script in a figure of its own, as the README's
## examples are, with no editor figure handed over: after every command the
## figure holds the model's drawing and no more (old drawings were once
## left behind there, each redraw adding to them), a command that fails
## draws nothing, and New leaves the figure empty. Last, a Translate of
## 1,000 wires and its ModelUndo leave 1,000 lines.
function geomod_script_figure_session (scratch)
  global deckName editorAnswers dialogAnswers;
  graphics_toolkit ("gnuplot");
  setenv ("VAZEDIRIZ2", scratch);
  ## The assembly m-files where the editor finds them, and on the path (no
  ## editor figure builds the assembly menus).
  assemblies = fullfile (scratch, "matlab", "input", "assembly");
  mkdir (assemblies);
  geomod_deck_assembly (assemblies);
  write_breaking_pair (assemblies);
  addpath (assemblies);
  deckName = fullfile (scratch, "copies.nec");
  write_file (deckName, ["CE\nGW 1 1 3 0 0 3 0 1 0.001\n" ...
                         "GM 0 2 0 0 0 0 0.25 0 0\nGE\nEN\n"]);
  fig = figure ("visible", "off");
  deck = fullfile (scratch, "script.nec");
  wire = @(x, z) struct ("end1", [x; 0; 0], "end2", [x; 0; z], "radius", 1e-3);
  not_finite = "holds a value that is not a finite number";
  ## {command, the answers its dialogs take, the error it ends with (or
  ## empty)}
  steps = {
    {"AddSegment", wire(0, 1)}, {}, "";
    {"Translate", 0.5, 0, 0, 2}, {}, "";
    {"SelectAll"}, {}, "";
    {"Translate", 0, 0.5, 0}, {}, "";
    {"ModelUndo"}, {}, "";
    {"ModelRedo"}, {}, "";
    {"SelectAll"}, {}, "";
    {"Rotate", 0, 0, 90, 1}, {}, "";
    {"SelectSegment", 2, 1}, {}, "";
    {"Edit"}, {}, "";
    {"AddAssembly", "breakingpair"}, {}, "";
    {"SetModelFreq", 2000}, {}, not_finite;
    {"AddSegment", wire(NaN, 1)}, {}, not_finite;
    {"AddAssembly", struct("name", "pair", "segments", {{wire(-1, 1), wire(-1.5, 2)}})}, {}, "";
    {"AddAssembly", "orvofile"}, {}, "";
    {"SelectAll"}, {}, "";
    ## Parts of the model lie in the image quadrant: the copies are wires of
    ## their own.
    {"Reflect", 1, 0, 0}, {"Yes"}, "";
    {"SelectSegment", 1, 1}, {}, "";
    {"DeleteElements"}, {}, "";
    {"AddPlate", struct("vertices", [0 1 2; 1 1 2; 0 2 2], "activeEdges", [1 1 1], ...
                        "transparent", 0, "layer", {{}})}, {}, "";
    {"AddCylinder", struct("location", [0 0 5], "orientation", [0 0 0], "length", 2, ...
                           "xRadius", 1, "yRadius", 1, ...
                           "top", struct ("active", 1, "elevation", 0), ...
                           "bottom", struct ("active", 1, "elevation", 0))}, {}, "";
    {"SelectAll"}, {}, "";
    {"Rotate", 0, 0, 45}, {}, "";
    {"ModelUndo"}, {}, "";
    {"ModelUndo"}, {}, "";
    {"ModelRedo"}, {}, "";
    {"New"}, {}, "";
  };
  editorAnswers = {wire(0, 3)};
  for k = 1:rows (steps)
    [command, dialogAnswers, failure] = steps(k, :){:};
    if (isempty (failure))
      geomod (command{:});
    else
      geomod_expect_error (failure, command{:});
    end
    assert (isempty (dialogAnswers), "step %d (%s) left answers", k, command{1});
    geomod_assert_drawn (fig, deck, sprintf ("step %d (%s)", k, command{1}));
  end
  assert (isempty (findall (fig, "type", "line")), "New leaves lines");

  geomod ("AddSegment", wire(0, 1));
  geomod ("Translate", 0.05, 0, 0, 999);
  geomod ("SelectAll");
  geomod ("Translate", 0, 0, 1);
  geomod ("ModelUndo");
  assert (numel (findall (fig, "type", "line")), 1000);
  geomod_assert_drawn (fig, deck, "1,000 wires undone");
end

## The assembly breakingpair: two wires 1 m long, 0.5 m apart along x;
## above 1000 MHz the second ends at NaN, so that a rebuild there fails.
function write_breaking_pair (folder)
  write_file (fullfile (folder, "breakingpair.m"), [
    "function asmb = breakingpair (freq, varargin)\n" ...
    "  top = 1;\n" ...
    "  if (freq > 1000)\n" ...
    "    top = NaN;\n" ...
    "  end\n" ...
    "  wire = @(x, z) struct ('end1', [x; 0; 0], 'end2', [x; 0; z], 'radius', 1e-3);\n" ...
    "  asmb = struct ('name', 'breakingpair', 'segments', {{wire(0, 1), wire(0.5, top)}});\n" ...
    "end\n"]);
end
