#include "EdgeCylinderRays.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CarriedBackField.h"
#include "Cylinder.h"
#include "Constants.h"
#include "CubicStep.h"
#include "EdgePathSteps.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "Plate.h"

namespace orvo {

namespace {

constexpr int kMaxPasses = 20;
// Points that move less than this (wavelengths) in a pass are final.
constexpr double kConverged = 0.001;
// A diffraction point nearer than this (wavelengths) to either neighbour on
// its path gives no path, as for the single edge ray.
constexpr double kMinRayLength = 0.001;
// How far (wavelengths) the shadow test moves the diffraction point off the
// edge.
constexpr double kShadowOffset = 1e-4;
// The edge's transition argument beyond which a cylinder reflection beside
// it takes its own transition alone: the transition function there is
// within 1 % of 1, the edge's diffracted field far below the geometrical
// field it bridges.
constexpr double kEdgeTransition = 10.0;
// The reflection's transition argument and the creeping wave's Fock
// parameter beyond which the edge's distance parameter is the cylinder's
// own: the reflection's as the cylinder's own grazing rule takes it
// (Cylinder_Reflection.cpp), the creeping wave's the shadow end of the
// Fock functions' table, where they take their residue form.
constexpr double kGrazingTransition = 1.0;
constexpr double kGrazingFock = 2.0;

bool Moved(const Vector3& a, const Vector3& b) { return (a - b).Length() >= kConverged; }

unsigned Bit(int s) { return s >= 1 && s < 32 ? 1u << s : 0u; }

// Sense flag of path i: 1 (counter-clockwise) for path 1.
int Sense(int i) { return i == 1 ? 1 : 0; }

// True when the field no longer carries a ray (an interaction cleared it).
bool IsCleared(const ElecField& field) { return field.GetSourceKind() == 0; }

// The point the wave arriving at d along the unit direction `along` seems
// to come from as the edge sees it: back along the ray by radiusAcross(u),
// the wavefront's radius in the plane of the ray and the unit vector u
// across it in the plane of the ray and the edge (unit edge direction), the
// radius the edge's diffraction spreads with. After a cylinder's
// reflection it lies behind the reflection point; a corner that takes the
// wave as spherical from there (Edge::CornerField) meets the edge's field
// where the Keller point reaches it. fallback where that radius is not a
// finite positive length (a caustic).
template <typename RadiusAcross>
Vector3 ApparentSource(const Vector3& d, const Vector3& along, const Vector3& edge,
                       const Vector3& fallback, RadiusAcross radiusAcross) {
    const Vector3 across = edge - along * along.Dot(edge);
    const double length = across.Length();
    if (!(length > 1e-9)) return fallback;
    const double radius = radiusAcross(across / length);
    return std::isfinite(radius) && radius > 0.0 ? d - along * radius : fallback;
}

}  // namespace

EdgeCylinderRay::EdgeCylinderRay(double frequency, const Layout& layout)
    : SummedPathsRay(frequency, layout.pathCount), layout_(layout) {}

bool EdgeCylinderRay::Start(const Plate& plate, int edgeNumber, const Cylinder& cylinder,
                            double radius) {
    Reset();
    plate_ = &plate;
    cylinder_ = &cylinder;
    edgeNumber_ = edgeNumber;
    pathShares_.fill(Complex(1.0, 0.0));
    SetObservationRadius(radius);
    const Edge* edge = plate.GetSide(edgeNumber);
    if (edge == nullptr || !edge->IsActive()) return false;
    edge_.CopyWedge(*edge);
    return true;
}

bool EdgeCylinderRay::KeepPathShare(int i, const Complex& share) {
    pathShares_[i == 1 ? 0 : 1] = share;
    return true;
}

template <typename Step>
bool EdgeCylinderRay::Iterate(Step step, const Vector3& start, bool earlyFails, Pass& pass) const {
    // D moves along the edge's line: u is its position there, and a pass
    // maps u to the Keller point's position g(u). Near the answer g is
    // nearly linear, with a slope close to 1 when the source is far from
    // the cylinder beside a near edge (the reflection point then follows D
    // in height), where plain substitution u <- g(u) would need a hundred
    // passes; a secant step on the residual g(u) - u takes a few.
    const Vector3 origin = edge_.Start();
    const Vector3& along = edge_.Direction();
    Vector3 d = start;
    Vector3 previous(1e9, 0.0, 0.0);
    double previousU = 0.0;
    double previousResidual = 0.0;
    for (int n = 1; n <= kMaxPasses; ++n) {
        if (!step(d, pass)) return false;
        if (!Moved(pass.watched, previous) && !Moved(pass.edgePoint, d)) {
            return !(earlyFails && n == 2);
        }
        const double u = (d - origin).Dot(along);
        const double residual = (pass.edgePoint - origin).Dot(along) - u;
        double next = u + residual;
        if (n > 1 && residual != previousResidual) {
            next = u - residual * (u - previousU) / (residual - previousResidual);
        }
        previous = pass.watched;
        previousU = u;
        previousResidual = residual;
        d = origin + along * next;
    }
    return false;
}

template <typename Step>
bool EdgeCylinderRay::Converge(Step step, bool earlyFails, Pass& pass) const {
    if (Iterate(step, edge_.Start(), earlyFails, pass) ||
        Iterate(step, edge_.End(), earlyFails, pass)) {
        return true;
    }
    // An edge that reaches beyond both ends of the cylinder gives no
    // cylinder point from either of its ends (a creeping wave's height
    // follows D); the edge's point abreast of the cylinder's centre does.
    const double along = (cylinder_->Centre() - edge_.Start()).Dot(edge_.Direction());
    const Vector3 abreast =
        edge_.Start() + edge_.Direction() * std::clamp(along, 0.0, edge_.Length());
    return Iterate(step, abreast, earlyFails, pass);
}

Line EdgeCylinderRay::GetSection(int i, int s, int displaced) const {
    const int k = layout_.edgePoint;
    if (displaced == 0 || (s != k - 1 && s != k)) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(i);
    Vector3 d = path.GetPoint(k);
    edge_.Displace(d, kShadowOffset);
    return s == k - 1 ? Line(path.GetPoint(k - 1), d) : Line(d, path.GetPoint(k + 1));
}

int EdgeCylinderRay::UsesPlate(const Plate& plate, int s) const {
    const unsigned bit = Bit(s);
    return (layout_.arcSections & bit) != 0 ||
                   (&plate == plate_ && (layout_.plateSections & bit) != 0)
               ? 1
               : 0;
}

int EdgeCylinderRay::UsesCylinder(const Cylinder& cylinder, int s) const {
    return &cylinder == cylinder_ && (layout_.cylinderSections & Bit(s)) != 0 ? 1 : 0;
}

void EdgeCylinderRay::DiffractAtEdge(ElecField& field, const Vector3& p1, const Vector3& d,
                                     const Vector3& p2, double distanceFactor) {
    // The wedge state belongs to the ray that arrives at d: each path of a
    // two-path class arrives from its own point.
    edge_.ComputeWedgeNormals(p1, p2);
    edge_.DiffractedField(field, nullptr, nullptr, nullptr, nullptr, nullptr, p1, d, p2, 1, 0, 0, 1,
                          distanceFactor);
}

Vector3 EdgeCylinderRay::CornerPoint(int corner) const {
    return corner == 1 ? edge_.Start() : edge_.End();
}

bool EdgeCylinderRay::CornerReflectionPoint(const Vector3& q, const Vector3& far,
                                            Vector3& rc) const {
    return cylinder_->FindReflectionPoints(far, q, rc) != 0 && cylinder_->IsOnSurface(rc) != 0 &&
           cylinder_->Blocks(far, rc, 1) == 0;
}

void EdgeCylinderRay::DiffractAtCorner(EMSource& source, ElecField& field, int corner,
                                       const ElecField& atEdge, const Vector3& p1,
                                       const Vector3& d, const Vector3& p2,
                                       double distanceFactor) {
    // The edge's own field of this call is not used: the corner takes the
    // edge's coefficients for its ray from p1 to p2.
    LentField<ElecField> edgeField(source.GetElecField());
    edgeField->CopyFrom(atEdge);
    edge_.ComputeWedgeNormals(p1, p2);
    edge_.DiffractedField(*edgeField, corner == 1 ? &field : nullptr,
                          corner == 1 ? nullptr : &field, nullptr, nullptr, nullptr, p1, d, p2, 1,
                          0, 1, onEdge_ ? 1 : 0, distanceFactor);
}

template <typename Spreading>
double EdgeCylinderRay::DistanceFactor(const Wavefront& diffracted, const Wavefront& undiffracted,
                                       Spreading spreading) {
    const double factor = spreading(undiffracted) / spreading(diffracted);
    return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

double EdgeCylinderRay::StraightSpreading(const Wavefront& w, double r) {
    return (w.rho1 / (w.rho1 + r)) * (w.rho2 / (w.rho2 + r));
}

double EdgeCylinderRay::ReflectionGrazingShare(const Vector3& p1, const Vector3& rc,
                                               const Vector3& p2) const {
    const double s1 = (rc - p1).Length();
    const double s2 = (p2 - rc).Length();
    const double cosTheta = cylinder_->SurfaceNormal(rc).Dot((p2 - rc) / s2);
    // Lengths in wavelengths: k = 2 pi.
    const double argument = 4.0 * PI * s1 * s2 / (s1 + s2) * cosTheta * cosTheta;
    return 1.0 - CubicStep(argument / kGrazingTransition);
}

double EdgeCylinderRay::CreepingGrazingShare(double fock) {
    return 1.0 - CubicStep(fock / kGrazingFock);
}

double EdgeCylinderRay::BlendFactors(double curved, double straight, double share) {
    return std::pow(curved, 1.0 - share) * std::pow(straight, share);
}

double EdgeCylinderRay::StraightFactor(ElecField& field, const Wavefront& straight,
                                       const Vector3& p1, const Vector3& d, const Vector3& p2,
                                       double share) const {
    if (share <= 0.0) return 1.0;
    // The edge's distance parameter is the undiffracted over the diffracted
    // squared spreading from d to p2 (Edge::EdgeDistanceParameter).
    const auto parameter = [&](const Wavefront& w) {
        Wavefront undiffracted;
        edge_.DiffractedWavefront(w, p1, d, p2, undiffracted);
        return (w.rho1 / undiffracted.rho1) * (w.rho2 / undiffracted.rho2) /
               edge_.DiffractedSpreading(w, p1, d, p2);
    };
    const Wavefront own{field.GetSourceAxis(), Vector3(), field.GetRadius1(), field.GetRadius2()};
    const double ratio = parameter(straight) / parameter(own);
    return std::isfinite(ratio) && ratio > 0.0 ? std::pow(ratio, share) : 1.0;
}

int EdgeCylinderRay::FindReflectionPath(const Vector3& source, const Vector3& observer,
                                        double radius, bool cylinderFirst, bool beyondEnds) {
    const Vector3 searched = source == observer ? observer + Vector3(radius, 0.0, 0.0) : observer;
    const Cylinder& cylinder = *cylinder_;
    // The neighbours of the reflection for the edge point d, and those of the
    // diffraction for the reflection point rc.
    const auto reflectionEnds = [&](const Vector3& d) {
        return cylinderFirst ? std::make_pair(source, d) : std::make_pair(d, searched);
    };
    const auto diffractionEnds = [&](const Vector3& rc) {
        return cylinderFirst ? std::make_pair(rc, searched) : std::make_pair(source, rc);
    };
    Pass pass;
    const bool converged = Converge(
        [&](const Vector3& d, Pass& p) {
            const auto ends = reflectionEnds(d);
            Vector3 rc;
            if (cylinder.FindReflectionPoints(ends.first, ends.second, rc) == 0) return false;
            p.cylinderPoints[0] = rc;
            p.watched = rc;
            const auto edgeEnds = diffractionEnds(rc);
            p.edgePoint = edge_.KellerPoint(edgeEnds.first, edgeEnds.second);
            return true;
        },
        false, pass);
    if (!converged) return 0;
    Vector3 rc = pass.cylinderPoints[0];
    Vector3 d = pass.edgePoint;
    onEdge_ = true;
    if (beyondEnds && !edge_.SpansFoot(d)) {
        // As the single edge ray's: the nearer end moved inwards, so that
        // the corner's own side of the boundary is exact (Edge::CornerField).
        onEdge_ = false;
        d = NearerEnd(edge_, d);
        edge_.DisplaceAlongEdge(d);
        const auto ends = reflectionEnds(d);
        if (cylinder.FindReflectionPoints(ends.first, ends.second, rc) == 0) return 0;
    }
    const auto [from, to] = reflectionEnds(d);
    const auto [before, after] = diffractionEnds(rc);
    if (cylinder.IsOnSurface(rc) == 0 || !edge_.InBox(d) || cylinder.Blocks(from, rc, 1) != 0 ||
        cylinder.Blocks(from, to, 1) != 0 || d.Distance(before) < kMinRayLength ||
        d.Distance(after) < kMinRayLength) {
        return 0;
    }
    TestFarField(observer);
    SetPathCount(1);
    if (cylinderFirst) {
        SetPath(1, {source, rc, d, observer});
    } else {
        SetPath(1, {source, d, rc, observer});
    }
    cylinder.CheckReflectionLaw(from, rc, to);
    return 1;
}

int EdgeCylinderRay::FindCreepingPaths(const Vector3& source, const Vector3& observer,
                                       bool cylinderFirst) {
    SetPathCount(2);
    SetPathValid(1, 0);
    SetPathValid(2, 0);
    // A segment observed at itself has no path around the cylinder and over
    // an edge.
    if (source == observer) return 0;
    const Cylinder& cylinder = *cylinder_;
    // The creeping points are searched from the path's end beside the
    // cylinder, the edge point from the other end.
    const Vector3& outer = cylinderFirst ? source : observer;
    const Vector3& across = cylinderFirst ? observer : source;
    int found = 0;
    for (int i = 1; i <= 2; ++i) {
        // Traced backwards from the observer, the wave that runs around the
        // axis in sense i reaches the observer's side first in the other.
        const int sense = cylinderFirst ? Sense(i) : 1 - Sense(i);
        Pass pass;
        // Only a search from the source fails when it converges on the
        // second pass.
        const bool converged = Converge(
            [&](const Vector3& d, Pass& p) {
                Vector3 outerPoint, innerPoint;
                if (cylinder.FindDiffractionPoints(outer, d, outerPoint, innerPoint, sense) == 0) {
                    return false;
                }
                p.cylinderPoints[0] = cylinderFirst ? outerPoint : innerPoint;
                p.cylinderPoints[1] = cylinderFirst ? innerPoint : outerPoint;
                p.watched = outerPoint;
                p.edgePoint = edge_.KellerPoint(innerPoint, across);
                return true;
            },
            cylinderFirst, pass);
        if (!converged) continue;
        const Vector3 q1 = pass.cylinderPoints[0];
        const Vector3 q2 = pass.cylinderPoints[1];
        const Vector3 d = pass.edgePoint;
        // The neighbours on the path: before Q1, on either side of D, after Q2.
        const Vector3& intoQ1 = cylinderFirst ? source : d;
        const Vector3& beforeD = cylinderFirst ? q2 : source;
        const Vector3& afterD = cylinderFirst ? observer : q1;
        const Vector3& outOfQ2 = cylinderFirst ? d : observer;
        if (cylinder.IsOnSurface(q1) == 0 || cylinder.IsOnSurface(q2) == 0 ||
            cylinder.Blocks(intoQ1, q1, 1) != 0 || !edge_.InBox(d) ||
            d.Distance(beforeD) < kMinRayLength || d.Distance(afterD) < kMinRayLength) {
            continue;
        }
        if (cylinderFirst) {
            SetPath(i, {source, q1, q2, d, observer});
        } else {
            SetPath(i, {source, d, q1, q2, observer});
        }
        cylinder.CheckDiffractionLaw(intoQ1, q1, q2, outOfQ2);
        found = 1;
    }
    if (found != 0) TestFarField(observer);
    return found;
}

double EdgeCylinderRay::UndiffractedShare(const Vector3& rc, const Vector3& d,
                                          const Vector3& far) const {
    return EdgeTransitionShare(rc, d, far, (d - rc).Length());
}

double EdgeCylinderRay::EdgeTransitionShare(const Vector3& in, const Vector3& d, const Vector3& out,
                                            double distance, bool reflections) const {
    const Vector3& along = edge_.Direction();
    const auto across = [&](const Vector3& v) {
        const Vector3 w = v - along * v.Dot(along);
        const double length = w.Length();
        return length > 0.0 ? w / length : Vector3();
    };
    // The incoming leg continued, and mirrored in each face for the
    // reflection boundaries, against the outgoing one.
    const Vector3 incoming = across(d - in);
    const Vector3 outgoing = across(out - d);
    double cosDelta = incoming.Dot(outgoing);
    for (int i = 1; reflections && i <= edge_.FaceCount(); ++i) {
        const Vector3& face = edge_.FaceVector(i);
        const Vector3 mirrored = face * (2.0 * incoming.Dot(face)) - incoming;
        cosDelta = std::max(cosDelta, mirrored.Dot(outgoing));
    }
    // Lengths in wavelengths: k = 2 pi.
    const double argument = 2.0 * PI * distance * (1.0 - cosDelta);
    return 1.0 - CubicStep(argument / kEdgeTransition);
}

void EdgeCylinderRay::LegsAtEdge(const RayPath& path, double& toD, double& pastD) const {
    const int k = layout_.edgePoint;
    toD = 0.0;
    for (int m = 1; m < k; ++m) toD += path.GetPoint(m).Distance(path.GetPoint(m + 1));
    pastD = 0.0;
    for (int m = k; m < path.PointCount(); ++m) {
        pastD += path.GetPoint(m).Distance(path.GetPoint(m + 1));
    }
}

double EdgeCylinderRay::WholeLegsShare(const RayPath& path, double toD, double pastD,
                                       bool reflections) const {
    const int k = layout_.edgePoint;
    // The undiffracted ray's Fresnel distance over the whole legs.
    return EdgeTransitionShare(path.GetPoint(k - 1), path.GetPoint(k), path.GetPoint(k + 1),
                               toD * pastD / (toD + pastD), reflections);
}

void EdgeCylinderRay::KnifeEdgeLengths(const RayPath& path, int s, double& before,
                                       double& after) const {
    const int k = layout_.edgePoint;
    double toD = 0.0;
    double pastD = 0.0;
    LegsAtEdge(path, toD, pastD);
    if (!(toD > 0.0 && pastD > 0.0)) return;
    const double share = WholeLegsShare(path, toD, pastD, true);
    if (s < k) {
        after -= (1.0 - share) * pastD;
    } else {
        before -= (1.0 - share) * toD;
    }
}

double EdgeCylinderRay::PlainRimWeight(const RayPath& path) const {
    double toD = 0.0;
    double pastD = 0.0;
    LegsAtEdge(path, toD, pastD);
    if (!(toD > 0.0 && pastD > 0.0)) return 0.0;
    return WholeLegsShare(path, toD, pastD, false);
}

void EdgeCylinderRay::Sum(EMSource& source, ElecField*& e, MagneticField*& h,
                          const std::function<ElecField*(const RayPath&, int)>& pathField,
                          const char* label, bool cylinderFirst) {
    if (cylinderFirst) {
        SumPaths(source, e, h, pathField, label, cylinder_->Number(), plate_->Number(),
                 edgeNumber_);
    } else {
        SumPaths(source, e, h, pathField, label, plate_->Number(), edgeNumber_,
                 cylinder_->Number());
    }
}

// ---- RC-DE ----------------------------------------------------------------------------

RefCylDifEdgeRayNF::RefCylDifEdgeRayNF(double frequency, int cornerDiffraction)
    : EdgeCylinderRay(frequency, {1, 3, Bit(2) | Bit(3), 0, Bit(1) | Bit(2)}),
      cornerDiffraction_(cornerDiffraction) {}

int RefCylDifEdgeRayNF::FindPaths(const Cylinder& cylinder, const Plate& plate, int edgeNumber,
                                  const Vector3& source, const Vector3& observer, double radius) {
    if (!Start(plate, edgeNumber, cylinder, radius)) return 0;
    return FindReflectionPath(source, observer, radius, true, cornerDiffraction_ != 0);
}

ElecField* RefCylDifEdgeRayNF::ReflectedTowards(EMSource& source, const Vector3& s,
                                                const Vector3& rc, const Vector3& q,
                                                const Vector3& o, Wavefront* straight) {
    // The reflection as the cylinder's own ray takes it for an observer as
    // far along: the radiator's field carried back over the whole path and
    // the coefficients' transition of its end, so that the diffracted field
    // jumps by that ray's field across the edge's shadow boundary.
    const double onward = (o - q).Length();
    LentField<ElecField> field(
        CarriedBackField(source, s, rc, (q - rc).Length() + onward, ObservationRadius()));
    const RayPath& path = *GetPath(1);
    path.TransmitEField(*field, nullptr, 1);
    if (straight != nullptr) {
        const double on = (q - rc).Length();
        *straight = {field->GetSourceAxis(), Vector3(), field->GetRadius1() + on,
                     field->GetRadius2() + on};
    }
    GetCylinder().ReflectedField(*field, s, rc, q, 1,
                                 {nullptr, onward, UndiffractedShare(rc, q, o)});
    path.TransmitEField(*field, nullptr, 2);
    return field.Take();
}

ElecField* RefCylDifEdgeRayNF::CornerIncidence(EMSource& source, const Vector3& s,
                                               const Vector3& corner, const Vector3& o) {
    Vector3 rc;
    if (CornerReflectionPoint(corner, s, rc)) {
        return ReflectedTowards(source, s, rc, corner, o);
    }
    LentField<ElecField> none(source.GetElecField());
    none->Clear();
    return none.Take();
}

void RefCylDifEdgeRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    Sum(
        source, e, h,
        [&](const RayPath& path, int) {
            const Vector3 rc = path.GetPoint(2);
            const Vector3 d = path.GetPoint(3);
            const Vector3 o = path.GetPoint(4);
            Wavefront straight;
            LentField<ElecField> field(
                ReflectedTowards(source, path.GetPoint(1), rc, d, o, &straight));
            if (IsCleared(*field)) return field.Take();
            const double factor = StraightFactor(*field, straight, rc, d, o,
                                                 ReflectionGrazingShare(path.GetPoint(1), rc, d));
            if (cornerDiffraction_ == 0) {
                DiffractAtEdge(*field, rc, d, o, factor);
            } else {
                // Each corner takes the field the cylinder reflects to it,
                // as from the apparent source of the wave at d.
                Edge& edge = WorkingEdge();
                const Vector3 apparent =
                    ApparentSource(d, (d - rc).Normalized(), edge.Direction(), rc,
                                   [&](const Vector3& u) { return field->EffectiveRadius(u); });
                LentField<ElecField> start(
                    CornerIncidence(source, path.GetPoint(1), edge.Start(), o));
                LentField<ElecField> end(CornerIncidence(source, path.GetPoint(1), edge.End(), o));
                edge.ComputeWedgeNormals(rc, o);
                edge.DiffractedField(*field, &*start, &*end, nullptr, nullptr, nullptr, apparent, d,
                                     o, 1, 0, 1, OnEdge() ? 1 : 0, factor);
                field->Add(*start);
                field->Add(*end);
            }
            // No rim diffraction carries the reflection on where its point
            // leaves the curved surface: it fades out before the rim instead
            // of stopping there, at each wire segment's own angle.
            GetCylinder().FadeAtEnd(*field, rc);
            return field.Take();
        },
        "RC-DE   (%i, %i, %i)  ", true);
}

// ---- DE-RC ----------------------------------------------------------------------------

DifEdgeRefCylRayNF::DifEdgeRefCylRayNF(double frequency, int cornerDiffraction)
    : EdgeCylinderRay(frequency, {1, 2, Bit(1) | Bit(2), 0, Bit(2) | Bit(3)}),
      cornerDiffraction_(cornerDiffraction) {}

int DifEdgeRefCylRayNF::FindPaths(const Plate& plate, int edgeNumber, const Cylinder& cylinder,
                                  const Vector3& source, const Vector3& observer, double radius) {
    if (!Start(plate, edgeNumber, cylinder, radius)) return 0;
    return FindReflectionPath(source, observer, radius, false, cornerDiffraction_ != 0);
}

ElecField* DifEdgeRefCylRayNF::CornerField(EMSource& source, const ElecField& atEdge,
                                           const Vector3& d, const Vector3& apparent, int corner,
                                           const Vector3& o, double distanceFactor) {
    const RayPath& path = *GetPath(1);
    const Vector3& s = path.GetPoint(1);
    const Vector3 q = CornerPoint(corner);
    Vector3 rc;
    const bool reflects = CornerReflectionPoint(q, o, rc);
    // The incident field, carried back over the corner's own path beyond it.
    const double onward = reflects ? (rc - q).Length() + (o - rc).Length() : (o - q).Length();
    LentField<ElecField> field(CarriedBackField(source, s, q, onward, ObservationRadius()));
    if (!reflects) {
        field->Clear();
        return field.Take();
    }
    path.TransmitEField(*field, nullptr, 1);
    const Cylinder& cylinder = GetCylinder();
    // The edge's coefficients at d are those of the edge's own path (its
    // distance parameter over |rc - d| times distanceFactor), here taken
    // over the distance to the apparent point: the incident wave at d is a
    // radiator's, spherical.
    const double radius = atEdge.GetRadius1();
    const double keller = (path.GetPoint(3) - d).Length();
    const double toPoint = (apparent - d).Length();
    const double edgeFactor =
        distanceFactor * (keller / (keller + radius)) / (toPoint / (toPoint + radius));
    DiffractAtCorner(source, *field, corner, atEdge, s, d, apparent, edgeFactor);
    if (IsCleared(*field)) return field.Take();
    // From the apparent point back to the reflection point: the spreading
    // and phase of the spherical wave from the corner.
    const double toApparent = (apparent - q).Length();
    const double toReflection = (rc - q).Length();
    const double phase = -cylinder.Wave().k * (toReflection - toApparent);
    field->Multiply(Complex(std::cos(phase), std::sin(phase)) * (toApparent / toReflection));
    const Vector3 ray = (rc - q) / toReflection;
    Vector3 x1 = GetEdge().Direction().Cross(ray);
    if (x1.Length() < 1e-6) x1 = ray.Cross(Vector3(0.0, 0.0, 1.0));
    if (x1.Length() < 1e-6) x1 = ray.Cross(Vector3(1.0, 0.0, 0.0));
    x1 = x1.Normalized();
    const Vector3 x2 = ray.Cross(x1);
    field->SetSource(4, x1, x2, toReflection, toReflection);
    path.TransmitEField(*field, nullptr, 2);
    // The undiffracted ray from s over the corner, as for the edge.
    const double undiffractedRadius = (q - s).Length() + toReflection;
    const Wavefront undiffracted{x1, x2, undiffractedRadius, undiffractedRadius};
    cylinder.ReflectedField(*field, q, rc, o, 1, {&undiffracted, 0.0, UndiffractedShare(rc, q, s)});
    return field.Take();
}

void DifEdgeRefCylRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    Sum(
        source, e, h,
        [&](const RayPath& path, int) {
            const Vector3 d = path.GetPoint(2);
            const Vector3 rc = path.GetPoint(3);
            const Vector3 o = path.GetPoint(4);
            // As for RC-DE: the radiator's field over the whole path, and the
            // reflection's transition that of the undiffracted ray.
            LentField<ElecField> field(CarriedBackField(
                source, path.GetPoint(1), d, (rc - d).Length() + (o - rc).Length(),
                ObservationRadius()));
            path.TransmitEField(*field, nullptr, 1);
            Wavefront diffracted, undiffracted;
            GetEdge().DiffractedWavefront(*field, path.GetPoint(1), d, rc, diffracted,
                                          undiffracted);
            const double onward = (o - rc).Length();
            const double factor = BlendFactors(
                DistanceFactor(diffracted, undiffracted,
                               [&](const Wavefront& w) {
                                   return GetCylinder().ReflectedSpreading(w, d, rc, o);
                               }),
                DistanceFactor(diffracted, undiffracted,
                               [&](const Wavefront& w) { return StraightSpreading(w, onward); }),
                ReflectionGrazingShare(d, rc, o));
            LentField<ElecField> corners(source.GetElecField());
            corners->Clear();
            if (cornerDiffraction_ != 0 && !IsCleared(*field)) {
                // The point the wave from the observer, reflected at rc,
                // seems to come from at d: RC-DE's corners diffract as from
                // there.
                const Vector3 apparent = ApparentSource(
                    d, (d - rc).Normalized(), GetEdge().Direction(), rc,
                    [&](const Vector3& u) { return GetCylinder().ReflectedRadius(o, rc, d, u); });
                for (int corner = 1; corner <= 2; ++corner) {
                    LentField<ElecField> one(
                        CornerField(source, *field, d, apparent, corner, o, factor));
                    corners->Add(*one);
                }
            }
            if (OnEdge()) {
                DiffractAtEdge(*field, path.GetPoint(1), d, rc, factor);
                path.TransmitEField(*field, nullptr, 2);
                if (!IsCleared(*field)) {
                    GetCylinder().ReflectedField(
                        *field, d, rc, o, 1,
                        {&undiffracted, 0.0, UndiffractedShare(rc, d, path.GetPoint(1))});
                }
            } else {
                field->Clear();
            }
            if (cornerDiffraction_ != 0) field->Add(*corners);
            // As for RC-DE.
            GetCylinder().FadeAtEnd(*field, rc);
            return field.Take();
        },
        "DE-RC   (%i, %i, %i)  ", false);
}

