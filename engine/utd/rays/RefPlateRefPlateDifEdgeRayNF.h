#pragma once
// Two plate reflections followed by a plate-edge diffraction: radiator,
// reflection points on the first and the second plate, diffraction point on
// the edge, observer (ReflectedEdgeRay with two reflections). In a corner
// of two plates it diffracts, at the edges, the field of the images two
// mirrorings away, and so bounds the fields that reach the observer after
// three reflections. Debug labels "RPRPDE ED" and "RPRPDE CD".

#include "ReflectedEdgeRay.h"

namespace orvo {

class RefPlateRefPlateDifEdgeRayNF : public ReflectedEdgeRay {
public:
    // frequency in MHz; slope and corner diffraction switches 0 or 1.
    RefPlateRefPlateDifEdgeRayNF(double frequency, int slopeDiffraction, int cornerDiffraction);
    ~RefPlateRefPlateDifEdgeRayNF() override = default;

    // The reflections on first and second, then the diffraction at edge
    // edgeNumber of edgePlate (all borrowed), of the ray from source to
    // observer. 1 when the path exists; off the edge only with corner
    // diffraction on.
    int FindPaths(const Plate& first, const Plate& second, const Plate& edgePlate, int edgeNumber,
                  const Vector3& source, const Vector3& observer, double radius);

    // The debug lines: first and second plate, edge's plate, edge number and
    // the edge-diffracted or the corner-diffracted field.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const override;
};

}  // namespace orvo
