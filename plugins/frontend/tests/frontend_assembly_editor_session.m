## frontend_assembly_editor_session ()
## orvasmbedit's New in octave-cli with the installation directory's
## m-files, every answer queued: what it refuses to save, the question
## before it replaces a file, the package's own m-files that it never
## replaces, the extension it adds, the header of the file it writes, and
## the folder a name alone goes to. The assembly m-files it saves in
## input/assembly are removed again.
function frontend_assembly_editor_session ()
  matlab = fullfile (getenv ("VAZEDIRIZ2"), "matlab");
  folder = fullfile (matlab, "input", "assembly");
  saved = cellfun (@(name) fullfile (folder, [name ".m"]),
                   {"askedtype", "askedext", "askedfirst", "askedown", "askedhere"},
                   "UniformOutput", false);
  orvanswers ();
  unwind_protect
    cellfun (@delete_file, saved);
    refused_saves (folder);
    replace_question (fullfile (folder, "askedfirst.m"));
    own_files (matlab, folder);
    last_folder (folder);
    [~, given] = orvanswers ();
    assert (! given, "every queued answer was taken");
  unwind_protect_cleanup
    cellfun (@delete_file, saved);
  end_unwind_protect
endfunction

## A parameter of a type that the editor does not know, and a name that is
## a function on the path already, save nothing. The faults: the file was
## written without the parameter; an assembly called patch or line was
## saved on the path and hid the functions the model editor draws with.
function refused_saves (folder)
  unknown = struct ("name", "gain", "type", "double", "commentStr", "gain", "promptStr", "gain",
                    "helpStr", "gain", "value", 1);
  orvanswers ({struct("assemblyName", "askedtype", "variable", {{unknown}})});
  try
    orvasmbedit ("New");
    error ("the type double was taken");
  catch failure
    assert (! isempty (strfind (failure.message, "Passed unknown variable type <double>")),
            failure.message);
  end_try_catch
  assert (! isfile (fullfile (folder, "askedtype.m")));
  for name = {"patch", "line"}
    orvanswers ({struct("assemblyName", name{1}), [name{1} ".m"]});
    shown = evalc ('orvasmbedit ("New")');
    assert (! isempty (strfind (shown, ["The assembly name <" name{1} "> is a function on the " ...
                                        "path already"])), shown);
    assert (! isfile (fullfile (folder, [name{1} ".m"])), name{1});
  endfor
  ## A name without an extension saves an m-file, as Octave's save dialog
  ## does; the fault was a file called askedext that nothing could run.
  orvanswers ({struct("assemblyName", "askedext"), "askedext"});
  orvasmbedit ("New");
  assert (isfile (fullfile (folder, "askedext.m")));
  assert (! isfile (fullfile (folder, "askedext")));
endfunction

## New onto an existing assembly file asks first: No keeps the user's
## Segment routine, Yes replaces the file. The fault was the routine lost
## without a question.
function replace_question (mfile)
  orvanswers ({struct("assemblyName", "askedfirst"), mfile});
  orvasmbedit ("New");
  header = fileread (mfile);
  append_line (mfile, "  asmb.segments = {};  % the user's routine");
  routine = fileread (mfile);
  orvanswers ({struct("assemblyName", "askedfirst"), mfile, "No"});
  shown = evalc ('orvasmbedit ("New")');
  assert (! isempty (strfind (shown, [mfile " exists already. Replace it?"])), shown);
  assert (fileread (mfile), routine);
  orvanswers ({struct("assemblyName", "askedfirst"), mfile, "Yes"});
  orvasmbedit ("New");
  assert (fileread (mfile), header);

  ## The header names the fields of the struct that Segment answers, and
  ## says that Segment places the geometry from location and orientation.
  ## The fault was "segments // cell array of startPt, endPt, radius".
  for words = {"segments:   end1 and end2 (3 x 1), radius",
               "plates:     vertices (n x 3, n at least 3)",
               "cylinders:  location and orientation (1 x 3), length, xRadius,",
               "Segment places the geometry at location, turned by orientation",
               "in step with its Translate"}
    assert (! isempty (strfind (header, words{1})), words{1});
  endfor
  assert (isempty (strfind (header, "startPt")));
  ## The file is read back as the editor wrote it: its dialog is shown, here
  ## cancelled.
  orvanswers ({mfile, []});
  shown = evalc ('orvasmbedit ("Edit")');
  assert (isempty (strfind (shown, "Unable to parse")), shown);
endfunction

## The package's own m-files are never replaced, even when the question is
## answered Yes; the fault was orvofile.m replaced like any other file.
function own_files (matlab, folder)
  for own = {fullfile(folder, "orvofile.m"), fullfile(matlab, "orvrun.m")}
    before = fileread (own{1});
    orvanswers ({struct("assemblyName", "askedown"), own{1}, "Yes"});
    shown = evalc ('orvasmbedit ("New")');
    assert (! isempty (strfind (shown, [own{1} " is not an assembly m-file that this editor " ...
                                        "wrote"])), shown);
    assert (fileread (own{1}), before);
  endfor
  assert (! isfile (fullfile (folder, "askedown.m")));
endfunction

## A name alone goes to the folder of the last assembly file saved, as the
## README says; geomod's AddAssembly runs an assembly by its name, so one
## saved off Octave's path is not found, and one saved under the assembly
## folder's path is.
function last_folder (folder)
  elsewhere = fullfile (pwd (), "elsewhere");
  if (isfolder (elsewhere))
    confirm_recursive_rmdir (false, "local");
    rmdir (elsewhere, "s");
  endif
  mkdir (elsewhere);
  orvanswers ({struct("assemblyName", "askedaway"), fullfile(elsewhere, "askedaway.m")});
  orvasmbedit ("New");
  orvanswers ({struct("assemblyName", "askedthere"), "askedthere"});
  orvasmbedit ("New");
  assert (isfile (fullfile (elsewhere, "askedthere.m")));
  assert (! isfile (fullfile (folder, "askedthere.m")));
  try
    geomod ("AddAssembly", "askedthere");
    error ("an assembly off the path was found");
  catch failure
    assert (! isempty (strfind (failure.message, "function 'askedthere' not found")),
            failure.message);
  end_try_catch
  mfile = fullfile (folder, "askedhere.m");
  orvanswers ({struct("assemblyName", "askedhere"), mfile});
  orvasmbedit ("New");
  append_line (mfile, "  asmb.segments = {struct('end1', [0; 0; 0], 'end2', [0; 0; 1], ...");
  append_line (mfile, "                          'radius', 1e-3)};");
  warning ("off", "Octave:gnuplot-graphics");
  figure ("visible", "off");
  orvanswers ({struct()});
  geomod ("AddAssembly", "askedhere");
  geomod ("WriteNECFile", fullfile (pwd (), "askedhere.nec"));
  assert (rows (wire_cards (fileread ("askedhere.nec"))), 1);
endfunction

function append_line (name, text)
  fid = fopen (name, "a");
  fputs (fid, [text "\n"]);
  fclose (fid);
endfunction

function delete_file (name)
  if (isfile (name))
    delete (name);
  endif
endfunction
