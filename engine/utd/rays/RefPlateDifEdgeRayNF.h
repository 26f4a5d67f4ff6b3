#pragma once
// A plate reflection followed by a plate-edge diffraction: radiator,
// reflection point on the reflecting plate, diffraction point on the edge,
// observer (ReflectedEdgeRay with one reflection). Debug labels "RPDE ED"
// and "RPDE CD".

#include "ReflectedEdgeRay.h"

namespace orvo {

class RefPlateDifEdgeRayNF : public ReflectedEdgeRay {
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

    // The debug lines: reflecting plate, edge's plate, edge number and the
    // edge-diffracted or the corner-diffracted field.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const override;
};

}  // namespace orvo
