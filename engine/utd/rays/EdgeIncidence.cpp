#include "EdgeIncidence.h"

#include <cmath>

#include "Constants.h"
#include "EMSource.h"
#include "Edge.h"
#include "ElecField.h"
#include "RayPath.h"

namespace orvo {

namespace {

// The ray kind of a spherical wave from a point radiator (ElecField's ray
// data): the only wave whose complete field has near-field terms to carry.
constexpr int kSphericalWave = 2;

// The incident field at a point of the edge for the path from the path's
// start through it to target.
ElecField* IncidentAt(EMSource& source, const RayPath& path, const Vector3& at,
                      const Vector3& target, double radius) {
    const double pathLength = at.Distance(path.GetPoint(1)) + target.Distance(at);
    return UnfoldedIncidentField(source, at, pathLength, radius);
}

}  // namespace

ElecField* SlopeAt(EMSource& source, const Edge& edge, const Vector3& at) {
    Vector3 oFaceNormal;
    Vector3 nFaceNormal;
    edge.WedgeNormals(oFaceNormal, nFaceNormal);
    return source.FieldAlong(at, oFaceNormal, edge.IlluminatedFace(), 0.0);
}

ElecField* UnfoldedIncidentField(EMSource& source, const Vector3& at, double pathLength,
                                 double radius) {
    const Vector3 location = source.Location();
    const double incident = at.Distance(location);
    if (incident > 0.0 && pathLength > incident) {
        ElecField* field =
            source.ThinWireField(location + (at - location) * (pathLength / incident), radius);
        if (field->GetSourceKind() == kSphericalWave) {
            // Back from the unfolded observer to `at`: the spherical wave's
            // spreading and phase over pathLength - incident, undone.
            const double phase = 2.0 * PI * (pathLength - incident);
            field->Multiply(Complex(std::cos(phase), std::sin(phase)) * (pathLength / incident));
            field->SetSource(kSphericalWave, field->GetSourceAxis(), field->GetSourcePoint(),
                             incident, incident);
            field->SetPoint(at);
            return field;
        }
        field->Release();
    }
    return source.Field(at, 0.0);
}

EdgeIncidence::EdgeIncidence(EMSource& source, const Edge& edge, const RayPath& path,
                             const Vector3& target, double radius, bool onEdge, bool corners,
                             bool slopes)
    : path_(path),
      target_(target),
      field_(onEdge ? IncidentAt(source, path, path.GetPoint(2), target, radius)
                    : source.Field(path.GetPoint(2), 0.0)),
      start_(corners ? IncidentAt(source, path, edge.Start(), target, radius) : nullptr),
      end_(corners ? IncidentAt(source, path, edge.End(), target, radius) : nullptr),
      slope_(slopes && onEdge ? SlopeAt(source, edge, path.GetPoint(2)) : nullptr),
      startSlope_(slopes && corners ? SlopeAt(source, edge, edge.Start()) : nullptr),
      endSlope_(slopes && corners ? SlopeAt(source, edge, edge.End()) : nullptr) {
    path.TransmitEField(*field_, slope_.operator->(), 1);
    if (corners) {
        path.TransmitEField(*start_, startSlope_.operator->(), 1);
        path.TransmitEField(*end_, endSlope_.operator->(), 1);
    }
}

void EdgeIncidence::Diffract(Edge& edge, int slopeDiffraction, int cornerDiffraction, int onEdge) {
    edge.DiffractedField(*field_, start_.operator->(), end_.operator->(), slope_.operator->(),
                         startSlope_.operator->(), endSlope_.operator->(), path_.GetPoint(1),
                         path_.GetPoint(2), target_, 1, slopeDiffraction, cornerDiffraction,
                         onEdge);
}

}  // namespace orvo
