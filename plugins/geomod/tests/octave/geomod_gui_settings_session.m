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
    assert (! shown ("Simulation: Could not"), "first use: %s", strjoin (shownMessages, "; "));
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
  zoom_line_never_stops (settings);
  settings_file_names (scratch, settings);
end

## A zoom line of gui.cfg is applied in the form of the zoom button's
## control, or skipped: it never stops the editor. Exit with View > Zoom
## checked once wrote zoom 1, and from then on every SetControlHandles
## ended with "set: unknown uimenu property value" (the project's own
## figure makes the zoom button a uimenu), in every later session too; a
## zoom line of 99999999999999999999 or -7 did the same.
function zoom_line_never_stops (settings)
  global dialogAnswers;
  ## {zoom button made by, its property, its state after zoom 1}
  buttons = {@(fig) uimenu (fig), "Checked", "on";
             @(fig) uitoggletool (uitoolbar (fig)), "State", "on";
             @(fig) uicontrol (fig, "Style", "togglebutton"), "Value", 1;
             @(fig) text (0, 0, "", "Visible", "off", "Parent", axes ("Parent", fig)), "String", ""};
  for k = 1:rows (buttons)
    [make, property, zoomed] = buttons{k, :};
    for line = {"1", "99999999999999999999", "-7"}
      where = sprintf ("%s of a %s, zoom %s", property, func2str (make), line{1});
      write_settings (settings, line{1});
      [fig, handles, tags] = geomod_editor_figure ();
      zoom = strcmp (tags, "ZoomButton");
      delete (handles(zoom));
      handles(zoom) = make (fig);
      before = get (handles(zoom), property);
      ## Twice: the first editor's Exit writes the line it takes again.
      for use = 1:2
        geomod ("SetControlHandles", fig, handles, tags);
        menu = get (handles(strcmp (tags, "ViewZoomMenu")), "Checked");
        if (strcmp (line{1}, "1"))
          assert (isequal (get (handles(zoom), property), zoomed), "%s", where);
          assert (strcmp (menu, "on"), "%s: the zoom menu", where);
        else
          assert (isequal (get (handles(zoom), property), before), "%s", where);
          assert (strcmp (menu, "off"), "%s: the zoom menu", where);
        end
        dialogAnswers = {"No"};
        geomod ("Exit");
        [fig, handles, tags] = geomod_editor_figure ();
        delete (handles(zoom));
        handles(zoom) = make (fig);
      end
      delete (fig);
    end
  end
end

## gui.cfg: the editor's settings with the zoom line given, View menus on.
function write_settings (settings, zoom)
  lines = [{pwd(), pwd(), "1", "0", "1", "0", zoom}, repmat({"1"}, 1, 9)];
  fid = fopen (settings, "w");
  fprintf (fid, "%s\n", lines{:});
  fclose (fid);
end

## What stands at gui.cfg's name. A hard link to it (a user's
## notes-backup.txt) keeps its contents when Exit writes the settings (the
## fault: Exit rewrote the file in place); a symbolic link stays a link,
## and the file it leads to takes the settings. A gui.cfg that cannot be
## read (a folder) is named in a warning; no gui.cfg at all is not.
function settings_file_names (scratch, settings)
  global shownMessages dialogAnswers;
  notes = fullfile (scratch, "notes-backup.txt");
  linked = fullfile (scratch, "linked.cfg");
  ## {how, made by, the file that holds the settings, the user's file}
  names = {"hard link", @link, settings, notes;
           "symbolic link", @symlink, linked, linked};
  for k = 1:rows (names)
    [how, make, holder, users] = names{k, :};
    [~] = unlink (settings);
    fid = fopen (users, "w");
    fputs (fid, "the user's own\n");
    fclose (fid);
    [err, msg] = make (users, settings);
    assert (err == 0, "%s: %s", how, msg);
    fig = geomod_hand_over ();
    dialogAnswers = {"No"};
    geomod ("Exit");
    assert (numel (strsplit (strtrim (fileread (holder)), "\n")) == 16, "%s: not the settings", how);
    if (! strcmp (holder, users))
      assert (strcmp (fileread (users), "the user's own\n"), "%s: the user's file was written", how);
    end
    [~, err] = lstat (settings);
    assert (err, 0);
    assert (S_ISLNK (lstat (settings).mode) == strcmp (how, "symbolic link"), "%s", how);
  end
  [~] = unlink (settings);
  mkdir (settings);
  shownMessages = {};
  fig = geomod_hand_over ();
  assert (shown (["Simulation: Could not open configuration file <" settings "> for reading"]),
          "a gui.cfg that cannot be read: %s", strjoin (shownMessages, "; "));
  delete (fig);
  rmdir (settings);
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
