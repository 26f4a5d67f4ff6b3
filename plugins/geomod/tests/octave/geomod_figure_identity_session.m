## geomod_figure_identity_session (scratch)
## geomod knows its editor figure by the figure it was handed, not by its
## number. Once the editor figure is closed, Octave gives its number to the
## user's next figure: geomod once made that figure current and drew into
## it, renamed it at WriteNECFile and deleted it, plot and all, at Exit. And
## an editor figure whose handle is hidden from scripts (HandleVisibility
## 'off' or 'callback', as GUI figures often are) never got the drawing: a
## new figure did. Figures are made hidden: the gnuplot toolkit would draw a
## shown one on the console.
function geomod_figure_identity_session (scratch)
  graphics_toolkit ("gnuplot");
  set (0, "defaultfigurevisible", "off");
  setenv ("VAZEDIRIZ2", scratch);
  deck = fullfile (scratch, "identity.nec");
  drawn_in_hidden_figures (deck);
  user_figure_never_taken (scratch);
  loaded_copy_left_alone (scratch);
end

## An editor figure drawn in whatever its HandleVisibility, a user's figure
## current beside it.
function drawn_in_hidden_figures (deck)
  for visibility = {"on", "off", "callback"}
    where = sprintf ("HandleVisibility %s", visibility{1});
    close_all ();
    user = figure ();
    fig = geomod_hand_over ("HandleVisibility", visibility{1});
    set (0, "currentfigure", user);
    geomod_new_model ();
    draw_model ();
    geomod_assert_drawn (fig, deck, where);
    geomod ("SelectAll");
    geomod ("Translate", 0, 0, 1, 1);
    geomod ("Redraw");
    geomod_assert_drawn (fig, deck, [where ": Translate, Redraw"]);
    assert (isempty (findall (user, "type", "line")), "%s: drawn in the user's figure", where);
    assert (numel (findall (0, "type", "figure")) == 2, "%s: a figure was made", where);
  end
end

## The editor figure closed, the user's next figure takes its number; the
## user draws and makes another figure current. The drawing goes to the
## current figure, and the user's figure keeps its name, its plot and its
## life through Redraw, WriteNECFile with a name and Exit.
function user_figure_never_taken (scratch)
  global dialogAnswers;
  close_all ();
  fig = geomod_hand_over ();
  geomod_new_model ();
  draw_model ();
  number = double (fig);
  close (fig);
  user = figure ("Name", "my plot");
  assert (double (user), number, "the user's figure took another number");
  plot_line = line ([0 1], [0 1], [0 0], "Tag", "mine");
  current = figure ("Name", "current");
  geomod ("Redraw");
  assert (! isempty (findall (current, "type", "line")), "Redraw drew nothing in the current figure");
  assert (findall (user, "type", "line"), plot_line, "Redraw drew in the user's figure");
  geomod ("WriteNECFile", fullfile (scratch, "renamed.nec"));
  assert (get (user, "Name"), "my plot");
  assert (get (current, "Name"), "current");
  dialogAnswers = {"No"};
  geomod ("Exit");
  assert (isfigure (user) && isfigure (current), "Exit deleted a user's figure");
  assert (ishghandle (plot_line), "Exit deleted the user's plot");
end

## A copy of the editor figure saved with hgsave and loaded with hgload,
## once the editor figure is closed, takes its number and its mark: geomod
## once drew into it, renamed it at WriteNECFile and deleted it at Exit.
## The copy is left alone; the drawing goes to the current figure.
function loaded_copy_left_alone (scratch)
  global dialogAnswers;
  close_all ();
  fig = geomod_hand_over ();
  geomod_new_model ();
  draw_model ();
  number = double (fig);
  saved = fullfile (scratch, "editor.ofig");
  hgsave (fig, saved);
  close (fig);
  copy = hgload (saved);
  assert (double (copy) == number, "the copy took another number");
  assert (! isempty (getappdata (copy, "orvoEditorFigure")), "the copy has no mark");
  set (copy, "Name", "my copy");
  drawn = numel (findall (copy, "type", "line"));
  current = figure ("Name", "current");
  geomod ("Redraw");
  assert (numel (findall (copy, "type", "line")) == drawn, "Redraw drew in the loaded copy");
  assert (! isempty (findall (current, "type", "line")), "Redraw drew nothing in the current figure");
  geomod ("WriteNECFile", fullfile (scratch, "copied.nec"));
  assert (get (copy, "Name"), "my copy");
  dialogAnswers = {"No"};
  geomod ("Exit");
  assert (isfigure (copy), "Exit deleted the loaded copy");
  assert (numel (findall (copy, "type", "line")) == drawn, "Exit took the copy's drawing");
end

## Two wires and a plate.
function draw_model ()
  geomod ("AddSegment", struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 1e-3));
  geomod ("Translate", 0.5, 0, 0, 1);
  geomod ("AddPlate", struct ("vertices", [0 1 2; 1 1 2; 0 2 2], "activeEdges", [1 1 1],
                              "transparent", 0, "layer", {{}}));
end

function close_all ()
  delete (findall (0, "type", "figure"));
end
