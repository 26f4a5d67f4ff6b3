## network_exit_session (way)
## A model holding a transmission line and a two-port network, left for
## Octave's exit to clean up: the networks come in one way, named by way:
##   "AddNetwork"  two wires, both selected, a TL and then a TPNW struct
##   "TL", "NT"    a NEC deck with that card, read through orvofile
##   "assembly"    an assembly struct with translines and twoport
## The test runs each way in an octave-cli of its own and checks its exit
## status: the networks' drawings go with the model at exit.
function network_exit_session (way)
  warning ("off", "Octave:gnuplot-graphics");
  figure ("visible", "off");
  wire = @(x) struct ("end1", [x; 0; -0.25], "end2", [x; 0; 0.25], "radius", 1e-3);
  line = struct ("type", "TL", "port1Seg", 1, "port2Seg", 2, "zo", 50, "len", 1,
                 "crossed", 0, "admit1", 0, "admit2", 0);
  twoport = struct ("type", "TPNW", "port1Seg", 1, "port2Seg", 2, "y11", 1 + 1i,
                    "y12", 0.5i, "y22", 1 - 1i);
  expected = {"TL", "NT"};
  switch (way)
    case "AddNetwork"
      geomod ("AddSegment", wire (0));
      geomod ("AddSegment", wire (1));
      geomod ("SelectSegment", 1, 1);
      geomod ("SelectSegment", 2, 0);
      geomod ("AddNetwork", line, 0);
      geomod ("AddNetwork", twoport, 0);
    case {"TL", "NT"}
      cards = struct ("TL", "TL 1 1 2 1 50 1 0 0 0 0", "NT", "NT 1 1 2 1 1 1 0 0.5 1 -1");
      deck = [tempname() ".nec"];
      fid = fopen (deck, "w");
      fprintf (fid, "CE\nGW 1 1 0 0 -0.25 0 0 0.25 0.001\nGW 2 1 1 0 -0.25 1 0 0.25 0.001\n");
      fprintf (fid, "GE\n%s\nEN\n", cards.(way));
      fclose (fid);
      expected = {way};
      orvanswers ({deck});
      geomod ("AddAssembly", "orvofile");
      delete (deck);
    case "assembly"
      geomod ("AddAssembly", struct ("name", "pair", "segments", {{wire(0), wire(1)}},
                                     "translines", {{line}}, "twoport", {{twoport}}));
    otherwise
      error ("network_exit_session: no way %s", way);
  endswitch
  ## The model's deck holds the networks: the model holds them at exit.
  deck = [tempname() ".nec"];
  geomod ("WriteNECFile", deck);
  for card = expected
    assert (! isempty (regexp (fileread (deck), ["\n" card{1} " "], "once")), "no %s card", card{1});
  endfor
  delete (deck);
  delete ([deck(1:end - 4) ".str"]);
endfunction
