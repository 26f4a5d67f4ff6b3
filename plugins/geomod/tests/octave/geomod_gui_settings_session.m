## geomod_gui_settings_session (scratch)
## The editor's settings from one use of the editor figure to the next.
## Exit, with an editor figure, once wrote them into the installation, where
## every user shares them, and from then on every SetControlHandles, in that
## session and every later one, ended with "invalid value = zBuffer" (a
## renderer Octave does not take), after moving Octave into the folder of
## the session that wrote them. Now: the installation holds no settings;
## the user's own are read back in this session and the next (the plug-in
## loaded anew), the view menus as they were left; Octave stays in its
## folder; the figure keeps a renderer Octave takes. Figures are made
## hidden: the gnuplot toolkit would draw a shown one on the console.
function geomod_gui_settings_session (scratch)
  global shownMessages dialogAnswers;
  graphics_toolkit ("gnuplot");
  set (0, "defaultfigurevisible", "off");
  ## An installation as the build lays it out, with its config folder.
  install = fullfile (scratch, "install");
  mkdir (fullfile (install, "config"));
  setenv ("VAZEDIRIZ2", install);
  setenv ("XDG_CONFIG_HOME", fullfile (scratch, "user"));
  settings = fullfile (scratch, "user", "orvo", "gui.cfg");
  deck = fullfile (scratch, "settings.nec");
  [exited, here] = deal (fullfile (scratch, "exited"), fullfile (scratch, "here"));
  mkdir (exited);
  mkdir (here);
  start = pwd ();
  unwind_protect
    ## First use: no settings yet. Loads off, segment ends on, solving in
    ## parallel; Exit from another folder.
    shownMessages = {};
    fig = geomod_hand_over ();
    assert (shown ("Simulation: Could not open configuration file"));
    geomod ("DisplayLoads");
    geomod ("DisplaySegmentEnds");
    geomod ("SetParallel");
    cd (exited);
    geomod ("Exit");
    assert (! isfigure (fig), "Exit left the editor figure");
    assert (! exist (fullfile (install, "config", "gui.cfg"), "file"),
            "the settings were written into the installation");
    assert (exist (settings, "file") == 2, "the user's settings were not written");
    ## {when, what comes before the new editor figure}
    uses = {"this session", @() []; "the next session", @() clear ("-f", "geomod")};
    for k = 1:rows (uses)
      [when, before] = uses{k, :};
      cd (here);
      before ();
      shownMessages = {};
      fig = geomod_hand_over ();
      assert (strcmp (pwd (), here), "%s: Octave was moved to %s", when, pwd ());
      assert (! shown ("Simulation: Could not"), "%s: %s", when, strjoin (shownMessages, "; "));
      assert (any (strcmpi (get (fig, "Renderer"), set (fig, "Renderer"))));
      expect_checked (fig, {"ViewLoadsMenu", "off"; "ViewSegmentEndsMenu", "on";
                            "ViewSourcesMenu", "on"; "ViewGroundMenu", "on";
                            "ViewPerspectiveMenu", "off";
                            "OptionsSimulationSequentialMenu", "on";
                            "OptionsSimulationParallelMenu", "off"}, when);
      geomod ("AddSegment", struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 1e-3));
      geomod ("Redraw");
      geomod_assert_drawn (fig, deck, when);
      ## Exit without saving; the settings as they are written again.
      dialogAnswers = {"No"};
      geomod ("Exit");
    end
  unwind_protect_cleanup
    cd (start);
  end_unwind_protect
end

## Whether a dialog shown began with the text.
function found = shown (text)
  global shownMessages;
  found = any (strncmp (shownMessages, text, numel (text)));
end

## Each menu's check mark: {tag, "on" or "off"} a row.
function expect_checked (fig, expected, when)
  for k = 1:rows (expected)
    menu = findall (fig, "Tag", expected{k, 1});
    assert (strcmp (get (menu, "Checked"), expected{k, 2}), "%s: %s is not %s", when,
            expected{k, 1}, expected{k, 2});
  end
end
