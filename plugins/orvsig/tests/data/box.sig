CM A square box 1 m wide and 1 m high, its top closed by a face grid.
CM Segment length 0.5 wavelengths at 299.8 MHz (wavelength 1 m).
XS 1 0.5 0
CV 1
0 0  1 0  1 1  0 1  0 0
XS 2 0.5 1
CV 1
0 0  1 0  1 1  0 1  0 0
GD 1
EN
