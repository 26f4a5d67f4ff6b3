#include "Edge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Constants.h"
#include "EdgeBoundary.h"
#include "ElecField.h"
#include "GeometryFunctions.h"
#include "GroundProximity.h"
#include "PlanarSurface.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr double TWO_PI = 2.0 * PI;
// Source or observer nearer than this (wavelengths) to a diffraction point
// gives no diffracted field.
constexpr double MIN_RAY_LENGTH = 1e-6;

Vector3 UnitOrZero(const Vector3& v) {
    const double length = v.Length();
    return length > 0.0 ? v / length : Vector3();
}

// e^{-j k s}.
Complex PhaseDelay(double k, double s) { return Complex(std::cos(k * s), -std::sin(k * s)); }

void ClearIfPresent(ElecField* field) {
    if (field != nullptr) field->Clear();
}

// A ray within this angle (radians) of a face grazes it: it is taken this
// far off the face on the face's free side, never on the face itself, where
// the wedge terms' boundaries meet. Inside the wedge's material a ray comes
// this near a face only by the rounding of a point on that face.
constexpr double kGrazing = 1e-6;
// A ray this near (radians) a face's plane lies in it: far above the
// rounding of a ray's direction built from points (1e-16 of their
// coordinates over the ray's length), far below kGrazing. Such a ray is
// taken on the o-face's side, the source's.
constexpr double kInFacePlane = 1e-9;

// The angle about the edge from the o-face, in (0, 2 pi), of a ray whose
// components across the edge are y along the o-face normal and x along the
// o-face vector, for a wedge whose free space spans exterior radians from
// the o-face: never on a face. Behind the o-face lies the material, or the
// other face's free side where the free space goes all round (a half
// plane): a ray just behind a half plane grazes its back, as the other
// face's side.
double WedgeAngle(double y, double x, double exterior) {
    double angle = PlanarAngle(y, x);
    if (angle < 0.0 && angle > -kInFacePlane) angle = 0.0;
    if (angle < 0.0) angle += TWO_PI;
    if (angle < kGrazing) return kGrazing;
    if (std::fabs(angle - exterior) < kGrazing) return exterior - kGrazing;
    if (angle > exterior && TWO_PI - angle < kGrazing) return kGrazing;
    return angle;
}

// True when a and b hold the same bits (signed zeros and all).
bool SameBits(double a, double b) {
    std::uint64_t left;
    std::uint64_t right;
    std::memcpy(&left, &a, sizeof left);
    std::memcpy(&right, &b, sizeof right);
    return left == right;
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// One warning per wedge normal that could not be put on the source's side.
void ReportWedgeFailures(int count) {
    for (int i = 0; i < count; ++i) ReportWarning("Edge", "Computation of wedge normals failed");
}

// sqrt(w) for real w, j sqrt(-w) for negative w.
Complex RealRoot(double w) {
    return w >= 0.0 ? Complex(std::sqrt(w), 0.0) : Complex(0.0, std::sqrt(-w));
}

// Reverses the part of an incident field along its ray s (unit): the
// near-field part of a point radiator's complete field. The coefficients
// weight every part but the hard one as soft, and the diffraction turns the
// incident frame (phi', beta', s') into the diffracted one (phi, beta, s).
// On the shadow boundary that turn reverses the transverse parts and keeps
// the one along the ray; on the reflection boundary the mirror reverses the
// part along the ray as it does the hard part. Entering reversed, the part
// along the ray joins the direct and the reflected field on both boundaries
// as the transverse parts do.
void ReverseAlongRay(ElecField& field, const Vector3& s) {
    field.ApplyReflectionCoefficients(s, s, Complex(-1.0, 0.0), Complex(1.0, 0.0));
}

}  // namespace

Edge::Edge(double x1, double y1, double z1, double x2, double y2, double z2)
    : Line(x1, y1, z1, x2, y2, z2) {
    Reset();
}

Edge::Edge(const Vector3& start, const Vector3& end) : Line(start, end) { Reset(); }

Edge::Edge(const Edge& other)
    : Line(other), startMetres_(other.startMetres_), endMetres_(other.endMetres_) {
    Reset();
    wave_.frequencyMHz = other.wave_.frequencyMHz;
    active_ = other.joinedAway_ != 0 ? 1 : other.active_;
    wedge_.interiorAngle = other.wedge_.interiorAngle;
    wedge_.n = other.wedge_.n;
    wedge_.oFace = other.wedge_.oFace;
    wedge_.nFace = other.wedge_.nFace;
    imageCornerTolerance_ = other.imageCornerTolerance_;
}

