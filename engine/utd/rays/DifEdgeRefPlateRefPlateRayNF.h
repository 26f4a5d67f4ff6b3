#pragma once
// A plate-edge diffraction followed by two plate reflections: radiator,
// diffraction point on the edge, reflection points on the first and the
// second reflecting plate, observer. The diffraction point is that of the ray
// to the observer's image in the second plate and then in the first; the
// field is diffracted to that image and then reflected twice. No label.
// Lengths in wavelengths; edge numbers and sections 1-based. The wedge state
// lives in the ray's own copy of the edge.

#include "Edge.h"
#include "Ray.h"

namespace orvo {

class DifEdgeRefPlateRefPlateRayNF : public Ray {
public:
    // frequency in MHz.
    explicit DifEdgeRefPlateRefPlateRayNF(double frequency);
    ~DifEdgeRefPlateRefPlateRayNF() override = default;

    // The diffraction at edge edgeNumber of edgePlate, then the reflections
    // on first and on second (all borrowed), of the ray from source to
    // observer. 1 when the path exists: the diffraction point on the edge,
    // both reflection points on their plates and every two consecutive
    // points at least 0.001 apart.
    int FindPaths(const Plate& edgePlate, int edgeNumber, const Plate& first, const Plate& second,
                  const Vector3& source, const Vector3& observer, double radius);

    // With displaced set, the diffraction point moved 1e-4 off the edge.
    Line GetSection(int i, int s, int displaced) const override;
    // The edge's plate (a half plane's only) at sections 1 and 2, the first
    // plate at 2 and 3, the second at 3 and 4.
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    // The observer's images in the second plate and then in the first.
    Vector3 FirstImage(const Vector3& observer) const;
    Vector3 SecondImage(const Vector3& observer) const;

    const Plate* edgePlate_ = nullptr;
    const Plate* first_ = nullptr;
    const Plate* second_ = nullptr;
    int edgeNumber_ = 0;
    Edge edge_{Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)};
};

}  // namespace orvo
