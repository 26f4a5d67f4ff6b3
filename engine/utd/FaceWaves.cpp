#include "FaceWaves.h"

#include <algorithm>
#include <cmath>

#include "LayerCoefficients.h"
#include "Plate.h"

namespace orvo {

namespace {

// The unit normal of the plane of incidence on a face with unit normal
// normal; at normal incidence, where every plane through the normal is one,
// any unit vector in the face.
Vector3 IncidencePlaneNormal(const Vector3& normal, const Vector3& propagation) {
    const Vector3 axis = normal.Cross(propagation);
    if (axis.Length() > 1e-12) return axis.Normalized();
    return normal.Cross(std::fabs(normal.x) < 0.9 ? Vector3(1.0, 0.0, 0.0) : Vector3(0.0, 1.0, 0.0))
        .Normalized();
}

}  // namespace

FaceWaves WavesAtFace(const Plate& plate, const Vector3& propagation, const Phasor& incident) {
    const double cosine = plate.Normal().Dot(propagation);
    FaceWaves waves;
    waves.lit = cosine < 0.0 ? plate.Normal() : -plate.Normal();
    waves.reflectedDirection = propagation - waves.lit * (2.0 * waves.lit.Dot(propagation));
    const LayerCoefficientSet c =
        plate.LayerCoefficients(std::acos(std::min(1.0, std::fabs(cosine))));
    // The field's parts across the plane of incidence and in it; the part in
    // it turns with the ray (u x k) on reflection, as the layer coefficients
    // take it.
    const Vector3 across = IncidencePlaneNormal(waves.lit, propagation);
    const Vector3 inIncident = across.Cross(propagation);
    const Vector3 inReflected = across.Cross(waves.reflectedDirection);
    const Complex eAcross = incident.Dot(across);
    const Complex eIn = incident.Dot(inIncident);
    waves.reflected =
        Along(across, c.reflectionPerp * eAcross) + Along(inReflected, c.reflectionPar * eIn);
    waves.transmitted =
        Along(across, c.transmissionPerp * eAcross) + Along(inIncident, c.transmissionPar * eIn);
    return waves;
}

}  // namespace orvo