void Edge::CopyWedge(const Edge& other) {
    Line::operator=(other);
    wave_ = other.wave_;
    wedge_ = other.wedge_;
    active_ = other.active_;
    joinedAway_ = other.joinedAway_;
    joinedInto_ = other.joinedInto_;
    const std::size_t room = faceVectors_.capacity();
    faceVectors_.assign(other.faceVectors_.begin(), other.faceVectors_.end());
    // The kept wedges grow with the copy, so that none allocates later.
    if (faceVectors_.capacity() != room) {
        for (KeptWedge& kept : kept_) kept.faceVectors.reserve(faceVectors_.capacity());
    }
    facePlates_.assign(other.facePlates_.begin(), other.facePlates_.end());
    faceCount_ = other.faceCount_;
    groundBelow_ = other.groundBelow_;
    imageCornerTolerance_ = other.imageCornerTolerance_;
}

void Edge::Reset() {
    wave_ = WaveNumber();
    wedge_ = Wedge();
    active_ = 1;
    joinedAway_ = 0;
    joinedInto_ = nullptr;
    faceCount_ = 0;
    groundBelow_ = nullptr;
    faceVectors_.assign(2, Vector3());
    facePlates_.assign(2, nullptr);
}

void Edge::Reflect(const Vector3& signs) {
    static const char* const kMessages[3] = {
        "Reflecting an edge in zy-plane that crosses zy-plane",
        "Reflecting an edge in zx-plane that crosses zx-plane",
        "Reflecting an edge in xy-plane that crosses xy-plane"};
    const double startCoords[3] = {start_.x, start_.y, start_.z};
    const double endCoords[3] = {end_.x, end_.y, end_.z};
    const double signCoords[3] = {signs.x, signs.y, signs.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (signCoords[axis] == -1.0 && startCoords[axis] * endCoords[axis] < 0.0) {
            ReportError("Edge", "%s", kMessages[axis]);
            return;
        }
    }
    start_.Set(start_.x * signs.x, start_.y * signs.y, start_.z * signs.z);
    end_.Set(end_.x * signs.x, end_.y * signs.y, end_.z * signs.z);
    UpdateDirection();
}

void Edge::MoveEnds(const Vector3& start, const Vector3& end) {
    start_ = start;
    end_ = end;
    UpdateDirection();
}

// From the metres each time, never from the frequency before: a chain of
// rescalings would carry its roundings on, and the results at a frequency
// would depend on the frequencies solved before it.
void Edge::SetFrequency(double mhz) {
    if (wave_.frequencyMHz == SPEED_OF_LIGHT) {
        startMetres_ = start_;
        endMetres_ = end_;
    }
    start_ = startMetres_;
    end_ = endMetres_;
    Scale(mhz / SPEED_OF_LIGHT);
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
    AddFace(shared->FaceVector(shared->wedge_.oFace), &other);
    if (shared->active_ != 0) shared->joinedAway_ = 1;
    shared->active_ = 0;
    shared->joinedInto_ = this;
}

void Edge::JoinSurface(const PlanarSurface& other) {
    AddFace(direction_.Cross(other.Normal()), &other);
    AddFace(other.Normal().Cross(direction_), &other);
}

void Edge::ClearJoins() {
    if (faceCount_ > 1) faceCount_ = 1;
    faceVectors_.resize(2);
    facePlates_.resize(2);
    wedge_ = Wedge();
    if (joinedAway_ != 0) active_ = 1;
    joinedAway_ = 0;
    joinedInto_ = nullptr;
    groundBelow_ = nullptr;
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
        if (std::fabs(s.Dot(faceVectors_[i])) > 0.999999) return true;
    }
    return false;
}

double Edge::TurnAngle(const Vector3& s, const Vector3& v) const {
    // The exact angle: a clamped arc cosine reads every direction within 8
    // degrees of a face as lying in it, which gives a corner of pi/m seen
    // from near a plate a wedge factor off 1/m, and the fold diffracts.
    const double angle = std::acos(std::clamp(s.Dot(v), -1.0, 1.0));
    return direction_.Dot(s.Cross(v)) < 0.0 ? TWO_PI - angle : angle;
}

int Edge::ComputeWedgeNormals(const Vector3& p1, const Vector3& p2) {
    SetWedge(p1, p2);
    return 1;
}

