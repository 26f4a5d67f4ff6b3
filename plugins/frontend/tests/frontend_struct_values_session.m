## frontend_struct_values_session ()
## What the model editor takes from the structs a user hands it, in
## octave-cli with the installation directory's m-files: plates whose edges
## cross, fields that hold no number, struct arrays given to AddLoad,
## AddSource and AddNetwork, and the selection of a new cylinder. What
## cannot be taken is refused, named, and leaves the model as it was.
function frontend_struct_values_session ()
  warning ("off", "Octave:gnuplot-graphics");
  figure ("visible", "off");
  orvanswers ();
  crossing_plates ();
  numbers_of_structs ();
  struct_arrays ();
  new_cylinder_moves ();
  [~, given] = orvanswers ();
  assert (! given, "every queued answer was taken");
endfunction

## A plate whose edges cross or touch, wherever it is made: AddPlate (alone
## or in a struct array), an assembly's plates, Edit and Open. The faults:
## AddPlate drew the bow tie over a face of 0.5 as area 1 and the squares
## touching at a corner (area 2) as 3, and wrote decks the engine refuses.
function crossing_plates ()
  plate = @(vertices) struct ("vertices", vertices, "activeEdges", ones (1, rows (vertices)),
                              "transparent", 0, "layer", {{}});
  bowtie = [0 0 0; 1 1 0; 1 0 0; 0 1 0];
  touching = [0 0 0; 1 0 0; 1 1 0; 2 1 0; 2 2 0; 1 2 0; 1 1 0; 0 1 0];
  chevron = [0 0 0; 2 0 0; 2 2 0; 1 0.5 0; 0 2 0];
  ## {how the plate is given, what is refused ("" when it is taken)}
  cases = {
    {"AddPlate", plate(bowtie)}, "AddPlate: plate 1 has edges 1 and 3 that cross or touch";
    {"AddPlate", plate(touching)}, "AddPlate: plate 1 has edges 2 and 6 that cross or touch";
    {"AddPlate", [plate(chevron), plate(bowtie)]}, ...
      "AddPlate: plate 2 has edges 1 and 3 that cross or touch";
    {"AddAssembly", struct("name", "faces", "plates", {{plate(chevron), plate(touching)}})}, ...
      "plate 2 has edges 2 and 6 that cross or touch";
    {"AddPlate", plate(chevron)}, "";
  };
  for k = 1:rows (cases)
    [call, refused] = cases(k, :){:};
    geomod ("New");
    geomod ("AddSegment", struct ("end1", [5; 0; 0], "end2", [5; 0; 1], "radius", 1e-3));
    before = written_deck ();
    if (isempty (refused))
      geomod (call{:});
      assert (numel (cards (written_deck (), "CR")), rows (chevron));
    else
      geomod_expect_error (refused, call{:});
      assert (strcmp (written_deck (), before), "case %d changed the model", k);
    endif
  endfor

  ## The plate editor's bow tie leaves the square as it was.
  geomod ("New");
  geomod ("AddPlate", plate ([0 0 0; 1 0 0; 1 1 0; 0 1 0]));
  before = written_deck ();
  geomod ("UnselectAll");
  geomod ("SelectPlate", 1, 1);
  orvanswers ({plate(bowtie)});
  geomod_expect_error ("Edit: the plate has edges 1 and 3 that cross or touch", "Edit");
  assert (strcmp (written_deck (), before), "the refused edit changed the plate");

  ## A structure file whose square was turned into a bow tie (its edge
  ## records rewritten) opens nothing: the model keeps its wire.
  geomod ("New");
  geomod ("AddPlate", plate ([0 0 0; 2 0 0; 2 3 0; 0 3 0]));
  written_deck ();
  record = fileread ("session.str");
  ## Edges a-b, b-c, c-d become a-c, c-b, b-d of the same corners.
  edges = {"1 0 0 0 2 0 0 \n", "1 2 0 0 2 3 0 \n", "1 2 3 0 0 3 0 \n"};
  crossed = {"1 0 0 0 2 3 0 \n", "1 2 3 0 2 0 0 \n", "1 2 0 0 0 3 0 \n"};
  for e = 1:numel (edges)
    assert (numel (strfind (record, edges{e})) == 1, "edge record %s", edges{e});
    record = strrep (record, edges{e}, crossed{e});
  endfor
  write_file ("crossed.str", record);
  geomod ("New");
  geomod ("AddSegment", struct ("end1", [5; 0; 0], "end2", [5; 0; 1], "radius", 1e-3));
  before = written_deck ();
  orvanswers ({fullfile(pwd (), "crossed.str")});
  shown = evalc ('geomod ("Open")');
  assert (! isempty (strfind (shown, "Plate 1 of")), shown);
  assert (! isempty (strfind (shown, "has edges 1 and 3 that cross or touch")), shown);
  assert (strcmp (written_deck (), before), "the model changed at the refused Open");
endfunction

