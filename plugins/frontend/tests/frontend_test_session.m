## frontend_test_session ()
## The front end's m-files in octave-cli, where Octave has no dialogs: the
## answers a script queues go to the editors and questions in order; the
## rest is asked on the console, whose standard input the test gives:
##   (blank line)                        the segment's end1 kept
##   ones(3,1)                           end2: not a number, asked again
##   [0;0;2]                             end2
##   pi                                  radius: not a number, asked again
##   (blank line)                        radius kept
##   maybe                               a question: no button, asked again
##   n                                   No
##   cancel                              the segment editor cancelled
##   (blank line)                        the save dialog cancelled
## Last, orvasmbedit's New and geomod's CheckStructure ask and show their
## results through them, and geomod names a misspelt field on the console.
function frontend_test_session ()
  assert (! isguirunning ());
  assert (strfind (which ("questdlg"), fullfile ("matlab", "console", "questdlg.m")));

  ## Queued answers: a struct's fields replace the element's, [] cancels, a
  ## text answers a question; a message with the one button OK takes none.
  orvanswers ();
  orvanswers ({struct("radius", 2, "coupling", 1), [], "No"});
  segment = orvrun ("orvseg");
  assert (segment, struct ("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 2, "coupling", 1));
  assert (orvrun ("orvseg", segment), []);
  assert (questdlg ("Something went wrong", "Model", "OK", "OK"), "OK");
  assert (questdlg ("Save?", "Orvane Question"), "No");
  [~, given] = orvanswers ();
  assert (! given);
  orvanswers ({struct("impedance", 50 - 25i)});
  load = orvimpedance (struct ("type", "Impedance", "impedance", 1));
  assert (load, struct ("type", "Impedance", "impedance", 50 - 25i));
  orvanswers ({"Yes"});
  try
    orvrun ("orvsource");
    error ("a text answered an editor");
  catch failure
    assert (! isempty (strfind (failure.message, "the Source editor is a char, not a struct")),
            failure.message);
  end
  orvanswers ({"folder/deck.nec"});
  [file, folder] = uigetfile ("*.nec", "Orvane Open");
  assert (file, "deck.nec");
  assert (folder, [fullfile(pwd (), "folder") filesep()]);

  ## The console, from the standard input.
  segment = orvseg ();
  assert (segment.end2, [0; 0; 2]);
  assert (segment.radius, 0.001);
  assert (questdlg ("Save?", "Orvane Question"), "No");
  assert (orvseg (), []);
  assert (uiputfile ("*.str", "Orvane Save"), 0);

  ## The assembly editor's dialog and save dialog, answered by the queue.
  here = pwd ();
  if (exist ("loop.m", "file"))
    delete ("loop.m");
  endif
  orvanswers ({struct("assemblyName", "loop"), fullfile(here, "loop.m")});
  orvasmbedit ("New");
  assert (pwd (), here);
  assert (! isempty (strfind (fileread ("loop.m"), "function")));

  ## The checker asks through the console's question and shows its codes.
  orvanswers ({struct("end1", [0; 0; 0], "end2", [0; 0; 1], "radius", 0.001), "No"});
  warning ("off", "Octave:gnuplot-graphics");
  figure ("visible", "off");
  geomod ("AddSegment", "orvseg");
  geomod ("CheckStructure");
  ## Code 2: a segment of a wavelength.
  assert (orvviewerrorcb ("GetFields").modelError, 4);

  ## A misspelt field: the warning names it on the console and does not
  ## wait; the wire keeps its default radius, the settings have no pattern.
  printed = evalc ('geomod ("AddSegment", struct ("end1", [1; 0; 0], "end2", [1; 0; 1], "raduis", 0.01))');
  assert (strtrim (printed), "Segment: Invalid field in matlab structure <raduis>");
  printed = evalc ('geomod ("SetSimulation", struct ("freq", 100, "patterns", {{[0 19 1 0 0 0 0 0 0 10 90 0 0]}}))');
  assert (strtrim (printed), "Simulation: Invalid field in matlab structure <patterns>");
  geomod ("WriteNECFile", fullfile (pwd (), "misspelt.nec"));
  deck = fileread ("misspelt.nec");
  assert (! isempty (regexp (deck, '\nGW +\d+ +1 +1\.0+ +0\.0+ +0\.0+ +1\.0+ +0\.0+ +1\.0+ +0\.0010+\n', "once")), deck);
  assert (isempty (strfind (deck, "\nRP")), deck);
endfunction