bool Edge::SetWedge(const Vector3& p1, const Vector3& p2) {
    // Only wedges seen from p1 alone are kept.
    if (faceCount_ > 1 && RecallWedge(p1)) return false;
    Vector3 r;
    Vector3 s;
    SourceDirections(p1, r, s);
    const bool inFacePlane = InFacePlane(s);
    if (inFacePlane) SourceDirections(p2, r, s);
    if (faceCount_ <= 1) {
        SingleFaceWedge(r);
        return inFacePlane;
    }
    int warnings = 0;
    const bool complete = MultiFaceWedge(s, warnings);
    ReportWedgeFailures(warnings);
    if (complete && !inFacePlane) KeepWedge(p1, warnings);
    return inFacePlane;
}

void Edge::SingleFaceWedge(const Vector3& r) {
    wedge_.interiorAngle = 0.0;
    wedge_.oFace = 1;
    wedge_.nFace = 1;
    const PlanarSurface* plate = facePlates_[1];
    Vector3 normal = plate != nullptr ? plate->Normal() : Vector3();
    const double side = normal.Dot(r);
    if (side < 0.0 && std::fabs(side) > 1e-6) normal = -normal;
    wedge_.oFaceNormal = normal;
    wedge_.nFaceNormal = normal;
    wedge_.n = 2.0;
    wedge_.exteriorAngle = 360.0;
}

bool Edge::MultiFaceWedge(const Vector3& s, int& warnings) {
    double maximum = 0.0;
    double minimum = TWO_PI;
    // A face turned to by neither extreme leaves the last wedge's face.
    bool faceSet[2] = {false, false};
    for (int i = 1; i <= faceCount_; ++i) {
        const double angle = TurnAngle(s, faceVectors_[i]);
        if (angle > maximum) {
            maximum = angle;
            wedge_.nFace = i;
            faceSet[0] = true;
        }
        if (angle < minimum) {
            minimum = angle;
            wedge_.oFace = i;
            faceSet[1] = true;
        }
    }
    const Vector3& fo = faceVectors_[wedge_.oFace];
    const Vector3& fn = faceVectors_[wedge_.nFace];
    wedge_.exteriorAngle = TurnAngle(fn, fo) * (180.0 / PI);
    wedge_.interiorAngle = maximum - minimum;
    wedge_.n = 2.0 - wedge_.interiorAngle / PI;
    wedge_.oFaceNormal = FaceNormal(s, wedge_.oFace, minimum, true, warnings);
    wedge_.nFaceNormal = FaceNormal(s, wedge_.nFace, maximum, false, warnings);
    return faceSet[0] && faceSet[1];
}

void Edge::KeepWedge(const Vector3& p1, int warnings) {
    KeptWedge& kept = kept_[nextKept_];
    nextKept_ = (nextKept_ + 1) % kKeptWedges;
    kept.valid = true;
    kept.p1 = p1;
    kept.start = start_;
    kept.direction = direction_;
    kept.faceVectors.assign(faceVectors_.begin(), faceVectors_.begin() + faceCount_ + 1);
    kept.wedge = wedge_;
    kept.warnings = warnings;
}

bool Edge::KeptFor(const KeptWedge& kept, const Vector3& p1) const {
    if (!kept.valid || !SameBits(kept.p1, p1) || !SameBits(kept.start, start_) ||
        !SameBits(kept.direction, direction_) ||
        static_cast<int>(kept.faceVectors.size()) != faceCount_ + 1) {
        return false;
    }
    for (int i = 1; i <= faceCount_; ++i) {
        if (!SameBits(kept.faceVectors[i], faceVectors_[i])) return false;
    }
    return true;
}

bool Edge::RecallWedge(const Vector3& p1) {
    // The newest first: the passes of an iteration ask for it again.
    for (std::size_t age = 1; age <= kKeptWedges; ++age) {
        const KeptWedge& kept = kept_[(nextKept_ + kKeptWedges - age) % kKeptWedges];
        if (!KeptFor(kept, p1)) continue;
        wedge_ = kept.wedge;
        ReportWedgeFailures(kept.warnings);
        return true;
    }
    return false;
}

