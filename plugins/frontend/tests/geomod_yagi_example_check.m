## geomod_yagi_example_check (checkout)
## Runs examples/geomod_yagi.m of the checkout as a user does and
## checks what it read back against the physics of a three-element Yagi
## (wavelength 1 m, reflector 0.5, driven element 0.47 and director 0.44
## wavelength, 0.2 wavelength apart):
## - at the design frequency a gain of 7 to 9.5 dBi ahead, as published
##   for three elements, and at least 10 dB less behind;
## - at every frequency the near field 2 m ahead agrees within 3 % with the
##   far field that the gain and the input power give there,
##   |E| = sqrt (60 P G) / r with P = |V|^2 Re (1/Z) / 2 for the 1 V source:
##   the sweep, the pattern, the near field and the impedance of one run
##   agree. A fault of the model (earlier wires copied with each element, a
##   source off the driven element) moves the gains out of the window.
function geomod_yagi_example_check (checkout)
  run (fullfile (checkout, "examples", "geomod_yagi.m"));
  assert (z.freq(:)', [290 299.7925 310], 0.01);
  ahead = squeeze (g.gain(1, 1, 3, :))';
  behind = squeeze (g.gain(37, 1, 3, :))';
  assert (ahead(2) > 7 && ahead(2) < 9.5, "%g dBi ahead", ahead(2));
  assert (ahead(2) - behind(2) > 10, "%g dB ahead of behind", ahead(2) - behind(2));
  power = real (1 ./ z.impedance(:)') / 2;
  far = sqrt (60 * power .* 10 .^ (ahead / 10)) / 2;
  near = squeeze (e.data(end, 1, 1, 5, :))';
  assert (e.x(end), 2, 1e-6);
  assert (near, far, -0.03);
endfunction
