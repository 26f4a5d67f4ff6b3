## exit_test_session (sig)
## A short session of the four plug-ins from the installation directory, as
## a user's script runs them, left for Octave's exit to clean up: a model
## drawn in a figure that is not shown, with undo states in TMPDIR, its
## deck written to a scratch folder and solved through the editor's run,
## the print-out read with orvres, the SIG deck sig gridded by orvsig and an
## assembly made with orvasmbedit. The scratch folder goes at the end, as
## the example's does: Octave's directory must still be the user's. On the
## way, clear geomod removes the undo files and clear orvres empties the
## store; the plug-ins are loaded again afterwards, so that the exit has
## them all to unload.
function exit_test_session (sig)
  here = pwd ();
  warning ("off", "Octave:gnuplot-graphics");
  figure ("visible", "off");
  draw_dipole ();
  undo = fullfile (getenv ("TMPDIR"), "geomod-undo-*");
  assert (numel (dir (undo)), 1);
  clear geomod;
  assert (isempty (dir (undo)), "clear geomod leaves its undo files");
  draw_dipole ();

  folder = tempname ();
  mkdir (folder);
  model = fullfile (folder, "dipole");
  geomod ("WriteNECFile", [model ".nec"]);
  assert (pwd (), here);
  geomod ("RunSimulation", 0);
  assert (pwd (), here);

  orvres ("extract", [model ".out"]);
  clear orvres;
  assert (isempty (orvres ("summary").model), "clear orvres leaves models in the store");
  store = orvres ("extract", [model ".out"]);
  assert (numel (store.model), 1);

  copyfile (sig, folder);
  [~, name] = fileparts (sig);
  orvsig (fullfile (folder, [name ".sig"]));
  assert (exist (fullfile (folder, [name ".nec"]), "file"), 2);

  orvanswers ({struct("assemblyName", "loop"), fullfile(folder, "loop.m")});
  orvasmbedit ("New");
  assert (pwd (), here);
  assert (exist (fullfile (folder, "loop.m"), "file"), 2);

  confirm_recursive_rmdir (false);
  rmdir (folder, "s");
endfunction

## A half-wave dipole of 5 segments fed at the middle, with undo states
## behind it.
function draw_dipole ()
  geomod ("AddSegment", struct ("end1", [0; 0; -0.25], "end2", [0; 0; -0.15], "radius", 1e-3));
  geomod ("Translate", 0, 0, 0.1, 4);
  geomod ("SelectSegment", 3, 1);
  orvanswers ({struct("type", "AFVS", "voltage", 1)});
  geomod ("AddSource", "orvsource");
  geomod ("SetSimulation", struct ("freq", 299.7925));
endfunction