Vector3 Edge::FaceNormal(const Vector3& s, int face, double limit, bool oFace,
                         int& warnings) const {
    const Vector3& f = faceVectors_[face];
    Vector3 v = direction_.Cross(f);
    // The o-face normal must not turn the test point beyond the o-face; the
    // n-face normal must not turn it before the n-face. The test point
    // f + 0.001 candidate lies atan(0.001) from the face about the edge, on
    // the side the candidate points to.
    const double step = std::atan(0.001);
    auto wrongSide = [&](const Vector3& candidate) {
        double angle = limit + (direction_.Dot(f.Cross(candidate)) < 0.0 ? -step : step);
        if (angle < 0.0) angle += TWO_PI;
        if (angle >= TWO_PI) angle -= TWO_PI;
        return oFace ? angle > limit : angle < limit;
    };
    if (wrongSide(v)) {
        v = -v;
        if (wrongSide(v) && v.Dot(s) > 0.01) ++warnings;
    }
    return v;
}

void Edge::WedgeNormals(Vector3& oFaceNormal, Vector3& nFaceNormal) const {
    oFaceNormal = wedge_.oFaceNormal;
    nFaceNormal = wedge_.nFaceNormal;
}

const Vector3& Edge::IlluminatedFace() const { return FaceVector(wedge_.oFace); }

Vector3 Edge::GetEndPoint(int i) const { return i == 1 ? start_ : End(); }

Vector3 Edge::DiffractionPoint(const Vector3& p1, const Vector3& p2) {
    ComputeWedgeNormals(p1, p2);
    return KellerPoint(p1, p2);
}

int Edge::CheckDiffractionLaw(const Vector3& p1, const Vector3& d, const Vector3& p2) const {
    const Vector3 dIn = (d - p1).Normalized();
    const Vector3 dOut = (p2 - d).Normalized();
    return std::fabs(direction_.Dot(dIn) - direction_.Dot(dOut)) <= 0.01 ? 1 : 0;
}

int Edge::IsOnFacePlateEdge(const Vector3& point) const {
    const PlanarSurface* oPlate = FacePlate(wedge_.oFace);
    const PlanarSurface* nPlate = FacePlate(wedge_.nFace);
    if (oPlate != nullptr && oPlate->IsOnEdge(point)) return 1;
    if (nPlate != nullptr && nPlate->IsOnEdge(point)) return 1;
    return 0;
}

void Edge::Displace(Vector3& point, double distance) const { point += Displacement(distance); }

// Away from the material: against the face vector of a free edge; against
// the bisector of the face vectors of a wedge whose interior is under pi,
// along it otherwise (it then points into the free space). Displace adds
// the step, so that a point moved by a step kept has the same bits.
Vector3 Edge::Displacement(double distance) const {
    if (faceCount_ <= 1) return -(faceVectors_[1] * distance);
    if (wedge_.oFace == 0) {
        ReportError("Edge", "Must compute illuminated angle before calling Displace");
        return Vector3();
    }
    const Vector3 bisector = (faceVectors_[wedge_.oFace] + faceVectors_[wedge_.nFace]).Normalized();
    const Vector3 step = bisector * distance;
    return wedge_.interiorAngle > PI ? step : -step;
}

void Edge::DisplaceAlongEdge(Vector3& point) const {
    const bool nearerStart = point.Distance(end_) >= point.Distance(start_);
    point += direction_ * (nearerStart ? 1e-5 : -1e-5);
}

// ---- Edge-diffracted field ------------------------------------------------------

double Edge::EdgeDistanceParameter(const ElecField& incident, const Vector3& betaPrime, double s,
                                   double sinBeta0) {
    // The incident wavefront's own principal radii: the product
    // r1 r2 / ((s + r1)(s + r2)) is the square of its geometrical-optics
    // spreading over s, with which the diffracted field must join at the
    // shadow boundary. Radii of two other sections across the ray (Euler's
    // formula) give another product once the principal directions are turned
    // against them, as for the wave off a cylinder at an edge across its axis.
    const double r1 = incident.GetRadius1();
    const double r2 = incident.GetRadius2();
    const double re = incident.EffectiveRadius(betaPrime);
    // s (re + s) r1 r2 sin^2 / ((s + r1)(s + r2) re), as ratios so that the
    // large radii of a plane wave cannot overflow.
    return s * sinBeta0 * sinBeta0 * (r1 / (s + r1)) * (r2 / (s + r2)) * ((re + s) / re);
}

