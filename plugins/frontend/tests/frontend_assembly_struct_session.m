## frontend_assembly_struct_session ()
## What the model editor builds from what a user hands it, in octave-cli
## with the installation directory's m-files: the struct an assembly's
## Segment routine answers (with a segment's source and loads and the
## assembly's transmission lines), a plate given to AddPlate, the numbers of
## a NEC deck read through orvofile, SelectAssembly then Edit, a
## cylinder mirrored by Reflect, saved and opened again, and an assembly
## mirrored by Reflect, rebuilt, saved and opened again. What
## cannot be built as asked is refused, named, and leaves the model as it
## was.
function frontend_assembly_struct_session ()
  warning ("off", "Octave:gnuplot-graphics");
  figure ("visible", "off");
  orvanswers ();
  assembly_structs ();
  sources_loads_lines ();
  failed_plate ();
  deck_numbers ();
  select_and_edit ();
  mirrored_cylinder ();
  mirrored_assembly ();
  [~, given] = orvanswers ();
  assert (! given, "every queued answer was taken");
endfunction

## Each element of a struct array is read, and an element that is no struct
## or lacks a field of its geometry is refused by its number. The faults:
## a struct array of 3 wires gave 1; a cell array of numbers gave made-up
## wires from (0,0,0) to (0,0,0.1); a wire without end2 ended there.
function assembly_structs ()
  wire = @(z) struct ("end1", [0; 0; z], "end2", [0; 0; z + 0.5], "radius", 1e-3);
  three = [wire(0), wire(1), wire(2)];
  plate = struct ("vertices", [0 0 0; 1 0 0; 0 1 0], "activeEdges", [1 1 1],
                  "transparent", 0, "layer", {{}});
  tube = struct ("location", [0 0 5], "orientation", [0 0 0], "length", 2, "xRadius", 1,
                 "yRadius", 1, "top", struct ("active", 1, "elevation", 0),
                 "bottom", struct ("active", 1, "elevation", 0));
  ## {the struct's element fields, what is refused ("" for none), wires, plates, cylinders}
  cases = {
    {"segments", three}, "", 3, 0, 0;
    {"segments", {three(1), three(2:3)}}, "", 3, 0, 0;
    {"segments", {[1;1;0], [1;1;1], 2e-3}}, "segment 1 is not a struct", 0, 0, 0;
    {"segments", {wire(0), rmfield(wire(1), "end2")}}, "segment 2 has no field end2", 0, 0, 0;
    {"segments", rmfield(three, "radius")}, "segment 1 has no field radius", 0, 0, 0;
    {"segments", three, "plates", [plate, plate]}, "", 3, 2, 0;
    {"plates", rmfield(plate, "vertices")}, "plate 1 has no field vertices", 0, 0, 0;
    {"plates", {plate, setfield(plate, "vertices", [0 0 0; 1 0 0])}}, ...
      "plate 2 has fewer than 3 corners", 0, 0, 0;
    {"cylinders", {tube, "tube"}}, "cylinder 2 is not a struct", 0, 0, 0;
    {"cylinders", rmfield(tube, "xRadius")}, "cylinder 1 has no field xRadius", 0, 0, 0;
    {"assemblies", [struct("name", "a", "segments", three(1)), ...
                    struct("name", "b", "segments", three(2:3))]}, "", 3, 0, 0;
    {"segments", three(1), "assemblies", {struct("name", "inner", "segments", 5)}}, ...
      "Assembly inner: segment 1 is not a struct", 0, 0, 0;
  };
  for k = 1:rows (cases)
    [fields, refused, wires, plates, cylinders] = cases(k, :){:};
    geomod ("New");
    asmb = struct ("name", "parts");
    for f = 1:2:numel (fields)
      asmb.(fields{f}) = fields{f + 1};
    endfor
    if (isempty (refused))
      geomod ("AddAssembly", asmb);
    else
      try
        geomod ("AddAssembly", asmb);
        error ("case %d was taken", k);
      catch failure
        assert (! isempty (strfind (failure.message, refused)), failure.message);
      end_try_catch
    endif
    deck = written_deck ();
    counts = cellfun (@(label) numel (cards (deck, label)), {"GW", "PL", "CY"});
    assert (isequal (counts, [wires, plates, cylinders]), "case %d: %s", k, mat2str (counts));
  endfor
  ## The three wires where the struct array put them.
  geomod ("New");
  geomod ("AddAssembly", struct ("name", "parts", "segments", three));
  wires = cell2mat (cellfun (@(card) sscanf (card(3:end), "%f")', cards (written_deck (), "GW"),
                             "UniformOutput", false)');
  assert (sortrows (wires(:, 3:9)), [zeros(3, 2), [0; 1; 2], zeros(3, 2), [0.5; 1.5; 2.5], ...
                                     1e-3 * ones(3, 1)], 1e-9);
endfunction

## A segment's excitation and loads and an assembly's translines, with the
## fields the README gives them, reach the deck's EX, LD and TL cards on the
## segments they name, each list given as a cell array or as a struct. A
## load, source or line struct without one of its fields, a source or load
## of no known type and a line to a segment the assembly does not hold are
## refused naming the field and the struct, and add nothing. The faults:
## "Trying to extract float from nonexistant field" named no struct, and its
## complex twin no field either; a list given as a struct, a source or load
## of no known type and such a line were dropped, and the call returned as
## if all was taken. AddNetwork likewise refuses a network struct of no
## known type: it returned as if done, after a console line.
function sources_loads_lines ()
  wire = @(x) struct ("end1", [x; 0; 0], "end2", [x; 0; 1], "radius", 1e-3);
  source = struct ("type", "AFVS", "voltage", 1);
  rlc = struct ("type", "SeriesRLC", "resistance", 50, "inductance", 1e-6, "capacitance", 0);
  line = struct ("port1Seg", 1, "port2Seg", 2, "zo", 300, "len", 0.25, "crossed", 0,
                 "admit1", 0, "admit2", 0.01i);
  for listed = {@(s) {s}, @(s) s}
    fed = wire (0);
    fed.excitation = listed{1} (source);
    loaded = wire (0.5);
    loaded.loads = listed{1} (rlc);
    geomod ("New");
    geomod ("AddAssembly", struct ("name", "fedpair", "segments", {{fed, loaded}},
                                   "translines", {listed{1}(line)}));
    deck = written_deck ();
    numbers = @(label) cellfun (@(card) sscanf (card(3:end), "%f")', cards (deck, label),
                                "UniformOutput", false);
    wires = cell2mat (numbers ("GW")');
    tags = [wires(wires(:, 3) == 0, 1), wires(wires(:, 3) == 0.5, 1)];
    ## Six printed decimals, or two in the exponent form of 1e-6.
    assert (cell2mat (numbers ("EX")), [0 tags(1) 1 0 1 0], 1e-6);
    assert (cell2mat (numbers ("LD")), [0 tags(2) 1 2 50 1e-6 0], 1e-6);
    assert (cell2mat (numbers ("TL")), [tags(1) 1 tags(2) 1 300 0.25 0 0 0 0.01], 1e-6);
  endfor

  ## An assembly of two wires, the first fed by sources and loaded by
  ## loads, joined by line.
  pair = @(sources, loads, line) struct ("name", "pair", "segments",
                                         {{setfield(setfield(wire(2), "excitation", sources),
                                                    "loads", loads), wire(3)}},
                                         "translines", {{line}});
  kinds = "AFVS, CSDVS or CurrentSource";
  wrong = {"AddLoad", struct("type", "SeriesRLC", "resistance", 50, "capacitance", 0), ...
             "(the SeriesRLC load struct needs the field 'inductance')";
           "AddLoad", struct("type", "Impedance"), ...
             "(the Impedance load struct needs the field 'impedance')";
           "AddLoad", rmfield(rlc, "type"), "The load struct needs the field 'type': SeriesRLC";
           "AddSource", struct("type", "AFVS"), "(the AFVS source struct needs the field 'voltage')";
           "AddSource", struct("voltage", 1), ["The source struct needs the field 'type': " kinds];
           "AddAssembly", pair({source}, {}, rmfield(line, "admit2")), ...
             "(the transmission line struct needs the field 'admit2')";
           "AddAssembly", pair({struct("voltage", 1)}, {}, line), ...
             ["The source struct needs the field 'type': " kinds];
           "AddAssembly", pair({struct("type", "Volt", "voltage", 1)}, {}, line), ...
             ["The source struct's field 'type' holds 'Volt', which is none of " kinds];
           "AddAssembly", pair({}, {setfield(rlc, "type", "Coil")}, line), ...
             "The load struct's field 'type' holds 'Coil', which is none of SeriesRLC";
           "AddAssembly", pair({source}, {}, setfield(line, "port2Seg", 9)), ...
             ["Add transmission line could not find port 2 segment: the transmission line " ...
              "struct's field 'port2Seg' holds 9, but the assembly <pair> holds 2 segments"];
           "AddNetwork", line, "The network struct needs the field 'type': TL or TPNW";
           "AddNetwork", setfield(line, "type", "Line"), ...
             "The network struct's field 'type' holds 'Line', which is none of TL or TPNW"};
  ## Two wires, as a network needs.
  geomod ("UnselectAll");
  geomod ("SelectSegment", 1, 1);
  geomod ("SelectSegment", 2, 0);
  for k = 1:rows (wrong)
    try
      geomod (wrong{k, 1}, wrong{k, 2});
      error ("case %d was taken", k);
    catch failure
      assert (! isempty (strfind (failure.message, wrong{k, 3})), failure.message);
    end_try_catch
    assert (strcmp (written_deck (), deck), "case %d changed the model", k);
  endfor
endfunction

## A plate whose vertices are not n x 3 never joins the model: no plate of
## no corners in the deck, and the undo history as it was. The fault was
## Octave's drawing error after the plate had joined, PL 1 0 0 0 in the
## deck, and a ModelUndo that did not remove it.
function failed_plate ()
  geomod ("New");
  geomod ("AddSegment", struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 1e-3));
  for vertices = {[0 0; 1 0; 0 1], [0 0 0; 1 0 0]}
    try
      geomod ("AddPlate", struct ("vertices", vertices{1}));
      error ("the plate of vertices %s was taken", mat2str (vertices{1}));
    catch failure
      assert (! isempty (strfind (failure.message, "AddPlate: plate 1 has fewer than 3 corners")),
              failure.message);
    end_try_catch
  endfor
  deck = written_deck ();
  assert (numel (cards (deck, "GW")), 1);
  assert (isempty (cards (deck, "PL")));
  ## The next undo takes the wire away: no state of the failed plates.
  geomod ("ModelUndo");
  assert (isempty (cards (written_deck (), "GW")));
  edited_plate ();
endfunction

## The plate editor's answer of vertices not n x 3 leaves the plate as it
## was. The fault: the plate was emptied first, and the deck then held a
## plate of no corners.
function edited_plate ()
  geomod ("New");
  square = [0 0 0; 1 0 0; 1 1 0; 0 1 0];
  geomod ("AddPlate", struct ("vertices", square));
  before = cards (written_deck (), "PL");
  geomod ("UnselectAll");
  geomod ("SelectPlate", 1, 1);
  orvanswers ({struct("vertices", [0 0 0; 1 0 0])});
  try
    geomod ("Edit");
    error ("the plate editor's two corners were taken");
  catch failure
    assert (! isempty (strfind (failure.message, "the plate has fewer than 3 corners")),
            failure.message);
  end_try_catch
  assert (cards (written_deck (), "PL"), before);
endfunction

## NEC decks read through orvofile as the engine reads them: a field is a
## number of its kind as a whole. The engine refuses both decks; the model
## editor refuses the card, naming the field, and reads the rest. The
## faults: 5.0 in the count of segments shifted every later field by one
## (a wire from (0,0,0) to (-0.25,0,0) of radius 0.25), and 0.3S as a
## radius built a wire of radius 0.3 and dropped the rest of the deck.
function deck_numbers ()
  ## {the deck's cards after CE, what is told, the GW card written}
  cases = {
    "GW 1 5.0 0 0 -0.25 0 0 0.25 0.001\nGW 2 1 1 0 -0.25 1 0 0.25 0.001\n", ...
      "Integer 5.0 (I2) is not an integer: non-integer character '.' in field 2 on the GW card", ...
      [1, 1, 0, -0.25, 1, 0, 0.25, 0.001];
    "GW 1 1 0 0 -0.25 0 0 0.25 0.3S\nGW 2 1 1 0 -0.25 1 0 0.25 0.001\n", ...
      "Real 0.3S (R7) is not a number: non-numerical character 'S' in field 9 on the GW card", ...
      [1, 1, 0, -0.25, 1, 0, 0.25, 0.001];
  };
  for k = 1:rows (cases)
    [geometry, told, expected] = cases(k, :){:};
    write_file ("numbers.nec", ["CE\n" geometry "GE\nEX 0 2 1 0 1 0\nEN\n"]);
    geomod ("New");
    orvanswers ({"numbers.nec"});
    shown = evalc ('geomod ("AddAssembly", "orvofile")');
    assert (! isempty (strfind (shown, told)), shown);
    deck = written_deck ();
    wires = cards (deck, "GW");
    assert (numel (wires) == 1, "case %d: %d wires", k, numel (wires));
    ## Written with the model's own tag: segment count, ends and radius.
    assert (sscanf (wires{1}(3:end), "%f")'(2:end), expected, 1e-9);
    assert (numel (cards (deck, "EX")) == 1, "the source after the refused card");
  endfor
endfunction

## SelectAssembly then Edit edits the assembly: the file assembly's
## parameters from the queue, the deck read again 1 m along y. The fault
## was an Edit that did nothing and left the queued answer for the next
## question.
function select_and_edit ()
  write_file ("feed.nec", "CE\nGW 1 3 2 0 -0.5 2 0 0.5 0.002\nGE\nEN\n");
  geomod ("New");
  geomod ("AddSegment", struct ("end1", [5; 0; 0], "end2", [5; 0; 1], "radius", 1e-3));
  orvanswers ({"feed.nec"});
  geomod ("AddAssembly", "orvofile");
  geomod ("SelectAssembly", 1, 1);
  orvanswers ({struct("location", [0 1 0])});
  geomod ("Edit");
  [~, given] = orvanswers ();
  assert (! given, "Edit took the queued parameters");
  wires = cell2mat (cellfun (@(card) sscanf (card(3:end), "%f")', cards (written_deck (), "GW"),
                             "UniformOutput", false)');
  assert (sortrows (wires(:, [3 4])), [2 1; 2 1; 2 1; 5 0], 1e-9);
endfunction

## The cylinder alone of a model with a wire, mirrored with a copy in each
## plane: the deck (as the engine reads CY and MC: the centre turned by the
## MC angles), the drawing and the model opened from its file hold the copy
## at the mirror image, its axis and the first semi-axis of its ellipse
## mirrored too. The faults: the copy's CY card held the original's centre
## and its MC card no move; the model opened came back mirrored in y,
## whatever the plane.
function mirrored_cylinder ()
  centre = [0.6 0.7 0.8];
  turn = [30 20 50];
  tube = struct ("location", centre, "orientation", turn, "length", 0.3, "xRadius", 0.1,
                 "yRadius", 0.05, "top", struct ("active", 1, "elevation", 10),
                 "bottom", struct ("active", 1, "elevation", -15));
  frame = turned (turn);
  for plane = 1:3
    mirror = eye (3);
    mirror(plane, plane) = -1;
    ## {centre, local x axis, local z axis} of the original and its copy
    expected = {centre', frame(:, 1), frame(:, 3); mirror * centre', mirror * frame(:, 1), ...
                mirror * frame(:, 3)};
    geomod ("New");
    geomod ("AddSegment", struct ("end1", [0; 0; -0.25], "end2", [0; 0; 0.25], "radius", 1e-3));
    geomod ("AddCylinder", tube);
    geomod ("UnselectAll");
    geomod ("SelectCylinder", 1, 1);
    geomod ("Reflect", double (plane == 1), double (plane == 2), double (plane == 3));
    ## The centroid of a patch's facet corners is the cylinder's centre.
    drawn = cell2mat (arrayfun (@(p) mean (get (p, "vertices")), findall (0, "type", "patch"),
                                "UniformOutput", false));
    assert (rows (drawn) == 2, "plane %d: %d cylinders drawn", plane, rows (drawn));
    for k = 1:2
      assert (min (vecnorm (drawn - expected{k, 1}', 2, 2)) < 1e-9, "plane %d: %s not drawn",
              plane, mat2str (expected{k, 1}'));
    endfor
    expect_engine_cylinders (written_deck (), expected, plane);
    orvanswers ({fullfile(pwd (), "session.str")});
    geomod ("Open");
    expect_engine_cylinders (written_deck (), expected, plane);
  endfor
endfunction

## An assembly whose m-file places a wire, a plate and a cylinder, off
## every axis, at its location turned by its orientation, mirrored with
## copies in the three planes: the deck holds the eight images after the
## Reflect, after every copy is rebuilt at a new model frequency, after one
## copy's Edit, in the model opened from its file and after a rebuild of
## that. The fault: a rebuilt copy was not the mirror image, since no
## orientation angles can turn the geometry into it (after a mirror in x
## alone the rebuilt copy stood turned by 180 degrees about z instead).
function mirrored_assembly ()
  ## The parts in the assembly's own frame: a wire's ends, a plate's
  ## corners and a cylinder's centre, one point a row.
  parts = struct ("wire", [0.1 0.2 0; 0.1 0.25 0.4], "corners", [0.2 0 0; 0.5 0 0; 0.2 0.3 0.1],
                  "centre", [0 -0.3 0.2]);
  [location, orientation] = deal ([0.6 0.7 0.8], [10 20 30]);
  mfile = fullfile (getenv ("VAZEDIRIZ2"), "matlab", "input", "assembly", "mirroredparts.m");
  write_file (mfile, sprintf (strjoin ({
    "function asmb = mirroredparts (modelFreq, obj, editParms)"
    "  if (nargin < 2)"
    "    obj = struct ('location', %s, 'orientation', %s);"
    "  end"
    "  a = obj.orientation;"
    "  r = [cosd(a(3)) -sind(a(3)) 0; sind(a(3)) cosd(a(3)) 0; 0 0 1] * ..."
    "      [cosd(a(2)) 0 sind(a(2)); 0 1 0; -sind(a(2)) 0 cosd(a(2))] * ..."
    "      [1 0 0; 0 cosd(a(1)) -sind(a(1)); 0 sind(a(1)) cosd(a(1))];"
    "  place = @(p) (r * p' + obj.location(:))';"
    "  wire = place (%s);"
    "  asmb.name = 'mirroredparts';"
    "  asmb.properties = struct ('name', {'location', 'orientation'}, ..."
    "                            'value', {obj.location, obj.orientation});"
    "  asmb.segments = struct ('end1', wire(1, :)', 'end2', wire(2, :)', 'radius', 1e-3);"
    "  asmb.plates = struct ('vertices', place (%s), 'activeEdges', [1 1 1], 'transparent', 0, ..."
    "                        'layer', {{}});"
    "  asmb.cylinders = struct ('location', place (%s), 'orientation', a, 'length', 0.2, ..."
    "                           'xRadius', 0.05, 'yRadius', 0.03, ..."
    "                           'top', struct ('active', 1, 'elevation', 10), ..."
    "                           'bottom', struct ('active', 1, 'elevation', -15));"
    "end\n"}, "\n"), mat2str (location), mat2str (orientation), mat2str (parts.wire),
    mat2str (parts.corners), mat2str (parts.centre)));
  ## By hand: each part turned and placed, then mirrored by each of the
  ## eight sign changes; a cylinder as its centre and its local x and z axes.
  frame = turned (orientation);
  placed = @(p) (frame * p' + location')';
  [wires, corners, cylinders] = deal ([]);
  for signs = (dec2bin (0:7) - "0")'
    mirror = diag (1 - 2 * signs);
    wires(end + 1, :) = reshape ((placed (parts.wire) * mirror)', 1, []);
    corners = [corners; placed(parts.corners) * mirror];
    cylinders(end + 1, :) = [placed(parts.centre) * mirror, (mirror * frame(:, [1 3]))(:)'];
  endfor
  ## The wire of the model outside the assembly, which stays as it is.
  wires(end + 1, :) = [5 5 5 5 5 6];
  unwind_protect
    geomod ("New");
    geomod ("AddSegment", struct ("end1", [5; 5; 5], "end2", [5; 5; 6], "radius", 1e-3));
    geomod ("UnselectAll");
    geomod ("AddAssembly", "mirroredparts");
    geomod ("UnselectAll");
    geomod ("SelectAssembly", 1, 1);
    geomod ("Reflect", 1, 1, 1);
    expect_parts (wires, corners, cylinders, "Reflect");
    geomod ("SetModelFreq", 200);
    expect_parts (wires, corners, cylinders, "SetModelFreq");
    geomod ("SelectAssembly", 2, 1);
    geomod ("Edit");
    expect_parts (wires, corners, cylinders, "Edit");
    orvanswers ({fullfile(pwd (), "session.str")});
    geomod ("Open");
    expect_parts (wires, corners, cylinders, "Open");
    geomod ("SetModelFreq", 300);
    expect_parts (wires, corners, cylinders, "SetModelFreq after Open");
  unwind_protect_cleanup
    delete (mfile);
  end_unwind_protect
endfunction

## The model's deck holds exactly the wires (ends, a row each), the plate
## corners and the cylinders (centre, local x and z axes) expected, in any
## order: each CY card's centre and axes as the engine reads them, turned
## by the angles of the MC card after it.
function expect_parts (wires, corners, cylinders, step)
  deck = written_deck ();
  numbers = @(label) cell2mat (cellfun (@(card) sscanf (card(3:end), "%f")', cards (deck, label)',
                                        "UniformOutput", false));
  [placed, moved] = deal (numbers ("CY"), numbers ("MC"));
  engine = zeros (0, 9);
  for k = 1:rows (placed)
    r = turned (moved(k, 3:5));
    engine(k, :) = [(r * placed(k, 3:5)')', r(:, 1)', r(:, 3)'];
  endfor
  gw = numbers ("GW");
  cr = numbers ("CR");
  expect_rows (gw(:, 3:8), wires, [step ": wires"]);
  expect_rows (cr(:, 3:5), corners, [step ": plate corners"]);
  expect_rows (engine, cylinders, [step ": cylinders"]);
endfunction

## The rows of found are those of expected, in any order: as many, and
## each within 1e-5 of one of the other (six printed decimals of metres and
## degrees).
function expect_rows (found, expected, what)
  assert (rows (found) == rows (expected), "%s: %d rows, not %d", what, rows (found),
          rows (expected));
  ## {rows, the rows to find them in, what a row not found is}
  checks = {found, expected, "not expected"; expected, found, "missing"};
  for c = 1:rows (checks)
    [some, others, fault] = checks(c, :){:};
    for k = 1:rows (some)
      assert (min (max (abs (others - some(k, :)), [], 2)) < 1e-5, "%s: %s %s", what,
              mat2str (some(k, :), 6), fault);
    endfor
  endfor
endfunction

## The rotation that the angles (degrees) about x, y and z make, turning
## about x first: the engine's meaning of MC's angles and of a cylinder
## struct's orientation.
function r = turned (angles)
  [cx, cy, cz] = deal (cosd (angles(1)), cosd (angles(2)), cosd (angles(3)));
  [sx, sy, sz] = deal (sind (angles(1)), sind (angles(2)), sind (angles(3)));
  r = [cz -sz 0; sz cz 0; 0 0 1] * [cy 0 sy; 0 1 0; -sy 0 cy] * [1 0 0; 0 cx -sx; 0 sx cx];
endfunction

## Each CY card's centre turned by the angles of the MC card after it, and
## that turn's x and z axes, against expected (one row per cylinder).
function expect_engine_cylinders (deck, expected, plane)
  numbers = @(label) cellfun (@(card) sscanf (card(3:end), "%f")', cards (deck, label),
                              "UniformOutput", false);
  [placed, moved] = deal (numbers ("CY"), numbers ("MC"));
  assert (numel (placed) == 2 && numel (moved) == 2, "plane %d: %s", plane, deck);
  for k = 1:2
    r = turned (moved{k}(3:5));
    ## Six printed decimals of metres and degrees.
    assert ({r * placed{k}(3:5)', r(:, 1), r(:, 3)}, expected(k, :), 1e-5);
  endfor
endfunction

## The model's deck, written beside the session.
function deck = written_deck ()
  geomod ("WriteNECFile", fullfile (pwd (), "session.nec"));
  deck = fileread ("session.nec");
endfunction

## The cards of deck whose label is label, one text each.
function found = cards (deck, label)
  found = regexp (deck, ['(?<=\n)' label '[^\n]*'], "match");
endfunction
