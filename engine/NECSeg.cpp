#include "NECSeg.h"

#include <cmath>

#include "Load.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The speed of light in metres times MHz: the frequency at which one
// wavelength is one metre.
constexpr float kSpeedOfLight = 299.7925f;
constexpr int kInitialLoadCapacity = 2;

// Holds load in slot and counts the new reference, releasing the earlier one.
void ReplaceLoad(Load*& slot, Load* load) {
    if (load != nullptr) load->AddReference();
    Load::Release(slot);
    slot = load;
}

}  // namespace

NECSeg::NECSeg(FieldStore* store, const Vector3& end1, const Vector3& end2, float radius, int tag)
    : Segment(end1, end2, radius, tag),
      EMSource(store),
      loads_(kInitialLoadCapacity),
      loadCount_(0),
      conductivity_(nullptr),
      coating_(nullptr),
      frequency_(kSpeedOfLight) {}

NECSeg::NECSeg(const NECSeg& other)
    : Segment(other),
      EMSource(other.Store()),
      loads_(kInitialLoadCapacity),
      loadCount_(0),
      conductivity_(nullptr),
      coating_(nullptr),
      frequency_(other.frequency_) {
    for (int i = 1; i <= other.loadCount_; ++i) AddLoad(other.loads_[i]);
    SetWireConductivity(other.conductivity_);
    SetCoating(other.coating_);
}

NECSeg::~NECSeg() { ClearLoads(); }

NECSeg* NECSeg::Clone() const { return new NECSeg(*this); }

void NECSeg::ToWavelengths() {
    UpdateGeometry();
    ScaleCentreAndLength(frequency_ / kSpeedOfLight);
}

void NECSeg::AddLoad(Load* load) {
    load->AddReference();
    loads_[++loadCount_] = load;
}

void NECSeg::SetWireConductivity(Load* load) { ReplaceLoad(conductivity_, load); }

void NECSeg::SetCoating(Load* load) { ReplaceLoad(coating_, load); }

void NECSeg::ClearLoads() {
    for (int i = 1; i <= loadCount_; ++i) Load::Release(loads_[i]);
    loadCount_ = 0;
    Load::Release(conductivity_);
    Load::Release(coating_);
}

bool NECSeg::HasLoads() const {
    return loadCount_ > 0 || conductivity_ != nullptr || coating_ != nullptr;
}

void NECSeg::DisplayLoads(std::FILE* out) {
    for (int i = 1; i <= loadCount_; ++i) loads_[i]->Display(out);
    if (conductivity_ != nullptr) conductivity_->Display(out);
    if (coating_ != nullptr) coating_->Display(out);
}

void NECSeg::ResetLoadsPrinted() {
    for (int i = 1; i <= loadCount_; ++i) loads_[i]->ResetPrinted();
    if (conductivity_ != nullptr) conductivity_->ResetPrinted();
    if (coating_ != nullptr) coating_->ResetPrinted();
}

void NECSeg::PrintSegmentation(std::FILE* out, int end1Connection, int end2Connection) const {
    float alpha = ElevationDegrees();
    float beta = 0.0f;
    // Within 0.001 degrees of vertical, up or down, the azimuth means nothing.
    if (90.0f - std::fabs(alpha) >= 0.001f) {
        beta = AzimuthDegrees();
    } else {
        alpha = 90.0f;
    }
    const Vector3& centre = GetCentre();
    std::fprintf(out, "%5d%10.5f%10.5f%10.5f%10.5f %10.5f%10.5f%10.5f %5d%5d%5d  %5d\n",
                 GetNumber(), centre.x, centre.y, centre.z, GetLength(), alpha, beta, GetRadius(),
                 end1Connection, GetNumber(), end2Connection, GetTag());
}

void NECSeg::Image(const Vector3& normal, const Vector3& pointOnSurface) {
    const Vector3& centre = GetCentre();
    const Vector3& direction = GetDirection();
    const Vector3 mirroredCentre = centre + normal * (2.0f * (pointOnSurface - centre).Dot(normal));
    const Vector3 mirroredDirection =
        (direction - normal * (2.0f * direction.Dot(normal))).Normalized();
    SetCentreAndDirection(mirroredCentre, mirroredDirection);
}

void NECSeg::ReportNotAvailable(const char* operation) const {
    ReportError("NECSeg", "%s of segment %i is not available yet: the wire kernels are not built",
                operation, GetNumber());
}

ElecField* NECSeg::Field(const Vector3& /*point*/, float /*radius*/) {
    ReportNotAvailable("Field");
    return nullptr;
}

ElecField* NECSeg::FieldAlong(const Vector3& /*point*/, const Vector3& /*e1*/,
                              const Vector3& /*e2*/, float /*extra*/) {
    ReportNotAvailable("FieldAlong");
    return nullptr;
}

ElecField* NECSeg::ThinWireField(const Vector3& /*point*/, float /*radius*/) {
    ReportNotAvailable("ThinWireField");
    return nullptr;
}

MagneticField* NECSeg::HField(const Vector3& /*point*/, float /*radius*/) {
    ReportNotAvailable("HField");
    return nullptr;
}

FieldVector* NECSeg::FarField(float /*theta*/, float /*phi*/) {
    ReportNotAvailable("FarField");
    return nullptr;
}

void NECSeg::ReflectIn(const Surface& /*surface*/) { ReportNotAvailable("ReflectIn"); }

Complex NECSeg::EvaluateG(Complex& result, float /*rho*/, float /*phi*/, float /*z*/) {
    ReportNotAvailable("EvaluateG");
    return result;
}

}  // namespace orvo