void Edge::DiffractedWavefront(ElecField& incident, const Vector3& p1, const Vector3& d,
                               const Vector3& p2, Wavefront& diffracted,
                               Wavefront& undiffracted) const {
    // The field's wavefront: radius 1 along its axis (x2 is not needed for a
    // radius).
    const Wavefront wavefront{incident.GetSourceAxis(), Vector3(), incident.GetRadius1(),
                              incident.GetRadius2()};
    diffracted = DiffractedWavefront(wavefront, p1, d, p2, undiffracted);
}

double Edge::EdgeFixedRadius(const Wavefront& incident, const Vector3& p1, const Vector3& d) const {
    // beta-hat' = phi-hat' x s-hat' lies in the edge-fixed plane of
    // incidence (the sign of phi-hat' does not matter to a radius).
    const Vector3 sHatPrime = UnitOrZero(d - p1);
    const Vector3 phiPrime = UnitOrZero(Direction().Cross(sHatPrime));
    return incident.RadiusAlong(phiPrime.Cross(sHatPrime));
}

Wavefront Edge::DiffractedWavefront(const Wavefront& incident, const Vector3& p1, const Vector3& d,
                                    const Vector3& p2, Wavefront& undiffracted) const {
    const Vector3 sHat = UnitOrZero(p2 - d);
    const double s = (p2 - d).Length();
    // phi-hat lies across the edge and the ray (its sign does not matter to a
    // radius).
    const Vector3 phi = UnitOrZero(Direction().Cross(sHat));
    const double rho = EdgeFixedRadius(incident, p1, d);
    Vector3 x1 = UnitOrZero(incident.x1 - sHat * incident.x1.Dot(sHat));
    if (x1.Length() == 0.0) x1 = phi;
    undiffracted = {x1, x1.Cross(sHat), incident.rho1 + s, incident.rho2 + s};
    return {phi, phi.Cross(sHat), s, rho + s};
}

double Edge::DiffractedSpreading(const Wavefront& incident, const Vector3& p1, const Vector3& d,
                                 const Vector3& p2) const {
    const double rho = EdgeFixedRadius(incident, p1, d);
    const double s = (p2 - d).Length();
    return rho / (s * (rho + s));
}

const Plate* Edge::LayeredPlate(int face) const {
    const Plate* plate = dynamic_cast<const Plate*>(FacePlate(face));
    return plate != nullptr && plate->HasLayers() != 0 ? plate : nullptr;
}

bool Edge::HasLayeredFace() const {
    return LayeredPlate(wedge_.oFace) != nullptr || LayeredPlate(wedge_.nFace) != nullptr;
}

FaceMatrixSet Edge::FaceMatrices(const Vector3& q, const Vector3& phiPrime,
                                 const Vector3& betaPrime) const {
    FaceMatrixSet m;
    const int faces[2] = {wedge_.oFace, wedge_.nFace};
    const Vector3* normals[2] = {&wedge_.oFaceNormal, &wedge_.nFaceNormal};
    for (int i = 0; i < 2; ++i) {
        Complex* t = &m.transmission[4 * i];
        Complex* r = &m.reflection[4 * i];
        t[0] = t[3] = r[3] = Complex(1.0, 0.0);
        r[0] = Complex(-1.0, 0.0);
        const Plate* plate = LayeredPlate(faces[i]);
        if (plate == nullptr) continue;
        const Vector3 f = UnitOrZero(normals[i]->Cross(q));
        const double b = f.Dot(phiPrime);
        const double d = -f.Dot(betaPrime);
        double theta = SafeAcos(q.Dot(*normals[i]));
        if (theta > 0.5 * PI) theta = PI - theta;
        const LayerCoefficientSet c = plate->LayerCoefficients(theta);
        if (plate->IsTransparent() != 0) {
            t[0] = 1.0 - b * b * c.transmissionPar - d * d * c.transmissionPerp;
            t[1] = t[2] = b * d * (c.transmissionPerp - c.transmissionPar);
            t[3] = 1.0 - d * d * c.transmissionPar - b * b * c.transmissionPerp;
        }
        // No constant 1 here (unlike the transmission matrix): a coating of
        // vanishing thickness must weight like the bare conductor, diag(-1, 1).
        r[0] = d * d * c.reflectionPerp - b * b * c.reflectionPar;
        r[1] = -b * d * (c.reflectionPerp + c.reflectionPar);
        r[2] = b * d * (c.reflectionPerp + c.reflectionPar);
        r[3] = d * d * c.reflectionPar - b * b * c.reflectionPerp;
    }
    return m;
}

