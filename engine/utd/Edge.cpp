#include "Edge.h"

#include <cmath>

#include "GeometryFunctions.h"
#include "PlanarSurface.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr float TWO_PI = 6.2831855f;

}  // namespace

Edge::Edge(float x1, float y1, float z1, float x2, float y2, float z2)
    : Line(x1, y1, z1, x2, y2, z2) {
    Reset();
}

Edge::Edge(const Vector3& start, const Vector3& end) : Line(start, end) { Reset(); }

Edge::Edge(const Edge& other) : Line(other) {
    Reset();
    wave_.frequencyMHz = other.wave_.frequencyMHz;
    active_ = other.active_;
    interiorAngle_ = other.interiorAngle_;
    n_ = other.n_;
    oFace_ = other.oFace_;
    nFace_ = other.nFace_;
}

void Edge::Reset() {
    wave_ = WaveNumber();
    interiorAngle_ = 0.0f;
    n_ = 2.0f;
    exteriorAngle_ = 360.0f;
    active_ = 1;
    faceCount_ = 0;
    oFace_ = 1;
    nFace_ = 1;
    faceVectors_.assign(2, Vector3());
    facePlates_.assign(2, nullptr);
    oFaceNormal_ = Vector3();
    nFaceNormal_ = Vector3();
}

void Edge::Reflect(const Vector3& signs) {
    static const char* const kMessages[3] = {
        "Reflecting an edge in zy-plane that crosses zy-plane",
        "Reflecting an edge in zx-plane that crosses zx-plane",
        "Reflecting an edge in xy-plane that crosses xy-plane"};
    const float startCoords[3] = {start_.x, start_.y, start_.z};
    const float endCoords[3] = {end_.x, end_.y, end_.z};
    const float signCoords[3] = {signs.x, signs.y, signs.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (signCoords[axis] == -1.0f && startCoords[axis] * endCoords[axis] < 0.0f) {
            ReportError("Edge", "%s", kMessages[axis]);
            return;
        }
    }
    start_.Set(start_.x * signs.x, start_.y * signs.y, start_.z * signs.z);
    end_.Set(end_.x * signs.x, end_.y * signs.y, end_.z * signs.z);
    UpdateDirection();
}

void Edge::SetFrequency(float mhz) {
    Scale(mhz / wave_.frequencyMHz);
    wave_ = WaveNumber();
    wave_.frequencyMHz = mhz;
}

void Edge::AddFace(const Vector3& faceVector, const PlanarSurface* plate) {
    ++faceCount_;
    faceVectors_.resize(static_cast<std::size_t>(faceCount_) + 1);
    facePlates_.resize(static_cast<std::size_t>(faceCount_) + 1, nullptr);
    faceVectors_[faceCount_] = faceVector;
    facePlates_[faceCount_] = plate;
}

void Edge::AttachToPlate(const PlanarSurface& plate) {
    if (faceCount_ == 0) faceCount_ = 1;
    faceVectors_[1] = plate.Normal().Cross(direction_);
    facePlates_[1] = &plate;
}

void Edge::JoinFace(const PlanarSurface& other, int otherEdge) {
    Edge* shared = other.GetEdge(otherEdge);
    if (shared == nullptr) {
        ReportError("Edge", "Joining to invalid edge %i", otherEdge);
        return;
    }
    AddFace(shared->FaceVector(shared->oFace_), &other);
    shared->SetActive(false);
}

void Edge::JoinSurface(const PlanarSurface& other) {
    AddFace(direction_.Cross(other.Normal()), &other);
    AddFace(other.Normal().Cross(direction_), &other);
}

const Vector3& Edge::FaceVector(int i) const {
    static const Vector3 kZero;
    if (i < 1 || i > faceCount_) return kZero;
    return faceVectors_[i];
}

const PlanarSurface* Edge::FacePlate(int i) const {
    if (i < 1 || i > faceCount_) return nullptr;
    return facePlates_[i];
}

void Edge::SourceDirections(const Vector3& p, Vector3& r, Vector3& s) const {
    r = (p - start_).Normalized();
    s = direction_.Cross(r).Cross(direction_).Normalized();
}

bool Edge::InFacePlane(const Vector3& s) const {
    for (int i = 1; i <= faceCount_; ++i) {
        if (std::fabs(s.Dot(faceVectors_[i])) > 0.999999f) return true;
    }
    return false;
}

float Edge::TurnAngle(const Vector3& s, const Vector3& v) const {
    const float angle = SafeAcos(s.Dot(v));
    return direction_.Dot(s.Cross(v)) < 0.0f ? TWO_PI - angle : angle;
}

int Edge::ComputeWedgeNormals(const Vector3& p1, const Vector3& p2) {
    Vector3 r;
    Vector3 s;
    SourceDirections(p1, r, s);
    if (InFacePlane(s)) SourceDirections(p2, r, s);
    if (faceCount_ <= 1) {
        SingleFaceWedge(r);
    } else {
        MultiFaceWedge(s);
    }
    return 1;
}

