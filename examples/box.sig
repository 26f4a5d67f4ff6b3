CM A box 1 m wide and 1 m high, its top closed, gridded by orvsig into
CM wires half a wavelength long. The cards: CM a comment line. Then the
CM globals: GS the scale of what follows, SD the distance tolerance (m),
CM SY the yz and xz symmetry flags, FR the frequency (MHz). Then the
CM structure: XS a cross-section (tag, segment length in wavelengths, z);
CM CV a curve of it (its number, then x y points); GD the curve numbers
CM whose face is gridded across; CA, CP and RA cut by angle, cut by
CM bounds and scale the radius of the sections after them; GM copies as
CM the NEC GM card does. EN ends the deck.
FR 299.8
XS 1 0.5 0
CV 1
0 0  1 0  1 1  0 1  0 0
XS 2 0.5 1
CV 1
0 0  1 0  1 1  0 1  0 0
GD 1
EN