EdgeCoefficients Edge::CombineFaceTerms(const FaceMatrixSet& faces,
                                        const std::array<Complex, 4>& terms) {
    const auto& t = faces.transmission;
    const auto& r = faces.reflection;
    EdgeCoefficients c;
    c.soft = (t[0] + t[2]) * terms[0] + (t[4] + t[6]) * terms[1] + (r[0] + r[2]) * terms[2] +
             (r[4] + r[6]) * terms[3];
    c.hard = (t[1] + t[3]) * terms[0] + (t[5] + t[7]) * terms[1] + (r[1] + r[3]) * terms[2] +
             (r[5] + r[7]) * terms[3];
    return c;
}

EdgeCoefficients Edge::Coefficients(const std::array<Complex, 4>& terms,
                                    const FaceMatrixSet* faces) const {
    EdgeCoefficients c = faces != nullptr
                             ? CombineFaceTerms(*faces, terms)
                             : EdgeCoefficients{HardCoefficient(terms), SoftCoefficient(terms)};
    if (groundBelow_ != nullptr) {
        const double weight =
            GroundProximityWeight(groundBelow_->DistanceToPlane((Start() + End()) * 0.5));
        c.hard = c.hard * weight;
        c.soft = c.soft * weight;
    }
    return c;
}

bool Edge::IsImageCorner() const {
    if (faceCount_ < 2 || !(wedge_.n < 1.0)) return false;
    const double m = std::round(1.0 / wedge_.n);
    return m >= 2.0 && std::fabs(m * wedge_.n - 1.0) < imageCornerTolerance_;
}

bool Edge::IsFlat() const {
    // Coplanar faces joined with n a little below 1 are no wedge; n = 1
    // exactly passes (180.001 - 180 rounds above 0.001 in double).
    const double flatness = wedge_.n * 180.0 + 0.001;
    return std::fabs(flatness - 180.0) < 0.001;
}

bool Edge::DiffractsFrom(const Vector3& p) const {
    if (!IsActive()) return false;
    if (groundBelow_ != nullptr &&
        !(GroundProximityWeight(groundBelow_->DistanceToPlane((Start() + End()) * 0.5)) > 0.0)) {
        return false;
    }
    Edge probe(Start(), End());
    probe.CopyWedge(*this);
    probe.ComputeWedgeNormals(p, p);
    return !probe.IsImageCorner() && !probe.IsFlat();
}

BoundaryLight Edge::BoundariesMet(const Vector3& p1, const Vector3& p2) const {
    // The incident field's shadow boundary is met by the line from p1, the
    // reflections' by the lines from p1's images in the faces' planes.
    const auto image = [&](const Vector3& normal) {
        return p1 - normal * (2.0 * (p1 - Start()).Dot(normal));
    };
    BoundaryLight light;
    const double incident = MeetsBoundary(p1, p2, light.share[0]);
    light.share[1] = light.share[0];
    light.within = {incident, incident,
                    MeetsBoundary(image(wedge_.nFaceNormal), p2, light.share[2]),
                    MeetsBoundary(image(wedge_.oFaceNormal), p2, light.share[3])};
    return light;
}

double Edge::MeetsBoundary(const Vector3& p, const Vector3& p2, double& share) const {
    constexpr double kOnEdgeLine = 1e-4;
    constexpr double kAcrossRimContact = 1e-2;
    constexpr double kAcrossFaceEnd = 0.3;
    share = 1.0;
    if (MeetsEdgeLine(p, p2, Start(), End())) return kOnEdgeLine;
    for (int i = 1; i <= faceCount_; ++i) {
        const Plate* plate = dynamic_cast<const Plate*>(FacePlate(i));
        if (plate == nullptr) continue;
        if (plate->CrossesAtRimContact(p, p2)) return kAcrossRimContact;
        const double passage = plate->FaceEndPassage(p, p2, this);
        if (passage > 0.0) {
            share = passage;
            return kAcrossFaceEnd;
        }
    }
    return 0.0;
}

bool Edge::PathDiffracts(double phiPrime, double phi, const Vector3& p2) const {
    // For n = 1/m the terms cancel in pairs wherever each has a distinct
    // side; on the boundaries of the images that pass through the fold they
    // would add up instead of vanishing.
    if (IsImageCorner() || IsFlat()) return false;
    const bool inside =
        RadToDeg(phiPrime) <= wedge_.exteriorAngle && RadToDeg(phi) <= wedge_.exteriorAngle;
    return inside || IsOnFacePlateEdge(p2) != 0;
}

