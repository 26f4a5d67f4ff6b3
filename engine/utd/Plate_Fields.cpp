// The plate's field operators: the layer stack's reflection and transmission
// coefficients applied to a ray's field at its reflection or transmission
// point. Directions are unit vectors. MagneticField takes the two
// coefficients in the roles exchanged against ElecField, so the same call
// gives its component along u (the field of the parallel polarisation) the
// parallel coefficient.

#include "Constants.h"
#include "ElecField.h"
#include "GeometryFunctions.h"
#include "MagneticField.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

// Below this angle from the normal (radians) the incidence counts as normal.
constexpr double NORMAL_INCIDENCE = 0.01;

// The angle of incidence from the normal, folded to [0, pi/2].
double IncidenceAngle(const Vector3& normal, const Vector3& incident) {
    const double theta = SafeAcos(normal.Dot(incident));
    return theta > (PI / 2.0) ? PI - theta : theta;
}

// unit(normal x incident): the axis perpendicular to the plane of incidence;
// zero when degenerate.
Vector3 PerpendicularAxis(const Vector3& normal, const Vector3& incident) {
    return normal.Cross(incident).Normalized();
}

// Reflection kept in the incident ray's frame (R par with its sign changed).
template <typename Field>
void ReflectInIncidentFrame(const Plate& plate, Field& field, const Vector3& incident) {
    const double theta = IncidenceAngle(plate.Normal(), incident);
    const LayerCoefficientSet c = plate.LayerCoefficients(theta);
    if (theta < NORMAL_INCIDENCE) {
        field.Multiply(c.reflectionPerp);
        return;
    }
    const Vector3 u = PerpendicularAxis(plate.Normal(), incident);
    field.ApplyReflectionCoefficients(u, incident.Cross(u), c.reflectionPerp, -c.reflectionPar);
}

template <typename Field>
void TransmitThrough(const Plate& plate, Field& field, const Vector3& direction) {
    if (!plate.IsTransparent()) {
        ReportError("Plate", "Requesting transmitted field from non-transparent plate");
        return;
    }
    const double theta = IncidenceAngle(plate.Normal(), direction);
    if (theta < NORMAL_INCIDENCE) {
        field.Multiply(plate.LayerCoefficients(0.0).transmissionPerp);
        return;
    }
    const LayerCoefficientSet c = plate.LayerCoefficients(theta);
    const Vector3 u = PerpendicularAxis(plate.Normal(), direction);
    field.ApplyReflectionCoefficients(u, direction.Cross(u), c.transmissionPerp, c.transmissionPar);
}

}  // namespace

// The incident frame is kept, so the reflected direction is not needed.
void Plate::ReflectIncidentEField(ElecField& field, const Vector3& incident, const Vector3&) const {
    ReflectInIncidentFrame(*this, field, incident);
}

void Plate::ReflectHField(MagneticField& field, const Vector3& incident, const Vector3&) const {
    ReflectInIncidentFrame(*this, field, incident);
}

void Plate::ReflectEField(ElecField& field, const Vector3& incident,
                          const Vector3& reflected) const {
    const double theta = IncidenceAngle(Normal(), incident);
    const LayerCoefficientSet c = LayerCoefficients(theta);
    if (theta < NORMAL_INCIDENCE) {
        field.Multiply(c.reflectionPerp);
        return;
    }
    const Vector3 u = PerpendicularAxis(Normal(), incident);
    const Vector3 wIn = incident.Cross(u);
    field.ApplyReflectionCoefficients(u, wIn, c.reflectionPerp, c.reflectionPar);
    field.ChangeFrame(u, wIn, u, reflected.Cross(u));
}

void Plate::TransmitEField(ElecField& field, const Vector3& direction) const {
    TransmitThrough(*this, field, direction);
}

void Plate::TransmitHField(MagneticField& field, const Vector3& direction) const {
    TransmitThrough(*this, field, direction);
}

}  // namespace orvo
