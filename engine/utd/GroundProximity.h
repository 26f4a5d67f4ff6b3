#pragma once
// How much of its diffraction a plate edge keeps when its plate lies
// parallel to the ground a small height above it.
//
// The edge and its image in the ground lie 2h apart and diffract with
// opposite signs (for either polarisation), so as h goes to 0 their fields
// cancel: a plate lying in the ground has no edge at all. The rays cannot
// show that: the paths by which the image takes part (from the ground under
// the edge, through the gap between plate and ground) are blocked by the
// plate, and left alone the edge diffracts as if the plate stood free, 0.6
// to 0.8 dB too much at the zenith above a 1.5-wavelength plate down to a
// thousandth of a wavelength over the ground. The field that the mouth of a
// thin gap scatters grows about in proportion to kh (so do the edge and its
// image together, and so does a two-dimensional method-of-moments model of
// a strip over a perfect ground); the weight rises as sin(pi/2 h / h0) and
// reaches the free edge at h0. h0 = 0.05 wavelength follows wire grids of
// square plates 1.5 and 1.7 wavelengths across, 0.01 to 0.04 wavelength over
// a perfect ground, solved by the method of moments: the zenith gain comes
// within 0.1 dB of the finest grids (0.025 to 0.0375 wavelength spacing)
// and their trend under refinement, where the free edges were 0.1 to 0.6 dB
// above them.
//
// A plate standing on the ground (at an angle to it, on an edge parallel to
// it) and raised by a gap h is another matter. On the ground its bottom edge
// is a fold of plate and ground, which a standing plate's image closes (a
// right angle diffracts nothing); raised, the edge is free and diffracts
// with its image, the two 2h apart, and the reflections that met the plate
// low down (the double reflection by plate and ground through the fold)
// pass through the gap. The rays give these their full strength at once,
// while the true field moves continuously: the edge and its image bound a
// slot 2h wide that no ray of the theory crosses twice (the paths between
// the edge and its image are missing), and a field along the edge does not
// pass a slot narrower than half a wavelength (the cut-off of a
// parallel-plate guide). The ray sums therefore blend the plate as it is
// with the plate reaching down to the ground (its bottom edge moved down
// in its plane), the share of the plate as it is rising as
// sin^2(pi/2 h / h1) from 0 on the ground to 1 at h1 = 0.1 (the paths by
// which the wire segments reach each other directly and by the ground are
// tested on the plate as it is). From h1 on the plate is the plate with its
// image in free space, as image theory has it: the paths between the edge
// and its image that the rays miss carry little once the slot is a fifth of
// a wavelength wide, and the closed plate, a different structure, put the
// pattern of a 3 x 2 wavelength plate a quarter wavelength up 2 dB rms off
// its image structure and further from its wire grid (2.98 against 2.12 dB
// rms). Against wire grids (0.1 spacing) of a 1 x 1 wavelength plate
// standing 0.05 to 0.5 wavelength above a perfect ground, dipoles 0.25 from
// it along its bottom edge and upright, the input impedance so comes within
// 2 % (the blend up to 0.5 wavelength: up to 5.3 % at 0.3), and on the
// ground and a thousandth above it within 2 % too.

namespace orvo {

class PlanarSurface;
class Plate;

// The height (wavelengths) from which a plate parallel to the ground has
// free edges.
constexpr double kFreeEdgeHeight = 0.05;

// The weight of the diffraction of an edge at height (wavelengths) above a
// ground that its plate lies parallel to: 0 on the ground, 1 from
// kFreeEdgeHeight on.
double GroundProximityWeight(double height);

// The gap (wavelengths) from which a plate standing above the ground counts
// as it is alone.
constexpr double kOpenGapHeight = 0.1;

// The share of a plate standing a gap of height (wavelengths) above the
// ground that the plate as it is takes in the ray sums; the plate reaching
// down to the ground takes the rest. 0 on the ground, 1 from kOpenGapHeight.
double OpenGapShare(double height);

// A plate that stands on an edge parallel to the ground's plane, a gap
// above it below kOpenGapHeight, and leans at 30 degrees or more to the
// ground (the plate then grows by at most twice the gap as it reaches
// down): a new copy of the plate (the caller's) with that edge moved down
// in the plate's plane onto the ground, gap set to the gap. A gap within
// the distance at which the edge counts as joined to the ground (1e-4
// wavelength) counts too: the copy then also holds the reflections that
// fall between the plate and the ground. Null, gap untouched, for any
// other plate. Coordinates in wavelengths at frequency (MHz), which the
// copy takes too.
Plate* PlateClosingGap(const Plate& plate, const PlanarSurface& ground, double frequency,
                       double& gap);

}  // namespace orvo