double Edge::SinBeta0(const Vector3& sHatPrime, const Vector3& sHat, bool onEdge) const {
    const double observerSide = Direction().Cross(sHat).Length();
    if (onEdge) return observerSide;
    return 0.5 * (Direction().Cross(sHatPrime).Length() + observerSide);
}

void Edge::AddSlopeField(ElecField& field, ElecField& slope, const Vector3& phiPrime,
                         const EdgeCoefficients& slopeCoef, double kSinBeta0SPrime,
                         const Complex& factor) const {
    const Complex divisor(0.0, kSinBeta0SPrime);
    slope.ApplyReflectionCoefficients(phiPrime, phiPrime, -(slopeCoef.hard / divisor),
                                      -(slopeCoef.soft / divisor));
    slope.Multiply(factor);
    field.Add(slope);
}

void Edge::DiffractedField(ElecField& field, ElecField* startField, ElecField* endField,
                           ElecField* slope, ElecField* startSlope, ElecField* endSlope,
                           const Vector3& p1, const Vector3& d, const Vector3& p2,
                           int /*finiteObserver: the observer is always a point*/,
                           int slopeDiffraction, int cornerDiffraction, int onEdge,
                           double distanceFactor) {
    const double sPrime = (d - p1).Length();
    const double s = (p2 - d).Length();
    RayFrame ray;
    ray.p1 = p1;
    ray.p2 = p2;
    ray.onEdge = onEdge != 0;
    const Vector3 sHatPrime = UnitOrZero(d - p1);
    const Vector3 sHat = UnitOrZero(p2 - d);
    const Vector3& t = IlluminatedFace();
    const double exterior = wedge_.n * PI;
    const double phiPrime =
        WedgeAngle(-wedge_.oFaceNormal.Dot(sHatPrime), -t.Dot(sHatPrime), exterior);
    const double phi = WedgeAngle(wedge_.oFaceNormal.Dot(sHat), t.Dot(sHat), exterior);
    if (sPrime < MIN_RAY_LENGTH || s < MIN_RAY_LENGTH || !PathDiffracts(phiPrime, phi, p2)) {
        ClearIfPresent(startField);
        ClearIfPresent(endField);
        field.Clear();
        return;
    }
    ray.phiPrime = wedge_.oFaceNormal * std::cos(phiPrime) - t * std::sin(phiPrime);
    ray.phi = wedge_.oFaceNormal * std::cos(phi) - t * std::sin(phi);
    const Vector3 betaPrime = ray.phiPrime.Cross(sHatPrime);
    const Vector3 beta = ray.phi.Cross(sHat);
    ray.sinBeta0 = std::max(SinBeta0(sHatPrime, sHat, onEdge != 0), 1e-6);

    const double distance =
        EdgeDistanceParameter(field, betaPrime, s, ray.sinBeta0) * distanceFactor;
    const double rho = field.EffectiveRadius(betaPrime);
    Complex phase = PhaseDelay(wave_.k, s);
    double spreading = rho / (s * (rho + s));
    if (spreading < 0.0) {  // a caustic lies between the edge and the observer
        spreading = -spreading;
        phase = Complex(0.0, 1.0) * phase;
    }
    const Complex factor = phase * std::sqrt(spreading);

    const WedgeTerms wedge =
        WedgeDiffraction(wave_, phiPrime, phi, ray.sinBeta0, wedge_.n,
                         {distance, distance, distance, distance}, BoundariesMet(p1, p2));
    const bool layered = HasLayeredFace();
    FaceMatrixSet faces;
    if (layered) faces = FaceMatrices(sHatPrime, ray.phiPrime, betaPrime);
    const FaceMatrixSet* weighting = layered ? &faces : nullptr;
    const EdgeCoefficients coefficients = Coefficients(wedge.terms, weighting);
    ReverseAlongRay(field, sHatPrime);
    field.ApplyReflectionCoefficients(ray.phiPrime, betaPrime, -coefficients.hard,
                                      -coefficients.soft);
    field.Multiply(factor);
    EdgeCoefficients slopeCoef;
    if (slopeDiffraction != 0) slopeCoef = Coefficients(wedge.slopeTerms, weighting);
    if (slopeDiffraction != 0 && slope != nullptr) {
        AddSlopeField(field, *slope, ray.phiPrime, slopeCoef, wave_.k * ray.sinBeta0 * sPrime,
                      factor);
    }
    if (onEdge != 0) {
        field.ChangeFrame(ray.phiPrime, betaPrime, ray.phi, beta);
        field.SetSource(4, ray.phi, beta, s, rho + s);
    } else {
        field.Clear();
    }

    if (cornerDiffraction == 0) {
        ClearIfPresent(startField);
        ClearIfPresent(endField);
        return;
    }
    if (onEdge == 0 && layered) {
        const Vector3 nearer = Direction().Dot(d - Start()) >= 0.0 ? End() : Start();
        faces = FaceMatrices(UnitOrZero(nearer - p1), ray.phiPrime, betaPrime);
    }
    const EdgeCoefficients* cornerSlope = slopeDiffraction != 0 ? &slopeCoef : nullptr;
    if (startField != nullptr) {
        CornerField(*startField, startSlope, Start(), -1.0, ray, wedge, weighting, cornerSlope);
    }
    if (endField != nullptr) {
        CornerField(*endField, endSlope, End(), 1.0, ray, wedge, weighting, cornerSlope);
    }
}

