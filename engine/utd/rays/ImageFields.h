#pragma once
// The field of a radiator's mirror image in a plate's plane, from the
// radiator's own field at the observer's mirror point: Maxwell's equations
// keep their form under a reflection, so every part is mirrored (and the
// magnetic field, a pseudovector, changes sign besides), and so are the
// wavefront's point and axis when the field describes one. The plate
// reflection rays evaluate their images this way, so the radiator itself is
// never moved: a search only reads it.

#include "Vector3.h"

namespace orvo {

class ElecField;
class MagneticField;
class Plate;

// Mirrors field in plate's plane; point (wavelengths) becomes its
// observation point.
void MirrorToImage(ElecField& field, const Plate& plate, const Vector3& point);
void MirrorToImage(MagneticField& field, const Plate& plate, const Vector3& point);

}  // namespace orvo