// ---- DC-DE ----------------------------------------------------------------------------

DifCylDifEdgeRayNF::DifCylDifEdgeRayNF(double frequency)
    : EdgeCylinderRay(frequency, {2, 4, Bit(3) | Bit(4), Bit(2), Bit(1) | Bit(2) | Bit(3)}) {}

int DifCylDifEdgeRayNF::FindPaths(const Cylinder& cylinder, const Plate& plate, int edgeNumber,
                                  const Vector3& source, const Vector3& observer, double radius) {
    if (!Start(plate, edgeNumber, cylinder, radius)) return 0;
    return FindCreepingPaths(source, observer, true);
}

void DifCylDifEdgeRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    Sum(
        source, e, h,
        [&](const RayPath& path, int i) {
            const Vector3 q2 = path.GetPoint(3);
            const Vector3 d = path.GetPoint(4);
            const Vector3 q1 = path.GetPoint(2);
            LentField<ElecField> field(source.Field(q1, 0.0));
            path.TransmitEField(*field, nullptr, 1);
            // The incident wave carried on to d past the surface (the
            // creeping arc taken as its chord, as its reverse takes it).
            const double on = (q2 - q1).Length() + (d - q2).Length();
            const Wavefront straight{field->GetSourceAxis(), Vector3(), field->GetRadius1() + on,
                                     field->GetRadius2() + on};
            GetCylinder().DiffractedField(*field, path.GetPoint(1), q1, q2, d, Sense(i), 1);
            if (IsCleared(*field)) return field.Take();
            path.TransmitEField(*field, nullptr, 3);
            const double share =
                CreepingGrazingShare(GetCylinder().CreepingFockParameter(q1, q2, d, Sense(i)));
            DiffractAtEdge(*field, q2, d, path.GetPoint(5),
                           StraightFactor(*field, straight, q2, d, path.GetPoint(5), share));
            field->Multiply(PathShare(i));
            return field.Take();
        },
        "DC-DE   (%i, %i, %i)  ", true);
}

