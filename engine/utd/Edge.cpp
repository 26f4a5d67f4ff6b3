#include "Edge.h"

#include <algorithm>
#include <cmath>

#include "ElecField.h"
#include "GeometryFunctions.h"
#include "PlanarSurface.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr float TWO_PI = 6.2831855f;
// Source or observer nearer than this (wavelengths) to a diffraction point
// gives no diffracted field.
constexpr float MIN_RAY_LENGTH = 1e-6f;

Vector3 UnitOrZero(const Vector3& v) {
    const float length = v.Length();
    return length > 0.0f ? v / length : Vector3();
}

// e^{-j k s}.
Complex PhaseDelay(float k, float s) { return Complex(std::cos(k * s), -std::sin(k * s)); }

void ClearIfPresent(ElecField* field) {
    if (field != nullptr) field->Clear();
}

// The angle about the edge from the o-face, in (0, 2 pi): never exactly 0.
float WedgeAngle(float y, float x) {
    float angle = PlanarAngle(y, x);
    if (std::fabs(angle) < 1e-6f) angle = 1e-6f;
    if (angle < 0.0f) angle += TWO_PI;
    return angle;
}

// sqrt(w) for real w, j sqrt(-w) for negative w.
Complex RealRoot(float w) {
    return w >= 0.0f ? Complex(std::sqrt(w), 0.0f) : Complex(0.0f, std::sqrt(-w));
}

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

// ---- Edge-diffracted field ------------------------------------------------------

float Edge::EdgeDistanceParameter(const ElecField& incident, const Vector3& sHatPrime,
                                  const Vector3& betaPrime, const Vector3& oFaceNormal, float s,
                                  float sinBeta0) {
    const Vector3 u1 = UnitOrZero(sHatPrime.Cross(oFaceNormal));
    const Vector3 u2 = UnitOrZero(u1.Cross(sHatPrime));
    const float r1 = incident.EffectiveRadius(u1);
    const float r2 = incident.EffectiveRadius(u2);
    const float re = incident.EffectiveRadius(betaPrime);
    // s (re + s) r1 r2 sin^2 / ((s + r1)(s + r2) re), as ratios so that the
    // large radii of a plane wave cannot overflow.
    return s * sinBeta0 * sinBeta0 * (r1 / (s + r1)) * (r2 / (s + r2)) * ((re + s) / re);
}

const Plate* Edge::LayeredPlate(int face) const {
    const Plate* plate = dynamic_cast<const Plate*>(FacePlate(face));
    return plate != nullptr && plate->HasLayers() != 0 ? plate : nullptr;
}

bool Edge::HasLayeredFace() const {
    return LayeredPlate(oFace_) != nullptr || LayeredPlate(nFace_) != nullptr;
}

