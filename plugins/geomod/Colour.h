#pragma once
// The model editor's palette: 140 named colours, indices 0 to 139, in
// alphabetical order of their names (aliceblue 0 ... yellowgreen 139).

namespace geomod {

// The colour of index as red, green and blue between 0 and 1. An index
// outside 0..139 gives black after the warning "Request for unknown colour".
void Colour(int index, double& red, double& green, double& blue);

// Palette indices of the element states.
constexpr int kColourPlain = 9;           // blue
constexpr int kColourSelected = 113;      // red
constexpr int kColourImage = 50;          // gray
constexpr int kColourSelectedImage = 11;  // brown
constexpr int kColourEditing = 3;         // aquamarine
constexpr int kColourActiveEdge = 80;     // maroon
constexpr int kColourInactiveEdge = 63;   // lightblue
constexpr int kColourReflectionError = 138;  // yellow: the mirror image would clash

}  // namespace geomod