// ---- DE-DC ----------------------------------------------------------------------------

DifEdgeDifCylRayNF::DifEdgeDifCylRayNF(double frequency)
    : EdgeCylinderRay(frequency, {2, 2, Bit(1) | Bit(2), Bit(3), Bit(2) | Bit(3) | Bit(4)}) {}

int DifEdgeDifCylRayNF::FindPaths(const Plate& plate, int edgeNumber, const Cylinder& cylinder,
                                  const Vector3& source, const Vector3& observer, double radius) {
    if (!Start(plate, edgeNumber, cylinder, radius)) return 0;
    return FindCreepingPaths(source, observer, false);
}

void DifEdgeDifCylRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    Sum(
        source, e, h,
        [&](const RayPath& path, int i) {
            const Vector3 d = path.GetPoint(2);
            const Vector3 q1 = path.GetPoint(3);
            LentField<ElecField> field(source.Field(d, 0.0));
            path.TransmitEField(*field, nullptr, 1);
            Wavefront diffracted, undiffracted;
            GetEdge().DiffractedWavefront(*field, path.GetPoint(1), d, q1, diffracted,
                                          undiffracted);
            const Vector3 q2 = path.GetPoint(4);
            const Vector3 o = path.GetPoint(5);
            const double onward = (q2 - q1).Length() + (o - q2).Length();
            const double factor = BlendFactors(
                DistanceFactor(diffracted, undiffracted,
                               [&](const Wavefront& w) {
                                   return GetCylinder().CreepingSpreading(w, d, q1, q2, o,
                                                                          Sense(i));
                               }),
                DistanceFactor(diffracted, undiffracted,
                               [&](const Wavefront& w) { return StraightSpreading(w, onward); }),
                CreepingGrazingShare(GetCylinder().CreepingFockParameter(q1, q2, o, Sense(i))));
            DiffractAtEdge(*field, path.GetPoint(1), d, q1, factor);
            if (IsCleared(*field)) return field.Take();
            path.TransmitEField(*field, nullptr, 2);
            GetCylinder().DiffractedField(*field, d, q1, q2, o, Sense(i), 1);
            field->Multiply(PathShare(i));
            return field.Take();
        },
        "DE-DC   (%i, %i, %i)  ", false);
}

}  // namespace orvo