## Every numeric field of a source, load, network, line, conductivity or
## ground struct takes one finite number (a whole one where it names a
## segment or a count); NaN, Inf, text, [1 2], a complex value where a real
## one is needed and 2.5 for a whole number end the call naming the struct
## and the field, the model as it was. The faults: NaN and Inf reached the
## deck as NAN and INF, text became 0 V, [1 2] 1 V, a port of 2.5 the
## segment 2.
function numbers_of_structs ()
  rlc = struct ("type", "SeriesRLC", "resistance", 50, "inductance", 1e-6, "capacitance", 1e-12);
  line = struct ("type", "TL", "port1Seg", 1, "port2Seg", 2, "zo", 300, "len", 0.25,
                 "crossed", 0, "admit1", 0, "admit2", 0.01i);
  ground = struct ("type", 1, "conductivity", 0.01, "permittivity", 13, "interpolate", 1,
                   "secondaryGnd", struct ("used", 1, "shape", 0, "joinDist", 10, "depth", 0,
                                           "conductivity", 0.04, "permittivity", 4),
                   "groundScreen", struct ("used", 1, "noOfWires", 8, "screenRadius", 2,
                                           "wireRadius", 0.005));
  ## {command, struct, path of the field, the struct named, what the field
  ## holds: "real", "complex" or "whole"}
  fields = {
    "AddSource", struct("type", "AFVS", "voltage", 1), {"voltage"}, "AFVS source", "complex";
    "AddSource", struct("type", "CSDVS", "voltage", 1), {"voltage"}, "CSDVS source", "complex";
    "AddLoad", rlc, {"resistance"}, "SeriesRLC load", "real";
    "AddLoad", setfield(rlc, "type", "ParallelRLC"), {"inductance"}, "ParallelRLC load", "real";
    "AddLoad", rlc, {"capacitance"}, "SeriesRLC load", "real";
    "AddLoad", struct("type", "Impedance", "impedance", 50), {"impedance"}, "Impedance load", ...
      "complex";
    "AddLoad", struct("type", "DielectricSheath", "conductivity", 1e-3, ...
                      "relativePermittivity", 3, "thickness", 1e-4), {"thickness"}, ...
      "DielectricSheath load", "real";
    "AddNetwork", line, {"zo"}, "transmission line", "real";
    "AddNetwork", line, {"len"}, "transmission line", "real";
    "AddNetwork", line, {"crossed"}, "transmission line", "real";
    "AddNetwork", line, {"admit2"}, "transmission line", "complex";
    "AddNetwork", struct("type", "TPNW", "y11", 1, "y12", 2, "y22", 3), {"y12"}, ...
      "two-port network", "complex";
    "SetWireConductivity", struct("conductivity", 5.8e7), {"conductivity"}, ...
      "wire conductivity", "real";
    "AddGround", ground, {"type"}, "ground", "whole";
    "AddGround", ground, {"permittivity"}, "ground", "real";
    "AddGround", ground, {"interpolate"}, "ground", "whole";
    "AddGround", ground, {"secondaryGnd", "depth"}, "ground's secondaryGnd", "real";
    "AddGround", ground, {"groundScreen", "noOfWires"}, "ground's groundScreen", "whole";
    "AddAssembly", struct("name", "fed", "segments", {{wire(0), wire(1)}}, ...
                          "translines", rmfield(line, "type")), ...
      {"translines", "port1Seg"}, "transmission line", "whole";
  };
  ## {what the field holds, the values refused}
  refused = {"complex", {NaN, Inf, -Inf, NaN + 1i, "1", [1 2], []};
             "real", {NaN, Inf, "1", [1 2], [], 1 + 2i, 1e39};
             "whole", {NaN, Inf, "1", [1 2], 2.5, 1i}};
  geomod ("New");
  geomod ("AddSegment", wire (0));
  geomod ("AddSegment", wire (1));
  geomod ("SelectSegment", 1, 1);
  geomod ("SelectSegment", 2, 0);
  before = written_deck ();
  for f = 1:rows (fields)
    [command, given, path, named, kind] = fields(f, :){:};
    expected = sprintf ("The %s struct's field '%s' must hold", named, path{end});
    values = refused{strcmp (refused(:, 1), kind), 2};
    for v = 1:numel (values)
      bad = setfield (given, path{:}, values{v});
      arguments = {command, bad};
      if (strcmp (command, "AddNetwork"))
        arguments{end + 1} = 0;
      endif
      geomod_expect_error (expected, arguments{:});
      assert (strcmp (written_deck (), before), "%s %s = %s changed the model", command,
              strjoin (path, "."), disp (values{v}));
    endfor
    ## The same struct with its own value is taken.
    geomod (arguments{1}, given, arguments{3:end});
    assert (! strcmp (written_deck (), before), "%s with %s was not taken", command,
            strjoin (path, "."));
    ## A ground struct saves no undo state: RemoveGround takes it away.
    if (strcmp (command, "AddGround"))
      geomod ("RemoveGround");
    else
      geomod ("ModelUndo");
    endif
    geomod ("SelectSegment", 1, 1);
    geomod ("SelectSegment", 2, 0);
    assert (strcmp (written_deck (), before), "the model after %s and its undo", command);
  endfor
