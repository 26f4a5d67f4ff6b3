#pragma once
// A plane wave meeting the face of a plate: the reflected and (through a
// transparent plate) transmitted plane waves, with the plate's layer
// coefficients (a conducting plate reflects E across the plane of incidence
// with -1 and E in it with +1, turning it with the ray). Fields are complex
// vectors of any unit; directions are unit vectors.

#include "Phasor.h"
#include "Vector3.h"

namespace orvo {

class Plate;

struct FaceWaves {
    // The normal of the side of the face the wave comes from (towards it).
    Vector3 lit;
    // The direction in which the reflected wave travels.
    Vector3 reflectedDirection;
    // The reflected and transmitted fields at any point of the face, for the
    // incident field there.
    Phasor reflected;
    Phasor transmitted;
};

// The waves at plate of the wave travelling along propagation with the field
// incident, which must not graze the plate (its direction makes a cosine of
// at least 1e-9 with the plate's normal).
FaceWaves WavesAtFace(const Plate& plate, const Vector3& propagation, const Phasor& incident);

}  // namespace orvo
