## frontend_keep_work_session ()
## A user's session in octave-cli with the installation directory's m-files:
## where a bare or relative deck name goes; and calls that fail, which must leave the
## model and the files as they were:
## a rebuild whose assembly answers a wire end that is no number (through
## SetModelFreq and through Edit); the model's deck written over the deck a
## file assembly of the model reads; ModelUndo straight after Open, then
## Save; assembly names whose full names the structure file cannot hold.
## It runs in a scratch folder; the assembly m-file it saves in
## input/assembly is removed again.
function frontend_keep_work_session ()
  warning ("off", "Octave:gnuplot-graphics");
  figure ("visible", "off");
  mfile = fullfile (getenv ("VAZEDIRIZ2"), "matlab", "input", "assembly", "keepworkpair.m");
  unwind_protect
    bare_names ();
    relative_names ();
    make_assembly (mfile);
    failed_rebuild ();
    deck_of_a_file_assembly ();
    undo_after_open ();
    names_too_long ();
  unwind_protect_cleanup
    if (exist (mfile, "file"))
      delete (mfile);
    endif
  end_unwind_protect
endfunction

## A bare file name given to WriteNECFile goes to the model's folder, as the
## README says: Octave's current folder until the model is saved under a
## name with a folder, then that folder, which New keeps; Octave stays in
## its folder.
function bare_names ()
  wire = struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 1e-3);
  geomod ("New");
  geomod ("AddSegment", wire);
  geomod ("WriteNECFile", "bare.nec");
  assert (isfile ("bare.nec") && isfile ("bare.str"));
  mkdir ("models");
  geomod ("WriteNECFile", fullfile (pwd (), "models", "saved.nec"));
  geomod ("New");
  geomod ("AddSegment", wire);
  here = pwd ();
  geomod ("WriteNECFile", "again.nec");
  assert (pwd (), here);
  assert (isfile (fullfile ("models", "again.nec")) && ! isfile ("again.nec"));
endfunction

## A relative name with a folder given to WriteNECFile is taken once from
## the model's folder, as a bare name is: Octave's folder until the model
## has one. Octave stays in its folder, and Save writes the same files from
## any folder. Files that cannot be written end the call. The faults: from
## a/b, 'sub/y.nec' and './sub/z.nec' wrote nothing (the folder was taken
## twice) and the call returned as if done; '../x.nec' wrote two folders
## up, over the deck there; after a bare name, Save wrote into Octave's
## folder.
function relative_names ()
  here = pwd ();
  from = fullfile (here, "a", "b");
  mkdir (fullfile (from, "sub"));
  mkdir (fullfile ("models", "sub"));
  untouched = "CE\nGE\nEN\n";
  write_file ("x.nec", untouched);
  wire = @(x) struct ("end1", [x; 0; 0], "end2", [x; 0; 1], "radius", 1e-3);
  ## {the folder the model was saved in first ("" for none), the name given
  ## from a/b, where the files go}
  cases = {
    "", "sub/y.nec", "a/b/sub/y";
    "", "./sub/z.nec", "a/b/sub/z";
    "", "../x.nec", "a/x";
    fullfile(here, "models"), "sub/w.nec", "models/sub/w";
    fullfile(here, "models"), "t.nec", "models/t";
  };
  unwind_protect
    for k = 1:rows (cases)
      [folder, name, written] = cases(k, :){:};
      ## A model whose files have no folder yet.
      clear geomod;
      cd (from);
      geomod ("AddSegment", wire (0));
      if (! isempty (folder))
        geomod ("WriteNECFile", fullfile (folder, "saved.nec"));
      endif
      geomod ("WriteNECFile", name);
      assert (pwd (), from);
      files = fullfile (here, written);
      assert (isfile ([files ".nec"]) && isfile ([files ".str"]), "case %d: %s", k, name);
      cd (here);
      geomod ("AddSegment", wire (1));
      geomod ("Save");
      assert (rows (wire_cards (fileread ([files ".nec"]))) == 2, "case %d: %s", k, name);
    endfor
    assert (fileread ("x.nec"), untouched);
    cd (from);
    geomod_expect_error ("The model was not written to <", "WriteNECFile", "missing/u.nec");
    assert (pwd (), from);
  unwind_protect_cleanup
    cd (here);
  end_unwind_protect
endfunction