endfunction

## AddLoad, AddSource and AddNetwork given a struct array take every
## struct, as an assembly's lists are taken, or refuse the call naming the
## entry with the model as it was. The fault: the first struct alone was
## taken and the rest dropped without a word, an unknown type too.
function struct_arrays ()
  rlc = @(r) struct ("type", "SeriesRLC", "resistance", r, "inductance", 0, "capacitance", 0);
  afvs = @(v) struct ("type", "AFVS", "voltage", v);
  tl = @(zo) struct ("type", "TL", "zo", zo, "len", 0.25, "crossed", 0, "admit1", 0,
                     "admit2", 0);
  ## {command and its arguments, the cards of that kind after it, their
  ## first numbers in the deck's order} on two selected wires
  taken = {
    {"AddLoad", [rlc(50), rlc(75)]}, "LD", [0 1 1 2 50; 0 1 1 2 75];
    {"AddSource", [afvs(1), afvs(2)]}, "EX", [0 1 1 0 1; 0 1 1 0 2; 0 2 1 0 1; 0 2 1 0 2];
    {"AddNetwork", [tl(300), tl(450)], 0}, "TL", [1 1 2 1 300; 1 1 2 1 450];
  };
  for k = 1:rows (taken)
    [call, label, expected] = taken(k, :){:};
    two_wires ();
    geomod (call{:});
    numbers = cellfun (@(card) sscanf (card(3:end), "%f")'(1:5), cards (written_deck (), label),
                       "UniformOutput", false);
    assert (cell2mat (numbers'), expected, 1e-6);
  endfor
  ## {command and its arguments, the error}
  wrong = {
    {"AddLoad", [rlc(50), setfield(rlc(75), "type", "Coil")]}, ...
      "AddLoad: load 2: The load struct's field 'type' holds 'Coil'";
    {"AddLoad", [rlc(50), rlc(NaN)]}, ...
      "AddLoad: load 2: The SeriesRLC load struct's field 'resistance' must hold";
    {"AddSource", [afvs(1), afvs("1")]}, ...
      "AddSource: source 2: The AFVS source struct's field 'voltage' must hold";
    {"AddNetwork", [tl(300), setfield(tl(450), "type", "Line")], 0}, ...
      "AddNetwork: network 2: The network struct's field 'type' holds 'Line'";
    {"AddNetwork", [tl(300), tl(Inf)], 0}, ...
      "AddNetwork: network 2: The transmission line struct's field 'zo' must hold";
  };
  for k = 1:rows (wrong)
    [call, message] = wrong(k, :){:};
    two_wires ();
    before = written_deck ();
    geomod_expect_error (message, call{:});
    assert (strcmp (written_deck (), before), "case %d changed the model", k);
  endfor
endfunction

## A new cylinder joins the selection, as a new wire or plate does: the
## Translate and Reflect straight after move and copy it. The fault: they
## left it out, printed "Nothing selected to move ?" and returned normally.
function new_cylinder_moves ()
  tube = struct ("location", [0.5 0.5 0], "orientation", [0 0 0], "length", 0.4,
                 "xRadius", 0.1, "yRadius", 0.1, "top", struct ("active", 1, "elevation", 0),
                 "bottom", struct ("active", 1, "elevation", 0));
  geomod ("New");
  geomod ("AddSegment", wire (5));
  geomod ("UnselectAll");
  geomod ("AddCylinder", tube);
  shown = evalc ('geomod ("Translate", 0, 0, 1)');
  assert (isempty (strfind (shown, "Nothing selected")), shown);
  centres = @() cell2mat (cellfun (@(card) sscanf (card(3:end), "%f")'(3:5),
                                   cards (written_deck (), "CY"), "UniformOutput", false)');
  assert (centres (), [0.5 0.5 1], 1e-6);
  shown = evalc ('geomod ("Reflect", 1, 0, 0)');
  assert (isempty (strfind (shown, "Nothing selected")), shown);
  assert (numel (cards (written_deck (), "CY")), 2);
  ## The wire, not selected, stayed where it was.
  gw = sscanf (cards (written_deck (), "GW"){1}(3:end), "%f")';
  assert (gw(3:8), [5 0 0 5 0 1], 1e-6);
endfunction

## A new model of two wires along z at x = 0 and 1, both selected in that
## order.
function two_wires ()
  geomod ("New");
  geomod ("AddSegment", wire (0));
  geomod ("AddSegment", wire (1));
  geomod ("SelectSegment", 1, 1);
  geomod ("SelectSegment", 2, 0);
endfunction

## A wire of one segment from (x, 0, 0) to (x, 0, 1).
function w = wire (x)
  w = struct ("end1", [x; 0; 0], "end2", [x; 0; 1], "radius", 1e-3);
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
