#pragma once
// The editor's two process-wide excitation counts, which enable the
// simulate controls.

namespace geomod {

// Segment excitations in existence.
extern int segmentExcitationCount;
// Field excitations made from the settings struct.
extern int fieldExcitationCount;

}  // namespace geomod
