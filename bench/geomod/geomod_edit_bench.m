## geomod_edit_bench (scratch, sizes)
## The model editor's edits against the model's size, in Octave with its
## gnuplot toolkit and a figure that is not shown: for each size N, Octave's
## own time to draw N lines one by one, then geomod's time for a Translate of
## N wires, the ModelUndo of it, the addition of a deck of N wires and of a
## deck whose GM card copies 5 wires into N, and a Translate that copies one
## wire, then an assembly of one wire, into N. The editor's figure starts
## empty for each size. The table goes to the standard error: the editor
## shows its figure, which the gnuplot toolkit draws as text on the standard
## output.
function geomod_edit_bench (scratch, sizes)
  global editorAnswers editorsRun shownMessages dialogAnswers deckName;
  graphics_toolkit ("gnuplot");
  setenv ("VAZEDIRIZ2", scratch);
  setenv ("XDG_CONFIG_HOME", fullfile (scratch, "user"));
  arrays = fullfile (scratch, "matlab", "input", "assembly", "arrays");
  [~] = mkdir (arrays);
  geomod_deck_assembly (arrays);
  wires = fullfile (scratch, "wires.nec");
  copies = fullfile (scratch, "copies.nec");
  fprintf (stderr, "%6s %12s %12s %12s %12s %12s %12s %12s\n", "N", "Octave N", "Translate", ...
          "ModelUndo", "add deck", "GM", "wire copies", "asm copies");
  for n = sizes
    write_deck (wires, wire_cards (n), "");
    write_deck (copies, wire_cards (5), sprintf ("GM 0 %d 0 0 0 0 0.05 0 0\n", n / 5 - 1));
    octave = octave_lines (n);
    fig = editor_figure ();
    deckName = wires;
    geomod ("AddAssembly", "orvofile");
    geomod ("SelectAll");
    translate = timed (@() geomod ("Translate", 0, 0, 1, 0));
    undo = timed (@() geomod ("ModelUndo"));
    new_model ();
    deck = timed (@() geomod ("AddAssembly", "orvofile"));
    assert (numel (findobj (fig, "type", "line")), n);
    new_model ();
    deckName = copies;
    gm = timed (@() geomod ("AddAssembly", "orvofile"));
    assert (numel (findobj (fig, "type", "line")), n);
    new_model ();
    wire_copies = copies_of (fig, n, @() add_wire ());
    assembly_copies = copies_of (fig, n, @() geomod ("AddAssembly", one_wire_assembly ()));
    fprintf (stderr, "%6d %10.2f s %10.2f s %10.2f s %10.2f s %10.2f s %10.2f s %10.2f s\n", n, ...
            octave, translate, undo, deck, gm, wire_copies, assembly_copies);
    fflush (stderr);
  end
end

## Seconds that Octave takes to draw n lines, one call each, in a figure of
## its own that is not shown.
function seconds = octave_lines (n)
  fig = figure ("visible", "off");
  axes ("parent", fig);
  x = (0:n - 1) * 0.05;
  tic ();
  for k = 1:n
    line ([x(k) x(k)], [0 0], [0 1]);
  end
  seconds = toc ();
  close (fig);
end

## A new editor figure whose controls geomod takes; the one before is
## closed.
function fig = editor_figure ()
  persistent previous;
  if (! isempty (previous) && ishghandle (previous))
    close (previous);
  end
  [fig, handles, tags] = geomod_editor_figure ();
  geomod ("SetControlHandles", fig, handles, tags);
  previous = fig;
end

## n vertical wires 5 cm apart along x, one segment each.
function cards = wire_cards (n)
  x = (0:n - 1) * 0.05;
  cards = sprintf ("GW %d 1 %.4f 0 0 %.4f 0 1 0.001\n", [1:n; x; x]);
end

function write_deck (name, wires, more)
  fid = fopen (name, "w");
  fputs (fid, ["CM geomod_edit_bench\nCE\n" wires more "GE\nEN\n"]);
  fclose (fid);
end

## Seconds of a Translate that copies what add puts in the empty model into
## n in all; the model is emptied again.
function seconds = copies_of (fig, n, add)
  add ();
  geomod ("SelectAll");
  seconds = timed (@() geomod ("Translate", 0.05, 0, 0, n - 1));
  assert (numel (findobj (fig, "type", "line")), n);
  new_model ();
end

function add_wire ()
  global editorAnswers;
  editorAnswers = {struct("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 0.001)};
  geomod ("AddSegment", "orvseg");
end

## An assembly of one wire, with no location property: each copy is moved
## without it.
function asmb = one_wire_assembly ()
  wire = struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 0.001);
  asmb = struct ("name", "wire", "segments", {{wire}});
end

## An empty model, the edited one not saved.
function new_model ()
  global dialogAnswers;
  dialogAnswers = {"No"};
  geomod ("New");
end

function seconds = timed (edit)
  tic ();
  edit ();
  seconds = toc ();
end