void Edge::SingleFaceWedge(const Vector3& r) {
    interiorAngle_ = 0.0f;
    oFace_ = 1;
    nFace_ = 1;
    const PlanarSurface* plate = facePlates_[1];
    Vector3 normal = plate != nullptr ? plate->Normal() : Vector3();
    const float side = normal.Dot(r);
    if (side < 0.0f && std::fabs(side) > 1e-6f) normal = -normal;
    oFaceNormal_ = normal;
    nFaceNormal_ = normal;
    n_ = 2.0f;
    exteriorAngle_ = 360.0f;
}

void Edge::MultiFaceWedge(const Vector3& s) {
    float maximum = 0.0f;
    float minimum = TWO_PI;
    for (int i = 1; i <= faceCount_; ++i) {
        const float angle = TurnAngle(s, faceVectors_[i]);
        if (angle > maximum) {
            maximum = angle;
            nFace_ = i;
        }
        if (angle < minimum) {
            minimum = angle;
            oFace_ = i;
        }
    }
    const Vector3& fo = faceVectors_[oFace_];
    const Vector3& fn = faceVectors_[nFace_];
    float exterior = SafeAcos(fn.Dot(fo));
    if (direction_.Dot(fn.Cross(fo)) < 0.0f) exterior = TWO_PI - exterior;
    exteriorAngle_ = exterior * 57.29578f;
    interiorAngle_ = maximum - minimum;
    n_ = 2.0f - interiorAngle_ / PI;
    oFaceNormal_ = FaceNormal(s, oFace_, minimum, true);
    nFaceNormal_ = FaceNormal(s, nFace_, maximum, false);
}

Vector3 Edge::FaceNormal(const Vector3& s, int face, float limit, bool oFace) const {
    const Vector3& f = faceVectors_[face];
    Vector3 v = direction_.Cross(f);
    // The o-face normal must not turn the test point beyond the o-face; the
    // n-face normal must not turn it before the n-face.
    auto wrongSide = [&](const Vector3& candidate) {
        const float angle = TurnAngle(s, f + candidate * 0.001f);
        return oFace ? angle > limit : angle < limit;
    };
    if (wrongSide(v)) {
        v = -v;
        if (wrongSide(v) && v.Dot(s) > 0.01f) {
            ReportWarning("Edge", "Computation of wedge normals failed");
        }
    }
    return v;
}

void Edge::WedgeNormals(Vector3& oFaceNormal, Vector3& nFaceNormal) const {
    oFaceNormal = oFaceNormal_;
    nFaceNormal = nFaceNormal_;
}

const Vector3& Edge::IlluminatedFace() const { return FaceVector(oFace_); }

Vector3 Edge::GetEndPoint(int i) const { return i == 1 ? start_ : End(); }

Vector3 Edge::DiffractionPoint(const Vector3& p1, const Vector3& p2) {
    ComputeWedgeNormals(p1, p2);
    const Vector3& e = direction_;
    const Vector3 q1 = start_ + e * (p1 - start_).Dot(e);
    const Vector3 q2 = start_ + e * (p2 - start_).Dot(e);
    const float d1 = p1.Distance(q1);
    const float d2 = p2.Distance(q2);
    // Equal angles with the edge: the foot of p1 moved by the share d1/(d1+d2)
    // of the separation along the edge.
    const float t = (d1 + d2 > 1e-9f) ? d1 * (p2 - p1).Dot(e) / (d1 + d2) : 1e9f;
    return q1 + e * t;
}

int Edge::CheckDiffractionLaw(const Vector3& p1, const Vector3& d, const Vector3& p2) const {
    const Vector3 dIn = (d - p1).Normalized();
    const Vector3 dOut = (p2 - d).Normalized();
    return std::fabs(direction_.Dot(dIn) - direction_.Dot(dOut)) <= 0.01f ? 1 : 0;
}

int Edge::IsOnFacePlateEdge(const Vector3& point) const {
    const PlanarSurface* oPlate = FacePlate(oFace_);
    const PlanarSurface* nPlate = FacePlate(nFace_);
    if (oPlate != nullptr && oPlate->IsOnEdge(point)) return 1;
    if (nPlate != nullptr && nPlate->IsOnEdge(point)) return 1;
    return 0;
}

void Edge::Displace(Vector3& point, float distance) const {
    if (faceCount_ <= 1) {
        point -= faceVectors_[1] * distance;
        return;
    }
    if (oFace_ == 0) {
        ReportError("Edge", "Must compute illuminated angle before calling Displace");
        return;
    }
    const Vector3 bisector = (faceVectors_[oFace_] + faceVectors_[nFace_]).Normalized();
    if (interiorAngle_ > PI) {
        point += bisector * distance;
    } else {
        point -= bisector * distance;
    }
}

void Edge::DisplaceAlongEdge(Vector3& point) const {
    const bool nearerStart = point.Distance(end_) >= point.Distance(start_);
    point += direction_ * (nearerStart ? 1e-5f : -1e-5f);
}

}  // namespace orvo