FaceMatrixSet Edge::FaceMatrices(const Vector3& q, const Vector3& phiPrime,
                                 const Vector3& betaPrime) const {
    FaceMatrixSet m;
    const int faces[2] = {oFace_, nFace_};
    const Vector3* normals[2] = {&oFaceNormal_, &nFaceNormal_};
    for (int i = 0; i < 2; ++i) {
        Complex* t = &m.transmission[4 * i];
        Complex* r = &m.reflection[4 * i];
        t[0] = t[3] = r[3] = Complex(1.0f, 0.0f);
        r[0] = Complex(-1.0f, 0.0f);
        const Plate* plate = LayeredPlate(faces[i]);
        if (plate == nullptr) continue;
        const Vector3 f = UnitOrZero(normals[i]->Cross(q));
        const float b = f.Dot(phiPrime);
        const float d = -f.Dot(betaPrime);
        float theta = SafeAcos(q.Dot(*normals[i]));
        if (theta > 0.5f * PI) theta = PI - theta;
        const LayerCoefficientSet c = plate->LayerCoefficients(theta);
        if (plate->IsTransparent() != 0) {
            t[0] = 1.0f - b * b * c.transmissionPar - d * d * c.transmissionPerp;
            t[1] = t[2] = b * d * (c.transmissionPerp - c.transmissionPar);
            t[3] = 1.0f - d * d * c.transmissionPar - b * b * c.transmissionPerp;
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
    if (faces != nullptr) return CombineFaceTerms(*faces, terms);
    return {HardCoefficient(terms), SoftCoefficient(terms)};
}

bool Edge::PathDiffracts(float phiPrime, float phi, const Vector3& p2) const {
    // Coplanar faces joined with n a little below 1 are no wedge; n = 1
    // exactly passes (180.001 - 180 rounds above 0.001 in float).
    const float flatness = n_ * 180.0f + 0.001f;
    if (std::fabs(flatness - 180.0f) < 0.001f) return false;
    const bool inside = RadToDeg(phiPrime) <= exteriorAngle_ && RadToDeg(phi) <= exteriorAngle_;
    return inside || IsOnFacePlateEdge(p2) != 0;
}

void Edge::AddSlopeField(ElecField& field, ElecField& slope, const Vector3& phiPrime,
                         const EdgeCoefficients& slopeCoef, float kSinBeta0SPrime,
                         const Complex& factor) const {
    const Complex divisor(0.0f, kSinBeta0SPrime);
    slope.ApplyReflectionCoefficients(phiPrime, phiPrime, -(slopeCoef.hard / divisor),
                                      -(slopeCoef.soft / divisor));
    slope.Multiply(factor);
    field.Add(slope);
}

void Edge::DiffractedField(ElecField& field, ElecField* startField, ElecField* endField,
                           ElecField* slope, ElecField* startSlope, ElecField* endSlope,
                           const Vector3& p1, const Vector3& d, const Vector3& p2,
                           int /*finiteObserver: the observer is always a point*/,
                           int slopeDiffraction, int cornerDiffraction, int onEdge) {
    const float sPrime = (d - p1).Length();
    const float s = (p2 - d).Length();
    RayFrame ray;
    ray.p1 = p1;
    ray.p2 = p2;
    const Vector3 sHatPrime = UnitOrZero(d - p1);
    const Vector3 sHat = UnitOrZero(p2 - d);
    const Vector3& t = IlluminatedFace();
    const float phiPrime = WedgeAngle(-oFaceNormal_.Dot(sHatPrime), -t.Dot(sHatPrime));
    const float phi = WedgeAngle(oFaceNormal_.Dot(sHat), t.Dot(sHat));
    if (sPrime < MIN_RAY_LENGTH || s < MIN_RAY_LENGTH || !PathDiffracts(phiPrime, phi, p2)) {
        ClearIfPresent(startField);
        ClearIfPresent(endField);
        field.Clear();
        return;
    }
    ray.phiPrime = oFaceNormal_ * std::cos(phiPrime) - t * std::sin(phiPrime);
    ray.phi = oFaceNormal_ * std::cos(phi) - t * std::sin(phi);
    const Vector3 betaPrime = ray.phiPrime.Cross(sHatPrime);
    const Vector3 beta = ray.phi.Cross(sHat);
    ray.sinBeta0 = std::max(Direction().Cross(sHat).Length(), 1e-6f);

    const float distance =
        EdgeDistanceParameter(field, sHatPrime, betaPrime, oFaceNormal_, s, ray.sinBeta0);
    const float rho = field.EffectiveRadius(betaPrime);
    Complex phase = PhaseDelay(wave_.k, s);
    float spreading = rho / (s * (rho + s));
    if (spreading < 0.0f) {  // a caustic lies between the edge and the observer
        spreading = -spreading;
        phase = Complex(0.0f, 1.0f) * phase;
    }
    const Complex factor = phase * std::sqrt(spreading);

    const WedgeTerms wedge = WedgeDiffraction(wave_, phiPrime, phi, ray.sinBeta0, n_,
                                              {distance, distance, distance, distance});
    const bool layered = HasLayeredFace();
    FaceMatrixSet faces;
    if (layered) faces = FaceMatrices(sHatPrime, ray.phiPrime, betaPrime);
    const FaceMatrixSet* weighting = layered ? &faces : nullptr;
    const EdgeCoefficients coefficients = Coefficients(wedge.terms, weighting);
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
        const Vector3 nearer = Direction().Dot(d - Start()) >= 0.0f ? End() : Start();
        faces = FaceMatrices(UnitOrZero(nearer - p1), ray.phiPrime, betaPrime);
    }
    const EdgeCoefficients* cornerSlope = slopeDiffraction != 0 ? &slopeCoef : nullptr;
    if (startField != nullptr) {
        CornerField(*startField, startSlope, Start(), -1.0f, ray, wedge, weighting, cornerSlope);
    }
    if (endField != nullptr) {
        CornerField(*endField, endSlope, End(), 1.0f, ray, wedge, weighting, cornerSlope);
    }
}

void Edge::CornerField(ElecField& corner, ElecField* slope, const Vector3& q, float sigma,
                       const RayFrame& ray, const WedgeTerms& wedge, const FaceMatrixSet* faces,
                       const EdgeCoefficients* slopeCoef) const {
    const float sPrime = (q - ray.p1).Length();
    const float s = (ray.p2 - q).Length();
    if (sPrime < MIN_RAY_LENGTH || s < MIN_RAY_LENGTH) {
        corner.Clear();
        return;
    }
    const Vector3 sHatPrime = UnitOrZero(q - ray.p1);
    const Vector3 sHat = UnitOrZero(ray.p2 - q);
    const Vector3& e = Direction();
    const Complex factor = PhaseDelay(wave_.k, s) / s;
    const float beta = SafeAcos(sigma * e.Dot(sHat));
    const float betaPrime = SafeAcos(-sigma * e.Dot(sHatPrime));
    const float distance = s * sPrime / (s + sPrime);
    const float half = std::cos(0.5f * (beta + betaPrime));
    float x = 2.0f * wave_.k * distance * half * half;
    const float sum = sigma * e.Dot(sHat) - sigma * e.Dot(sHatPrime);
    Complex cornerFactor(std::copysign(0.5f * std::sqrt(distance), sum), 0.0f);
    if (std::fabs(sum) > 1e-5f) {
        const Complex root = RealRoot(wave_.wavelength * std::sin(beta) * std::sin(betaPrime));
        const Complex quarterTurnBack(std::cos(0.25f * PI), -std::sin(0.25f * PI));  // e^{-j pi/4}
        cornerFactor = root * TransitionFunction(x) * quarterTurnBack / (TWO_PI * sum);
    }
    const Vector3 betaHatPrime = ray.phiPrime.Cross(sHatPrime);
    const Vector3 betaHat = ray.phi.Cross(sHat);
    if (std::fabs(x) < 1e-6f) x = x > 0.0f ? 1e-6f : -1e-6f;
    std::array<Complex, 4> terms;
    for (int i = 0; i < 4; ++i) {
        terms[i] = Abs(TransitionFunction(wedge.arguments[i] / x)) * wedge.terms[i];
    }
    const EdgeCoefficients coefficients = Coefficients(terms, faces);
    corner.ApplyReflectionCoefficients(ray.phiPrime, betaHatPrime, -coefficients.hard,
                                       -coefficients.soft);
    corner.Multiply(factor);
    if (slopeCoef != nullptr && slope != nullptr) {
        AddSlopeField(corner, *slope, ray.phiPrime, *slopeCoef,
                      wave_.k * ray.sinBeta0 * sPrime, factor);
    }
    corner.ChangeFrame(ray.phiPrime, betaHatPrime, ray.phi, betaHat);
    corner.Multiply(cornerFactor);
}

}  // namespace orvo
