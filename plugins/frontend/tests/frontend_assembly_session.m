## frontend_assembly_session (sig_data)
## A user's session in octave-cli with the installation directory's
## m-files: an assembly made with orvasmbedit's New (its struct and file
## name queued) and given a body, as the user writes it; its parameter
## dialog from the queue; the assembly added to a model with geomod, its
## parameters queued, and once more typed on the console; a NEC deck added
## as a file assembly (orvofile) and moved by editing its location; the
## model's deck written with the elements of both.
## Then the SIG deck box.sig of sig_data gridded by orvsig and added through
## orvsigfile, and the model saved and opened again. The console's standard
## input, which the test gives, answers the parameter dialog:
##   [1 0 0]          location
##   0.6              segLength, out of its range: asked again
##   (blank line)     segLength kept
##   (blank lines)    orientation and freqScale kept
##   0.7              halfLength, out of its range: asked again
##   0.12             halfLength
##   end              feed, the text of its option
##   (blank lines)    loaded, turns and label kept
##   50 - 25i         load
function frontend_assembly_session (sig_data)
  folder = fullfile (getenv ("VAZEDIRIZ2"), "matlab", "input", "assembly");
  assert (which ("orvofile"), fullfile (folder, "orvofile.m"));
  assert (which ("orvsigfile"), fullfile (folder, "orvsigfile.m"));
  mfile = fullfile (folder, "sessiondipole.m");
  unwind_protect
    delete_file (mfile);
    make_assembly (mfile);
    check_parameters ();
    warning ("off", "Octave:gnuplot-graphics");
    figure ("visible", "off");
    add_assemblies ();
    add_sig_deck (sig_data);
  unwind_protect_cleanup
    delete_file (mfile);
  end_unwind_protect
endfunction

## The assembly sessiondipole: a wire along z of half length halfLength
## about its location, cut into segments of at most segLength wavelengths.
## Its other parameters, one of each kind, are not used by the body.
function make_assembly (mfile)
  variable = @(name, type, varargin) struct ("name", name, "type", type, "commentStr", name,
                                             "promptStr", name, "helpStr", name, varargin{:});
  variables = {variable("halfLength", "real", "minimum", 0.01, "maximum", 0.5,
                        "noOfRows", 1, "noOfCols", 1, "value", 0.25),
               variable("feed", "list", "options", {{"centre", "end"}}, "value", 1),
               variable("loaded", "boolean", "value", 0),
               variable("turns", "integer", "minimum", 1, "maximum", 10,
                        "noOfRows", 1, "noOfCols", 1, "value", 2),
               variable("label", "string", "noOfCols", 20, "value", "dipole"),
               variable("load", "complex", "noOfRows", 1, "noOfCols", 1, "value", 50)};
  orvanswers ({struct("assemblyName", "sessiondipole", "description", "A dipole along z",
                      "variable", {variables}),
               "sessiondipole.m"});
  orvasmbedit ("New");
  fid = fopen (mfile, "a");
  fputs (fid, "  wavelength = 299.7925 / freqMHz;\n");
  fputs (fid, "  n = ceil (2 * halfLength / (segLength * wavelength));\n");
  fputs (fid, "  z = linspace (-halfLength, halfLength, n + 1);\n");
  fputs (fid, "  asmb.segments = arrayfun (@(k) struct ('end1', location(:) + [0; 0; z(k)], ...\n");
  fputs (fid, "                                        'end2', location(:) + [0; 0; z(k + 1)], ...\n");
  fputs (fid, "                                        'radius', 0.001), ...\n");
  fputs (fid, "                            1:n, 'UniformOutput', false);\n");
  fclose (fid);
  ## Called without the model frequency, it says so and answers nothing.
  answer = [];
  printed = evalc ("answer = sessiondipole ();");
  assert (isempty (answer));
  assert (strtrim (printed), ["sessiondipole Usage Error: You must specify the model freq " ...
                              "when calling sessiondipole"]);
endfunction

## The parameter dialog from the queue: a table of answers, each refused
## with its problem or taken into the assembly's properties.
function check_parameters ()
  cases = {
    struct("feed", "middle"), "feed takes one of: centre, end";
    struct("loaded", 2), "loaded takes 0 or 1";
    struct("turns", 2.5), "turns takes whole numbers";
    struct("turns", 11), "turns takes values from 1 to 10";
    struct("label", 5), "label takes a text";
    struct("load", [1 2]), "load takes 1 x 1 numbers";
    struct("location", [0 0]), "location takes 1 x 3 numbers";
    struct("segLength", 0), "segLength takes values from 0.001 to 0.5";
    struct("lenght", 1), "there is no parameter lenght";
  };
  for k = 1:rows (cases)
    orvanswers (cases(k, 1));
    try
      sessiondipole (300);
      error ("case %d was taken", k);
    catch failure
      assert (! isempty (strfind (failure.message, cases{k, 2})), failure.message);
    end_try_catch
  endfor
  orvanswers ({struct("feed", "end", "loaded", 1, "turns", 3, "label", "fed", "load", 50 - 25i,
                      "orientation", [0 0 90])});
  asmb = sessiondipole (300);
  assert ({asmb.properties.name}, {"location", "segLength", "orientation", "freqScale", ...
                                   "halfLength", "feed", "loaded", "turns", "label", "load"});
  assert ({asmb.properties.value}, {[0 0 0], 0.1, [0 0 90], 1, 0.25, 2, 1, 3, "fed", 50 - 25i});
