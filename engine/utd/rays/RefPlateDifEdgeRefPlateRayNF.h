#pragma once
// A plate reflection, a plate-edge diffraction and a second plate
// reflection: radiator, reflection point on the first plate, diffraction
// point on the edge, reflection point on the last plate, observer
// (ReflectedEdgeRay with one reflection before the edge and one after).
// Over a ground whose plate reflects both times it is the diffraction, seen
// from the radiator and the observer as they are, of the edge's mirror image
// in the ground: with the paths that meet the ground once before or after
// the edge, image theory's four paths of every edge. Debug labels "RPDERP
// ED" and "RPDERP CD".

#include "ReflectedEdgeRay.h"

namespace orvo {

class RefPlateDifEdgeRefPlateRayNF : public ReflectedEdgeRay {
public:
    // frequency in MHz; slope and corner diffraction switches 0 or 1.
    RefPlateDifEdgeRefPlateRayNF(double frequency, int slopeDiffraction, int cornerDiffraction);
    ~RefPlateDifEdgeRefPlateRayNF() override = default;

    // The reflection on first, the diffraction at edge edgeNumber of
    // edgePlate, then the reflection on last (all borrowed), of the ray from
    // source to observer. 1 when the path exists; off the edge only with
    // corner diffraction on.
    int FindPaths(const Plate& first, const Plate& edgePlate, int edgeNumber, const Plate& last,
                  const Vector3& source, const Vector3& observer, double radius);

    // The debug lines: first plate, edge's plate, edge number, last plate and
    // the edge-diffracted or the corner-diffracted field.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const override;

private:
    const Plate* last_ = nullptr;
};

}  // namespace orvo
