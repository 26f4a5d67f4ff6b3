/*
 * Owns the grounds under an antenna in 1-based slots, the primary first and the far-field ground
 * second, and passes field requests on to them. Near fields and the surface wave go to the primary
 * ground alone, while a far field goes to the ground where the reflected ray lands. Without a
 * suitable ground the field requests return null. Added grounds belong to this object, which
 * deletes them in Clear or RemoveFarFieldGrounds.
 */
#include "Environment.h"

#include <cmath>
#include <cstdio>

#include "EMSource.h"
#include "GndCliff.h"
#include "Ground.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// The primary ground ends this far (metres) before the cliff's edge.
constexpr double kEdgeGap = 1e-6;

}  // namespace

Environment::Environment() : grounds_(2) {}

Environment::~Environment() { Clear(); }

Ground* Environment::GetGround(int index) const {
    if (index < 1 || index > count_) return nullptr;
    return grounds_[index];
}

Ground* Environment::GetPrimaryGround() const { return GetGround(1); }

void Environment::ResizePrimaryGround(int circular, double innerBound, double outerBound) {
    Ground* primary = GetPrimaryGround();
    if (primary == nullptr) {
        ReportError("Environment", "ResizePrimaryGround : No primary ground specified");
        return;
    }
    primary->SetRegion(circular, innerBound, outerBound);
}

// Fits the primary ground to the cliff in slot 2, and returns false without changing anything when
// that slot holds no cliff. The type test is what makes the static_cast below valid.
bool Environment::ShapeCliff(int circular) {
    Ground* ground = GetGround(2);
    if (ground == nullptr || ground->IsType("cliff") == 0) return false;
    GndCliff& cliff = static_cast<GndCliff&>(*ground);
    cliff.SetShape(circular);
    // The shape is read back from the cliff, so the primary ground takes what the cliff reports
    // rather than the argument.
    const int shape = cliff.IsCircular();
    // A circular region starts at radius 0, a linear one at the unbounded negative limit. With the
    // cliff's inner bound at 10, the primary ground ends at 9.999999, so the two regions do not
    // share the edge.
    ResizePrimaryGround(shape, shape == 1 ? 0.0 : -kUnboundedRegion,
                        cliff.GetInnerBound() - kEdgeGap);
    return true;
}

void Environment::SetFrequency(double frequency) {
    for (int i = 1; i <= count_; ++i) grounds_[i]->SetFrequency(frequency);
}

// The slot is filled at the next free index, so the order of the calls decides which ground is the
// primary one.
void Environment::AddGround(Ground* ground) {
    if (ground == nullptr) return;
    grounds_[++count_] = ground;
}

void Environment::RemoveFarFieldGrounds() {
    // From the last entry down, as the vector deletes.
    for (; count_ >= 2; --count_) {
        delete grounds_[count_];
        grounds_[count_] = nullptr;
    }
}

void Environment::Clear() {
    for (; count_ >= 1; --count_) {
        delete grounds_[count_];
        grounds_[count_] = nullptr;
    }
}

// Follows the ray back to where it meets the plane z = 0. From a height of 10 with theta at 45
// degrees and phi at 0, t is 10 and the ray lands 10 further along x. The lowest slot wins where
// regions overlap, and a landing point in no region gives null.
Ground* Environment::FindGroundAt(double theta, double phi, const Vector3& point) const {
    if (count_ == 0) return nullptr;
    const double t = std::tan(theta) * point.z;
    const double x = point.x + t * std::cos(phi);
    const double y = point.y + t * std::sin(phi);
    for (int i = 1; i <= count_; ++i) {
        if (grounds_[i]->IsInRegion(x, y)) return grounds_[i];
    }
    return nullptr;
}

void Environment::Print() const {
    std::FILE* out = OutputFile();
    std::fprintf(out, "\n\n\n                                 - - - ANTENNA ENVIRONMENT - - -\n\n");
    if (Ground* primary = GetPrimaryGround()) {
        primary->Display();
    } else {
        std::fprintf(out, "                                           FREE SPACE\n");
    }
}

void Environment::PrintFarFieldGround() const {
    Ground* farField = GetGround(2);
    if (farField == nullptr) return;
    std::fprintf(
        OutputFile(),
        "\n\n\n                              - - - FAR FIELD GROUND PARAMETERS - - -\n\n\n");
    farField->Display();
}

ElecField* Environment::FindEField(EMSource& radiator, Vector3 point, double radius) {
    Ground* primary = GetPrimaryGround();
    return primary ? primary->FindEField(radiator, point, radius) : nullptr;
}

MagneticField* Environment::FindHField(EMSource& radiator, Vector3 point, double radius) {
    Ground* primary = GetPrimaryGround();
    return primary ? primary->FindHField(radiator, point, radius) : nullptr;
}

FieldVector* Environment::FindFarEField(EMSource& radiator, double theta, double phi) {
    // The ground is chosen from the radiator's own location, so two radiators of one antenna can
    // reflect from different grounds in the same direction.
    Ground* ground = FindGroundAt(theta, phi, radiator.Location());
    return ground ? ground->FindFarEField(radiator, theta, phi) : nullptr;
}

FieldVector* Environment::FindSurfaceWaveField(EMSource& radiator, double rho, double phi,
                                               double z) {
    Ground* primary = GetPrimaryGround();
    return primary ? primary->FindSurfaceWaveField(radiator, rho, phi, z) : nullptr;
}

}  // namespace orvo