endfunction

## At the model frequency of 300 MHz a wavelength is 0.9993 m: a half
## length of 0.24 m in segments of 0.1 wavelength takes 5, one of 0.12 m
## takes 3.
function add_assemblies ()
  orvanswers ({[]});
  geomod ("AddAssembly", "sessiondipole");
  assert (isempty (findobj (gcf (), "type", "line")), "the parameter dialog cancelled");
  orvanswers ({struct("halfLength", 0.7)});
  try
    geomod ("AddAssembly", "sessiondipole");
    error ("a half length out of range was taken");
  catch failure
    assert (! isempty (strfind (failure.message, "halfLength takes values from 0.01 to 0.5")),
            failure.message);
  end_try_catch
  orvanswers ({struct("halfLength", 0.24)});
  geomod ("AddAssembly", "sessiondipole");
  ## Asked on the console, then handed to geomod as a struct.
  asmb = sessiondipole (300);
  assert ({asmb.properties.value}, {[1 0 0], 0.1, [0 0 0], 1, 0.12, 2, 0, 2, "dipole", 50 - 25i});
  geomod ("AddAssembly", asmb);

  ## A deck of one wire of 3 segments, fed at the middle one, 2 m along x.
  write_file ("feed.nec", ["CM a fed wire\nCE\nGW 1 3 2 0 -0.5 2 0 0.5 0.002\nGE\n" ...
                           "EX 0 1 2 0 1 0\nEN\n"]);
  orvanswers ({"feed.nec"});
  geomod ("AddAssembly", "orvofile");
  geomod ("WriteNECFile", fullfile (pwd (), "model.nec"));
  wires = wire_cards (fileread ("model.nec"));
  ## GW tag segments x1 y1 z1 x2 y2 z2 radius, one card per segment.
  assert (rows (wires), 11);
  assert (sortrows (wires(:, [3 5 9])), sortrows ([zeros(5, 1), linspace(-0.24, 0.24, 6)(1:5)', ...
                                                   ones(5, 1) * 0.001;
                                                   ones(3, 1), linspace(-0.12, 0.12, 4)(1:3)', ...
                                                   ones(3, 1) * 0.001;
                                                   2 * ones(3, 1), [-0.5; -1/6; 1/6], ...
                                                   ones(3, 1) * 0.002]), 1e-5);
  ## The deck's source on its middle segment, the segment from -1/6 to 1/6.
  fed = regexp (fileread ("model.nec"), '\nEX +0 +(\d+) ', "tokens", "once");
  assert (! isempty (fed), "the deck's source is in the model's deck");
  middle = wires(wires(:, 1) == str2double (fed{1}), :);
  assert (middle([3 5 8]), [2, -1/6, 1/6], 1e-5);

  ## The file assembly edited through its first segment, the model's 9th:
  ## the deck read again, moved 1 m along y.
  geomod ("SelectSegment", 9, 1);
  orvanswers ({struct("location", [0 1 0])});
  geomod ("Edit");
  geomod ("WriteNECFile", fullfile (pwd (), "moved.nec"));
  wires = wire_cards (fileread ("moved.nec"));
  assert (sortrows (wires(wires(:, 3) == 2, [4 5])), [ones(3, 1), [-0.5; -1/6; 1/6]], 1e-5);
endfunction

## box.sig gridded: three rings of 8 wires, 16 wires up the sides and 4
## across the top, 0.5 m each (the grid worked out by hand); its model saved
## and opened again.
function add_sig_deck (sig_data)
  copyfile (fullfile (sig_data, "box.sig"), "box.sig");
  orvsig ("box.sig");
  geomod ("New");
  orvanswers ({"box.sig"});
  geomod ("AddAssembly", "orvsigfile");
  geomod ("WriteNECFile", fullfile (pwd (), "boxmodel.nec"));
  wires = wire_cards (fileread ("boxmodel.nec"));
  assert (rows (wires), 44);
  assert (sqrt (sum ((wires(:, 3:5) - wires(:, 6:8)) .^ 2, 2)), 0.5 * ones (44, 1), 2e-6);

  ## The structure file opened again from the queue, a wire added since
  ## not saved.
  geomod ("AddSegment", struct ("end1", [5; 0; 0], "end2", [5; 0; 1]));
  orvanswers ({"No", "boxmodel.str"});
  geomod ("Open");
  geomod ("WriteNECFile", fullfile (pwd (), "reopened.nec"));
  assert (rows (wire_cards (fileread ("reopened.nec"))), 44);
endfunction

function delete_file (name)
  if (exist (name, "file"))
    delete (name);
  endif
endfunction