## The assembly keepworkpair: two wires 1 m long, 0.5 m apart along x;
## above 1000 MHz, or while the global breakRebuild is set, the second
## wire ends at NaN. Each call's model frequency is kept in calledAt.
function make_assembly (mfile)
  fid = fopen (mfile, "w");
  fputs (fid, "function asmb = keepworkpair (freq, varargin)\n");
  fputs (fid, "  global breakRebuild calledAt;\n");
  fputs (fid, "  calledAt(end + 1) = freq;\n");
  fputs (fid, "  top = 1;\n");
  fputs (fid, "  if (freq > 1000 || ! isempty (breakRebuild))\n");
  fputs (fid, "    top = NaN;\n");
  fputs (fid, "  end\n");
  fputs (fid, "  wire = @(x, z) struct ('end1', [x; 0; 0], 'end2', [x; 0; z], 'radius', 1e-3);\n");
  fputs (fid, "  asmb = struct ('name', 'keepworkpair', 'segments', {{wire(0, 1), wire(0.5, top)}});\n");
  fputs (fid, "end\n");
  fclose (fid);
  rehash ();
endfunction

## Two assemblies of two wires at 300 MHz; a rebuild at 2000 MHz, and an
## Edit while the assembly breaks, each fail: the model keeps its 4 wires,
## its frequency (the next rebuild is asked at 300 MHz) and its history.
function failed_rebuild ()
  global breakRebuild calledAt;
  geomod ("New");
  geomod ("AddAssembly", "keepworkpair");
  geomod ("AddAssembly", "keepworkpair");
  assert (wire_count ("pair.nec"), 4);
  not_finite = "end2 holds a value that is not a finite number";
  geomod_expect_error (not_finite, "SetModelFreq", 2000);
  assert (wire_count ("pair.nec"), 4);
  breakRebuild = true;
  geomod ("SelectSegment", 1, 1);
  geomod_expect_error (not_finite, "Edit");
  assert (wire_count ("pair.nec"), 4);
  breakRebuild = [];
  calledAt = [];
  geomod ("SelectSegment", 3, 1);
  geomod ("Edit");
  assert (calledAt, 300);
  ## The edit, then the second assembly, undone: the failed calls saved no
  ## state of their own.
  geomod ("ModelUndo");
  geomod ("ModelUndo");
  assert (wire_count ("pair.nec"), 2);
endfunction

## Decks read by file assemblies, a NEC deck by orvofile and the deck that
## orvsig wrote beside a SIG deck by orvsigfile: the model's deck may not
## be written over either, under any spelling of its name, through a hard
## link to it (the fault: the user's deck became the model's) by WriteNECFile
## or SaveAs; the decks and their folder stay as they were. Written
## elsewhere it goes on as before.
function deck_of_a_file_assembly ()
  geomod ("New");
  mkdir ("decks");
  deck = "CM one wire\nCE\nGW 1 3 0 0 -0.5 0 0 0.5 0.002\nGE\nEN\n";
  write_file (fullfile ("decks", "feed.nec"), deck);
  ring = "0 0  1 0  1 1  0 1  0 0\n";
  write_file (fullfile ("decks", "box.sig"), ["XS 1 0.5 0\nCV 1\n" ring "XS 2 0.5 1\nCV 1\n" ring "EN\n"]);
  orvsig (fullfile ("decks", "box.sig"));
  orvanswers ({fullfile("decks", "feed.nec"), fullfile("decks", "box.sig")});
  geomod ("AddAssembly", "orvofile");
  geomod ("AddAssembly", "orvsigfile");
  geomod ("AddSegment", struct ("end1", [1; 0; 0], "end2", [1; 0; 1], "radius", 1e-3));
  assert (link (fullfile ("decks", "feed.nec"), fullfile ("decks", "hard.nec")), 0);
  assert (link (fullfile ("decks", "box.nec"), fullfile ("decks", "grid.nec")), 0);
  files = {".", "..", "box.log", "box.nec", "box.sig", "feed.nec", "grid.nec", "hard.nec"};
  before = cellfun (@(name) fileread (fullfile ("decks", name)), files(3:end), "UniformOutput", false);
  here = pwd ();
  refused = {"WriteNECFile", fullfile(here, "decks", "feed.nec"), "orvofile";
             "WriteNECFile", fullfile(here, "decks", "..", "decks", "feed.nec"), "orvofile";
             "WriteNECFile", fullfile(here, "decks", "box.nec"), "orvsigfile";
             "WriteNECFile", fullfile(here, "decks", "hard.nec"), "orvofile";
             "WriteNECFile", fullfile(here, "decks", "grid.nec"), "orvsigfile";
             "SaveAs", fullfile("decks", "feed.str"), "orvofile"};
  for k = 1:rows (refused)
    if (strcmp (refused{k, 1}, "SaveAs"))
      orvanswers (refused(k, 2));
      geomod_expect_error (["is read by the assembly <" refused{k, 3}], "SaveAs");
    else
      geomod_expect_error (["is read by the assembly <" refused{k, 3}], "WriteNECFile", refused{k, 2});
    endif
    assert (sort ({dir("decks").name}), files);
    after = cellfun (@(name) fileread (fullfile ("decks", name)), files(3:end), "UniformOutput", false);
    assert (isequal (after, before), "case %d changed the decks", k);
  endfor
  ## Saved under another name, Save then writes there again: the deck's
  ## 3 segments, the 40 wires of the open box and the wire.
  geomod ("WriteNECFile", fullfile (here, "decks", "model.nec"));
  geomod ("Save");
  assert (rows (wire_cards (fileread (fullfile ("decks", "model.nec")))), 44);
  after = cellfun (@(name) fileread (fullfile ("decks", name)), files(3:end), "UniformOutput", false);
  assert (isequal (after, before));
