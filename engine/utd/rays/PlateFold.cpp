#include "PlateFold.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Edge.h"
#include "Plate.h"

namespace orvo {

namespace {

// A corner of a plate this near (wavelengths) another plate's plane, or the
// fold line, lies on it: plates join along edges that agree within 1e-6.
constexpr double kOnLine = 1e-6;

// How near a corner of a plate whose corners lie within extent
// (wavelengths) of each other comes to a plane or a line through the plate
// and still lies on it: typed corners put a plate's own corners that far off
// its plane, and a fold's corners that far off the line where the planes
// meet, in proportion to the plate's size.
double OnLineTolerance(double extent) { return kOnLine + Edge::kImageCornerTolerance * extent; }

// The largest distance (wavelengths) of a corner of plate from its first.
double Extent(const Plate& plate) {
    double extent = 0.0;
    for (int i = 2; i <= plate.EdgeCount(); ++i) {
        extent = std::max(extent, plate.GetSide(i)->Start().Distance(plate.GetSide(1)->Start()));
    }
    return extent;
}

double Height(const Plate& plate, const Vector3& point) {
    return plate.Normal().Dot(point - plate.GetSide(1)->Start());
}

// The side of a's plane on which plate b lies: 1 or -1, 0 when b reaches
// both sides.
int SideOf(const Plate& a, const Plate& b) {
    const double onPlane = OnLineTolerance(std::max(Extent(a), Extent(b)));
    bool above = false;
    bool below = false;
    for (int i = 1; i <= b.EdgeCount(); ++i) {
        const double h = Height(a, b.GetSide(i)->Start());
        above = above || h > onPlane;
        below = below || h < -onPlane;
    }
    if (above == below) return 0;
    return above ? 1 : -1;
}

// True when both points lie on the side of a's plane where b lies, or b
// reaches both sides.
bool OpensTo(const Plate& a, const Plate& b, const Vector3& before, const Vector3& after) {
    const int side = SideOf(a, b);
    return side == 0 || (side * Height(a, before) > 0.0 && side * Height(a, after) > 0.0);
}

}  // namespace

PlateFold::PlateFold(const Plate& a, const Plate& b) : a_(a), b_(b) {
    const Vector3& na = a.Normal();
    const Vector3& nb = b.Normal();
    const Vector3 cross = na.Cross(nb);
    const double sine2 = cross.Dot(cross);
    line_ = sine2 > 1e-18;
    if (!line_) return;
    direction_ = cross / std::sqrt(sine2);
    // The point of both planes n . x = c nearest the origin.
    const double ca = na.Dot(a.GetSide(1)->Start());
    const double cb = nb.Dot(b.GetSide(1)->Start());
    const double cosine = na.Dot(nb);
    origin_ = (na * (ca - cb * cosine) + nb * (cb - ca * cosine)) / sine2;
}

bool PlateFold::Nearest(const Vector3& p, const Vector3& q, Vector3& point,
                        double& distance) const {
    // The nearest points p + t d and origin + s e of the two lines.
    const Vector3 d = q - p;
    const Vector3 w = p - origin_;
    const double dd = d.Dot(d);
    const double de = d.Dot(direction_);
    const double denominator = dd - de * de;
    if (!(denominator > 1e-12 * dd)) return false;
    const double dw = d.Dot(w);
    const double ew = direction_.Dot(w);
    const double t = (de * ew - dw) / denominator;
    if (!(t > 0.0 && t <= 1.0)) return false;
    const double s = (dd * ew - de * dw) / denominator;
    point = origin_ + direction_ * s;
    distance = (p + d * t).Distance(point);
    return true;
}

Vector3 PlateFold::IntoPlate(const Plate& plate) const {
    const auto across = [this](const Vector3& corner) {
        const Vector3 v = corner - origin_;
        return v - direction_ * v.Dot(direction_);
    };
    Vector3 farthest;
    for (int i = 1; i <= plate.EdgeCount(); ++i) {
        const Vector3 v = across(plate.GetSide(i)->Start());
        if (v.Length() > farthest.Length()) farthest = v;
    }
    if (!(farthest.Length() > kOnLine)) return Vector3();
    const Vector3 into = farthest / farthest.Length();
    const double onLine = OnLineTolerance(farthest.Length());
    for (int i = 1; i <= plate.EdgeCount(); ++i) {
        if (across(plate.GetSide(i)->Start()).Dot(into) < -onLine) return Vector3();
    }
    return into;
}

double PlateFold::Angle() const {
    if (!line_) return 0.0;
    const Vector3 fa = IntoPlate(a_);
    const Vector3 fb = IntoPlate(b_);
    if (fa.Length() == 0.0 || fb.Length() == 0.0) return 0.0;
    return std::acos(std::clamp(fa.Dot(fb), -1.0, 1.0));
}

double PlateFold::CornerAngle(const Vector3& point) const {
    if (!line_) return 0.0;
    const Vector3 fa = IntoPlate(a_);
    const Vector3 fb = IntoPlate(b_);
    const bool aEnds = fa.Length() > 0.0;
    const bool bEnds = fb.Length() > 0.0;
    if (aEnds && bEnds) return std::acos(std::clamp(fa.Dot(fb), -1.0, 1.0));
    if (aEnds == bEnds) return 0.0;
    const Vector3& across = aEnds ? b_.Normal() : a_.Normal();
    const Vector3& into = aEnds ? fa : fb;
    if (into.Dot(across) * across.Dot(point - origin_) <= 0.0) return 0.0;
    return PlanesCorner(point);
}

bool PlateFold::SpansPi(double count, double angle) const {
    const double tolerance = std::max(a_.ImageCornerTolerance(), b_.ImageCornerTolerance());
    return count >= 2.0 && angle > 0.0 && std::fabs(count * angle / PI - 1.0) < tolerance;
}

double PlateFold::PlanesCorner(const Vector3& point) const {
    const Vector3& na = a_.Normal();
    const Vector3& nb = b_.Normal();
    const double ha = na.Dot(point - origin_);
    const double hb = nb.Dot(point - origin_);
    if (ha == 0.0 || hb == 0.0) return 0.0;
    // Each plane's half across the fold on the point's side of the other.
    Vector3 halfA = direction_.Cross(na);
    if (halfA.Dot(nb) * hb < 0.0) halfA = -halfA;
    Vector3 halfB = direction_.Cross(nb);
    if (halfB.Dot(na) * ha < 0.0) halfB = -halfB;
    return std::acos(std::clamp(halfA.Dot(halfB), -1.0, 1.0));
}

bool PlateFold::IsImageFold(const Vector3& point) const {
    if (!line_) return false;
    const double angle = PlanesCorner(point);
    return angle > 0.0 && SpansPi(std::round(PI / angle), angle);
}

bool PlateFold::Holds(const Vector3& before, const Vector3& after) const {
    return OpensTo(a_, b_, before, after) && OpensTo(b_, a_, before, after);
}

}  // namespace orvo
