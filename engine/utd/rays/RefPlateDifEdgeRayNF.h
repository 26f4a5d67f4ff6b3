#pragma once
// A plate reflection followed by a plate-edge diffraction: radiator,
// reflection point on the reflecting plate, diffraction point on the edge,
// observer. The diffraction point is that of the ray from the radiator's
// mirror image in the reflecting plate; the diffracted field is the image's
// field at the edge, weighted by the plate's reflection coefficients, then
// diffracted. Path 1 is the edge path; with corner diffraction, paths 2 and 3
// run through the edge's start and end corners and serve the shadow test of
// the corner fields. A diffraction point beyond the edge still gives a path
// through the nearer end, which carries only the corner fields. Debug labels
// "RPDE ED" and "RPDE CD". Lengths in wavelengths; edge numbers and sections
// 1-based. The wedge state lives in the ray's own copy of the edge.

#include "EdgeReflectionRay.h"

namespace orvo {

class RefPlateDifEdgeRayNF : public EdgeReflectionRay {
public:
    // frequency in MHz; slope and corner diffraction switches 0 or 1.
    RefPlateDifEdgeRayNF(double frequency, int slopeDiffraction, int cornerDiffraction);
    ~RefPlateDifEdgeRayNF() override = default;

    // The reflection on reflectingPlate, then the diffraction at edge
    // edgeNumber of edgePlate (both borrowed), of the ray from source to
    // observer. 1 when the path exists; off the edge only with corner
    // diffraction on.
    int FindPaths(const Plate& reflectingPlate, const Plate& edgePlate, int edgeNumber,
                  const Vector3& source, const Vector3& observer, double radius);

    // Section 1 of every path is the edge path's incident section; with
    // displaced set, the diffraction point (or corner) moved 1e-4 off the
    // edge.
    Line GetSection(int i, int s, int displaced) const override;
    // Section 1 touches the reflecting plate, section 3 the edge's plate,
    // section 2 both; any other section is a fatal error.
    int UsesPlate(const Plate& plate, int s) const override;
    // Nothing unless the edge path is open; a corner whose path is blocked
    // adds nothing.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

    // The debug lines: reflecting plate, edge's plate, edge number and the
    // edge-diffracted or the corner-diffracted field.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const;

private:
    // The field of the radiator's image at point as the reflection hands it
    // on along path i: the radiator's incident field for the whole path
    // (EdgeIncidence; slope: its slope field along the mirrored o-face
    // normal and face vector) at the mirror point, passed through the
    // transparent plates of section 1, mirrored, weighted by the reflection
    // coefficients and passed through those of section 2. Lent from
    // source's pool.
    ElecField* ImageField(EMSource& source, const Vector3& point, int i, bool slope) const;
    // The image field at corner 1 (start) or 2 (end) along its own path;
    // null when corner (or slope) diffraction is off or the corner's path is
    // blocked.
    ElecField* CornerImageField(EMSource& source, int corner, bool slope) const;
};

}  // namespace orvo