void Edge::CornerField(ElecField& corner, ElecField* slope, const Vector3& q, double sigma,
                       const RayFrame& ray, const WedgeTerms& wedge, const FaceMatrixSet* faces,
                       const EdgeCoefficients* slopeCoef) const {
    const double sPrime = (q - ray.p1).Length();
    const double s = (ray.p2 - q).Length();
    if (sPrime < MIN_RAY_LENGTH || s < MIN_RAY_LENGTH) {
        corner.Clear();
        return;
    }
    const Vector3 sHatPrime = UnitOrZero(q - ray.p1);
    const Vector3 sHat = UnitOrZero(ray.p2 - q);
    const Vector3& e = Direction();
    const Complex factor = PhaseDelay(wave_.k, s) / s;
    // The exact angles: the corner factor goes to 0 with sin beta by itself,
    // where SafeAcos would cut it off 8 degrees from the edge's line.
    const double beta = std::acos(std::clamp(sigma * e.Dot(sHat), -1.0, 1.0));
    const double betaPrime = std::acos(std::clamp(-sigma * e.Dot(sHatPrime), -1.0, 1.0));
    const double distance = s * sPrime / (s + sPrime);
    const double half = std::cos(0.5 * (beta + betaPrime));
    double x = 2.0 * wave_.k * distance * half * half;
    const double sum = sigma * e.Dot(sHat) - sigma * e.Dot(sHatPrime);
    // Where the Keller point reaches the corner the factor is half the edge
    // field's spreading, taken back while the edge still diffracts and given
    // beyond its end: the side is the path's, not that of a sum this small
    // (rounding, when the point is the corner two edges on one line share,
    // both of which diffract there).
    Complex cornerFactor((ray.onEdge ? -0.5 : 0.5) * std::sqrt(distance), 0.0);
    if (std::fabs(sum) > 1e-5) {
        const Complex root = RealRoot(wave_.wavelength * std::sin(beta) * std::sin(betaPrime));
        const Complex quarterTurnBack(std::cos(0.25 * PI), -std::sin(0.25 * PI));  // e^{-j pi/4}
        cornerFactor = root * TransitionFunction(x) * quarterTurnBack / (TWO_PI * sum);
    }
    const Vector3 betaHatPrime = ray.phiPrime.Cross(sHatPrime);
    const Vector3 betaHat = ray.phi.Cross(sHat);
    if (std::fabs(x) < 1e-6) x = x > 0.0 ? 1e-6 : -1e-6;
    std::array<Complex, 4> terms;
    for (int i = 0; i < 4; ++i) {
        terms[i] = Abs(TransitionFunction(wedge.arguments[i] / x)) * wedge.terms[i];
    }
    const EdgeCoefficients coefficients = Coefficients(terms, faces);
    ReverseAlongRay(corner, sHatPrime);
    corner.ApplyReflectionCoefficients(ray.phiPrime, betaHatPrime, -coefficients.hard,
                                       -coefficients.soft);
    corner.Multiply(factor);
    if (slopeCoef != nullptr && slope != nullptr) {
        AddSlopeField(corner, *slope, ray.phiPrime, *slopeCoef, wave_.k * ray.sinBeta0 * sPrime,
                      factor);
    }
    corner.ChangeFrame(ray.phiPrime, betaHatPrime, ray.phi, betaHat);
    corner.Multiply(cornerFactor);
}

}  // namespace orvo
