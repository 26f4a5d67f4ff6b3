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

namespace orvo {

// The height (wavelengths) from which a plate parallel to the ground has
// free edges.
constexpr double kFreeEdgeHeight = 0.05;

// The weight of the diffraction of an edge at height (wavelengths) above a
// ground that its plate lies parallel to: 0 on the ground, 1 from
// kFreeEdgeHeight on.
double GroundProximityWeight(double height);

}  // namespace orvo
