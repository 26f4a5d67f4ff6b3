#pragma once
// A plate-edge diffraction followed by a plate reflection: radiator,
// diffraction point on the edge, reflection point on the reflecting plate,
// observer. The diffraction point is that of the ray to the observer's
// mirror image in the reflecting plate; the diffracted field is formed at
// that image and then reflected. With corner diffraction a diffraction point
// beyond the edge still gives a path through the nearer end, which carries
// only the corner-diffracted fields. A path to a far-field observer that
// leaves the edge across the edge's own plate near its plane passes that
// plate's far rim by GrazingPassage (towards the observer's image). Debug
// labels "DERP ED" and "DERP CD".
// Lengths in wavelengths; edge numbers and sections 1-based. The wedge state
// lives in the ray's own copy of the edge.

#include "EdgeReflectionRay.h"
#include "GrazingPassage.h"

namespace orvo {

class DifEdgeRefPlateRayNF : public EdgeReflectionRay {
public:
    // frequency in MHz; slope and corner diffraction switches 0 or 1.
    DifEdgeRefPlateRayNF(double frequency, int slopeDiffraction, int cornerDiffraction);
    ~DifEdgeRefPlateRayNF() override = default;

    // The diffraction at edge edgeNumber of edgePlate, then the reflection on
    // reflectingPlate (both borrowed), of the ray from source to observer. 1
    // when the path exists; off the edge only with corner diffraction on.
    int FindPaths(const Plate& edgePlate, int edgeNumber, const Plate& reflectingPlate,
                  const Vector3& source, const Vector3& observer, double radius);

    // With displaced set, the diffraction point moved 1e-4 off the edge.
    Line GetSection(int i, int s, int displaced) const override;
    // Section 1 touches the edge's plate, section 3 the reflecting plate,
    // section 2 both and the plates it passes by GrazingPassage; any other
    // section is a fatal error.
    int UsesPlate(const Plate& plate, int s) const override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

    // Whether the paths pass the edge's plate's far rim by GrazingPassage
    // (on by default).
    void PassFarRims(bool pass) { grazing_.SetOn(pass); }

    // The debug lines: edge's plate, edge number, reflecting plate and the
    // edge-diffracted or the corner-diffracted field.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const;

private:
    // What passes the edge's plate's far rim (GrazingPassage).
    EdgeGrazing grazing_;
};

}  // namespace orvo
