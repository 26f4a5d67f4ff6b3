## geomod_shown_figure_session (scratch)
## Models with a face of more than three corners (a square plate, a
## cylinder, a ground) in a figure that Octave's gnuplot toolkit draws: the
## editor figure, which geomod shows, or a script's own shown figure. Every
## command that warns or asks lets Octave draw the figure while its dialog
## waits, and gnuplot, which fills only three-cornered faces in 3-D, once
## ended each such command with an error ("only supports 3-D filled
## triangular patches"): Reflect and New could not be carried out. Each
## command must now end normally with its effect on the deck. gnuplot draws
## on its text terminal, which needs no display on any machine; each
## command's console output (the drawn figure) is kept out of the log.
function geomod_shown_figure_session (scratch)
  global dialogAnswers shownMessages;
  graphics_toolkit ("gnuplot");
  setenv ("GNUTERM", "dumb");
  setenv ("VAZEDIRIZ2", scratch);
  deck = fullfile (scratch, "shown.nec");
  ## Each model straddles the plane x = 0, so that Reflect asks first.
  square = struct ("vertices", [-1 0 1; 1 0 1; 1 1 1; -1 1 1], "activeEdges", [1 1 1 1], ...
                   "transparent", 0, "layer", {{}});
  tube = struct ("location", [0 0 2], "orientation", [0 0 0], "length", 1, "xRadius", 0.5, ...
                 "yRadius", 0.5, "top", struct ("active", 1, "elevation", 0), ...
                 "bottom", struct ("active", 1, "elevation", 0));
  wire = struct ("end1", [-1; 0; 1], "end2", [1; 0; 1], "radius", 1e-3);
  ground = struct ("type", 1, "conductivity", 0.005, "permittivity", 13);
  ## {the figure, the commands that build the model}
  models = {
    "editor", {{"AddPlate", square}};
    "editor", {{"AddCylinder", tube}};
    "editor", {{"AddSegment", wire}, {"AddGround", ground}};
    "script", {{"AddCylinder", tube}};
  };
  ## {command, the answers its dialogs take, the message it shows, how the
  ## cards of the deck change: same, doubled or gone}
  source = struct ("type", "AFVS", "voltage", 1);
  steps = {
    {"Translate", 0, 0, 1}, {}, "Nothing selected to move", "same";
    {"AddSource", source}, {}, "Nothing selected", "same";
    {"SelectMore"}, {}, "no selected primitive", "same";
    {"Reflect", 1, 0, 0}, {"Yes"}, "image quadrant", "doubled";
    {"New"}, {"No"}, "Do you wish to save your work", "gone";
  };
  for m = 1:rows (models)
    [kind, build] = models{m, :};
    for s = 1:rows (steps)
      [command, answers, message, change] = steps(s, :){:};
      where = sprintf ("%s figure, %s, %s", kind, build{1}{1}, command{1});
      fig = shown_figure (kind);
      for k = 1:numel (build)
        quietly (build{k});
      end
      quietly ({"UnselectAll"});
      if (strcmp (command{1}, "Reflect"))
        quietly ({"SelectAll"});
      end
      before = element_cards (deck);
      assert (! isempty (before), "%s: the model is empty", where);
      ## Saving the deck saved the model: work unsaved again, for New to ask.
      quietly ({"SetSimulation", struct("freq", 300)});
      dialogAnswers = answers;
      shownMessages = {};
      quietly (command);
      assert (any (cellfun (@(shown) ! isempty (strfind (shown, message)), shownMessages)),
              "%s: \"%s\" was not shown", where, message);
      after = element_cards (deck);
      switch (change)
        case "same"
          assert (after, before, where);
        case "doubled"
          assert (numel (after), 2 * numel (before), where);
        case "gone"
          assert (isempty (after), "%s: %d cards left", where, numel (after));
      end
      assert (isfigure (fig) && strcmp (get (fig, "visible"), "on"), "%s: figure gone", where);
      ## A last drawing of the figure as it stands.
      evalc ("drawnow ();");
      close_all ();
    end
  end
end

## The figure of one case, shown: the editor figure, which geomod shows as
## it makes it current, or a script's own; the model empty.
function fig = shown_figure (kind)
  global dialogAnswers;
  if (strcmp (kind, "editor"))
    [fig, handles, tags] = geomod_editor_figure ();
    quietly ({"SetControlHandles", fig, handles, tags});
  else
    fig = figure ("visible", "on");
  end
  dialogAnswers = {"No"};
  quietly ({"New"});
end

## The deck's wire, plate and cylinder cards.
function cards = element_cards (deck)
  geomod ("WriteNECFile", deck);
  lines = strsplit (fileread (deck), "\n");
  cards = lines(ismember (cellfun (@(line) line(1:min (2, end)), lines, "UniformOutput", false),
                         {"GW", "PL", "CY"}));
end

## A geomod command, its console output (the figures that gnuplot draws as
## text) kept out of the log.
function quietly (command)
  evalc ("geomod (command{:});");
end

function close_all ()
  evalc ("delete (findall (0, 'type', 'figure'));");
end
