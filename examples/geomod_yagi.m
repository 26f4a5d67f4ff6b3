## A three-element Yagi built with the model editor geomod: a model of
## several elements, swept over three frequencies with a pattern cut and a
## near-field line, solved through the editor's solver run and read back
## with orvres. From the checkout, after make check:
##
##   octave-cli examples/geomod_yagi.m
##
## The installation directory is VAZEDIRIZ2, or build/install beside this
## folder.
here = fileparts (mfilename ("fullpath"));
if (isempty (getenv ("VAZEDIRIZ2")))
  setenv ("VAZEDIRIZ2", fullfile (fileparts (here), "build", "install"));
endif
addpath (fullfile (getenv ("VAZEDIRIZ2"), "matlab"));
warning ("off", "Octave:gnuplot-graphics");
figure ("visible", "off");

## Wires along z of radius 1 mm, the boom along x; a wavelength is 1 m at
## 299.7925 MHz. Each element is its first segment copied along it. A new
## element joins the selection and Translate copies every selected wire:
## UnselectAll before the next element, or its copies copy this one too.
segments = 21;
elements = [-0.2 0.50; 0 0.47; 0.2 0.44];   # x and length: reflector, driven, director
for k = 1:rows (elements)
  [x, len] = deal (elements(k, 1), elements(k, 2));
  step = len / segments;
  geomod ("AddSegment", struct ("end1", [x; 0; -len / 2], "end2", [x; 0; step - len / 2],
                                "radius", 1e-3));
  geomod ("Translate", 0, 0, step, segments - 1);
  geomod ("UnselectAll");
endfor
## The segments are numbered in the order they were made: the driven
## element's middle one is 21 + 11.
geomod ("SelectSegment", segments + (segments + 1) / 2, 1);
geomod ("AddSource", struct ("type", "AFVS", "voltage", 1));

## Three frequencies; a pattern in the plane z = 0 (theta 90, phi 0 to 360
## in steps of 5 degrees, vertical and horizontal gains); the electric
## field along the boom's line from 1 to 2 m ahead.
geomod ("SetSimulation", struct ("freq", [290 299.7925 310],
                                 "radpat", {{[0 1 73 1 0 0 0  90 0 0 5 0 0]}},
                                 "nearEField", {{[1 11 1 1  1 0 0 0.1 0 0]}}));

## The structure file, the deck and the print-out go to a scratch folder.
folder = tempname ();
mkdir (folder);
model = fullfile (folder, "yagi");
geomod ("WriteNECFile", [model ".nec"]);
geomod ("RunSimulation", 0);

store = orvres ("extract", [model ".out"]);
m = numel (store.model);
z = orvres ("impedance", m, 1);
g = orvres ("rpGains", m);
e = orvres ("nearEField", m);
## The gains ahead (phi 0, along +x) and behind (phi 180), total; the
## near field's z component (its magnitude is column 5 of e.data) 2 m ahead.
printf ("%8s  %16s  %13s  %14s  %12s\n", "MHz", "impedance (ohm)", "ahead (dBi)",
        "behind (dBi)", "Ez 2 m (V/m)");
for f = 1:numel (z.freq)
  printf ("%8.2f  %16s  %13.2f  %14.2f  %12.3f\n", z.freq(f), num2str (z.impedance(f), "%.1f"),
          g.gain(1, 1, 3, f), g.gain(37, 1, 3, f), e.data(end, 1, 1, 5, f));
endfor
confirm_recursive_rmdir (false);
rmdir (folder, "s");
