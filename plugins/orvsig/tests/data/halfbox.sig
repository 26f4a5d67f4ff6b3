CM Half of a box, mirrored in the plane y = 0; its bottom face lies at z = 0.
SY 0 1
XS 1 0.5 0
CV 1 -1 0  -1 1  1 1  1 0
GD 1
XS 2 0.5 1
CV 1 -1 0  -1 1  1 1  1 0
EN