endfunction

## A model of 2 wires saved; an unsaved one of 1 wire; the first opened:
## ModelUndo goes no further back than the opened model, and Save writes
## it, not the model before the Open.
function undo_after_open ()
  geomod ("New");
  geomod ("AddSegment", struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 1e-3));
  geomod ("AddSegment", struct ("end1", [1; 0; 0], "end2", [1; 0; 1], "radius", 1e-3));
  geomod ("WriteNECFile", fullfile (pwd (), "opened.nec"));
  geomod ("New");
  geomod ("AddSegment", struct ("end1", [5; 0; 0], "end2", [5; 0; 1], "radius", 1e-3));
  orvanswers ({"No", "opened.str"});
  geomod ("Open");
  geomod ("ModelUndo");
  geomod ("Save");
  assert (rows (wire_cards (fileread ("opened.nec"))), 2);
  orvanswers ({"opened.str"});
  geomod ("Open");
  assert (wire_count ("reopened.nec"), 2);
endfunction

## An assembly name longer than the structure file reads back, alone or as
## the sum of nested names, or a parameter's name longer than its line, is
## refused when given and the model stays as it was; one just within is saved, undone and opened again whole.
function names_too_long ()
  geomod ("New");
  geomod ("AddSegment", struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 1e-3));
  wire = struct ("end1", [2; 0; 0], "end2", [2; 0; 1], "radius", 1e-3);
  nested = @(names) fold_names (names, wire);
  too_long = "more than the 4095 it reads back";
  for names = {{repmat("a", 1, 4096)}, repmat({repmat("b", 1, 1000)}, 1, 5), ...
               repmat({"level"}, 1, 600)}
    geomod_expect_error (too_long, "AddAssembly", nested (names{1}));
    assert (wire_count ("names.nec"), 1);
  endfor
  parameter = struct ("name", repmat ("p", 1, 5000), "value", 1);
  geomod_expect_error ("cannot be read back from the structure file", "AddAssembly",
                struct ("name", "named", "properties", parameter, "segments", {{wire}}));
  assert (wire_count ("names.nec"), 1);
  geomod ("AddAssembly", nested (repmat ({repmat("c", 1, 1300)}, 1, 3)));
  geomod ("AddSegment", struct ("end1", [3; 0; 0], "end2", [3; 0; 1], "radius", 1e-3));
  geomod ("ModelUndo");
  geomod ("Save");
  assert (wire_count ("names.nec"), 2);
  geomod ("ModelUndo");
  geomod ("ModelRedo");
  assert (wire_count ("redone.nec"), 2);
  orvanswers ({"names.str"});
  geomod ("Open");
  assert (wire_count ("reopened.nec"), 2);
endfunction

## An assembly struct of the names, the first outermost, the wire in the
## innermost.
function asmb = fold_names (names, wire)
  asmb = struct ("name", names{end}, "segments", {{wire}});
  for k = numel (names) - 1:-1:1
    asmb = struct ("name", names{k}, "assemblies", {{asmb}});
  endfor
endfunction

## The number of wires of the model's deck written to name (in the scratch
## folder).
function count = wire_count (name)
  geomod ("WriteNECFile", fullfile (pwd (), name));
  count = rows (wire_cards (fileread (name)));
endfunction
