## A half-wave dipole built with the model editor geomod, its deck written
## and solved through the editor's solver run, and its input impedance read
## back with orvres. From the checkout, after make check:
##
##   octave-cli examples/geomod_dipole.m
##
## The installation directory is VAZEDIRIZ2, or build/install beside this
## folder. The editors take their answers from orvanswers, so nothing asks.
here = fileparts (mfilename ("fullpath"));
if (isempty (getenv ("VAZEDIRIZ2")))
  setenv ("VAZEDIRIZ2", fullfile (fileparts (here), "build", "install"));
endif
addpath (fullfile (getenv ("VAZEDIRIZ2"), "matlab"));
## The editor draws into a figure that is not shown (octave-cli draws
## through gnuplot, of whose limits Octave warns).
warning ("off", "Octave:gnuplot-graphics");
figure ("visible", "off");

## 0.5 m long at 299.7925 MHz (a wavelength of 1 m), 21 segments of radius
## 0.1 mm along z, fed at the middle one.
segments = 21;
step = 0.5 / segments;
orvanswers ({struct("end1", [0; 0; -0.25], "end2", [0; 0; -0.25 + step], "radius", 1e-4)});
geomod ("AddSegment", "orvseg");
geomod ("Translate", 0, 0, step, segments - 1);
geomod ("SelectSegment", (segments + 1) / 2, 1);
orvanswers ({struct("type", "AFVS", "voltage", 1)});
geomod ("AddSource", "orvsource");
orvanswers ({struct("freq", 299.7925)});
geomod ("EditSimulation");

## The structure file, the deck and the print-out go to a scratch folder.
folder = tempname ();
mkdir (folder);
model = fullfile (folder, "dipole");
geomod ("WriteNECFile", [model ".nec"]);
geomod ("RunSimulation", 0);

store = orvres ("extract", [model ".out"]);
z = orvres ("impedance", numel (store.model), 1);
printf ("Input impedance: %s ohm\n", num2str (z.impedance, "%.2f"));
confirm_recursive_rmdir (false);
rmdir (folder, "s");
