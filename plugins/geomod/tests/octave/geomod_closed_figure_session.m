## geomod_closed_figure_session (scratch)
## The editor figure, or its axes, taken away behind the editor's back, as
## a user's close all does: the next command must end without an error and
## leave Octave running (the drawing's deletion once threw out of an
## element's destructor and aborted Octave, the user's model lost). A new
## editor figure handed over by SetControlHandles then shows the whole model
## at Redraw, and every command works in it again. Figures are made
## hidden: the gnuplot toolkit would draw a shown one on the console.
function geomod_closed_figure_session (scratch)
  graphics_toolkit ("gnuplot");
  set (0, "defaultfigurevisible", "off");
  setenv ("VAZEDIRIZ2", scratch);
  deck = fullfile (scratch, "closed.nec");
  ## {what takes the drawing away, the command that follows it}
  cases = {
    "close all", {"New"};
    "close all", {"ModelUndo"};
    "delete (gca)", {"ModelUndo"};
    "close all", {"Redraw"};
    "delete (gca)", {"Redraw"};
    "close all", {"SelectAll"};
    "close all", {"Translate", 0, 0, 0.5, 1};
    "close all", {"AddSegment", struct("end1", [2; 0; 0], "end2", [2; 0; 1], "radius", 1e-3)};
  };
  for k = 1:rows (cases)
    [away, command] = cases(k, :){:};
    where = sprintf ("%s, then %s", away, command{1});
    ## The figures of the case before go, the editor figure among them.
    delete (findall (0, "type", "figure"));
    fig = geomod_hand_over ();
    geomod_new_model ();
    draw_model ();
    geomod_assert_drawn (fig, deck, [where ": before"]);
    eval ([away ";"]);
    geomod (command{:});
    fig = geomod_hand_over ();
    geomod ("Redraw");
    geomod_assert_drawn (fig, deck, [where ": Redraw"]);
    edit_in (fig, deck, where);
  end
end

## Two wires, a plate and the first wire selected, each step undoable.
function draw_model ()
  geomod ("AddSegment", struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 1e-3));
  geomod ("Translate", 0.5, 0, 0, 1);
  geomod ("AddPlate", struct ("vertices", [0 1 2; 1 1 2; 0 2 2], "activeEdges", [1 1 1],
                              "transparent", 0, "layer", {{}}));
  geomod ("SelectSegment", 1, 1);
end

## The commands that drew, recoloured or deleted the old drawing, each
## followed by a look at the figure.
function edit_in (fig, deck, where)
  steps = {{"SelectAll"}, {"Rotate", 0, 0, 90, 1}, {"ModelUndo"}, {"ModelRedo"}, ...
           {"SelectPlate", 1, 1}, {"DeleteElements"}, {"New"}};
  for k = 1:numel (steps)
    geomod (steps{k}{:});
    geomod_assert_drawn (fig, deck, sprintf ("%s: %s", where, steps{k}{1}));
  end
end
