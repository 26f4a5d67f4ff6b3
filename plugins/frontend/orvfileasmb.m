## asmb = orvfileasmb (name, filter)
## asmb = orvfileasmb (name, filter, properties, editParms)
##
## The assembly struct of the file assembly m-files orvofile and
## orvsigfile, named name: the model editor reads the deck that its
## property fileName names (the NEC deck beside a SIG deck for orvsigfile),
## with its symmetry cards when useSymmetry is 1, turned by orientation and
## moved to location. A new one asks for the file with the file chooser
## (filter, such as "*.nec"); one being rebuilt takes its properties as
## they are, or edits them (orvedit says how) when editParms is 1. The
## answer is [] when the file chooser or the edit was cancelled.
function asmb = orvfileasmb (name, filter, properties, editParms = 1)
  asmb = [];
  if (nargin < 3)
    [file, folder] = uigetfile (filter, "Orvane Open");
    if (! ischar (file))
      return;
    endif
    properties = struct ("fileName", [folder file], "useSymmetry", 1,
                         "orientation", [0 0 0], "location", [0 0 0]);
  elseif (editParms)
    properties = orvedit (sprintf ("%s assembly", name), properties);
    if (! isstruct (properties))
      return;
    endif
  endif
  asmb = struct ("name", name, "properties",
                 struct ("name", fieldnames (properties)', "value", struct2cell (properties)'));
endfunction
