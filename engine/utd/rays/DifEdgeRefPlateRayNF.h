#pragma once
// A plate-edge diffraction followed by a plate reflection: radiator,
// diffraction point on the edge, reflection point on the reflecting plate,
// observer. The diffraction point is that of the ray to the observer's
// mirror image in the reflecting plate; the diffracted field is formed at
// that image and then reflected. With corner diffraction, paths 2 and 3 run
// through the edge's start and end corners, each reflecting where its own
// ray to the observer's image meets the plate's plane, and serve the shadow
// test of the corner fields. A diffraction point beyond the edge still gives
// a path through the nearer end, which carries only the corner-diffracted
// fields; so does an edge path whose reflection misses the plate beyond its
// rim, with the corners whose own reflections lie on the plate (the reverse
// of the path reflecting before the edge, ReflectedEdgeRay, which keeps the
// same corners). A path to a far-field observer that
// leaves the edge across the edge's own plate near its plane passes that
// plate's far rim by GrazingPassage (towards the observer's image). Debug
// labels "DERP ED" and "DERP CD".
// Lengths in wavelengths; edge numbers and sections 1-based. The wedge state
// lives in the ray's own copy of the edge.

#include <array>

#include "EdgeReflectionRay.h"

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

    // With displaced set, the diffraction point (or corner) moved 1e-4 off
    // the edge.
    Line GetSection(int i, int s, int displaced) const override;
    // Section 1 touches the edge's plate, section 3 the reflecting plate,
    // section 2 both and the plates it passes by GrazingPassage; any other
    // section is a fatal error.
    int UsesPlate(const Plate& plate, int s) const override;
    // With corner diffraction on, for an observer in the far zone, the
    // corner paths pass rims by Fresnel's knife edge on both sections after
    // the corner: no searched path carries a corner's field on past the rim
    // that ends the edge path there, before the reflection or after it (the
    // double diffractions carry the edge's).
    int CornerKnifeSection() const override;
    void TakeCornerKnifeShare(int i, const Complex& share) override;
    // The edge's field while the edge path is open; a corner's while its
    // path is open, times its knife-edge factor and CornerShare (the shadow
    // test's share, the edge path's, applies to all); nothing else.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

    // The debug lines: edge's plate, edge number, reflecting plate and the
    // edge-diffracted or the corner-diffracted field.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const;

private:
    // True when corner 1 (start) or 2 (end) adds its field: its path is
    // open, it reflects on the plate and it is not the end handed over to
    // the edge's image (HandOverEnd).
    bool CornerAdds(int corner) const;

    // Whether the edge path reflects on the plate within its rim (else its
    // reflection point is the plane's crossing and the corner paths take
    // their own in the shadow test).
    bool edgeReflects_ = true;
    // Whether corner 1 (start) and 2 (end) reflect on the plate: wherever
    // the edge path does, else where the corner's own reflection point lies
    // on the plate.
    std::array<bool, 2> cornerReflects_{true, true};
    // HandOverEnd of the reflecting plate for the last path.
    int handOverEnd_ = 0;
    // The knife-edge factor of corner 1 (start) and 2 (end) past the rims
    // on its sections after the corner (TakeCornerKnifeShare).
    std::array<Complex, 2> cornerKnife_{};
};

}  // namespace orvo
