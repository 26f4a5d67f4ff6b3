#include "NECSeg.h"

#include <cmath>

#include "ColumnPrint.h"
#include "Current.h"
#include "ElecField.h"
#include "Load.h"
#include "MagneticField.h"
#include "Propagator.h"
#include "ReportError.h"
#include "Surface.h"

namespace orvo {

namespace {

// The speed of light in metres times MHz: the frequency at which one
// wavelength is one metre.
constexpr double kSpeedOfLight = 299.7925;
constexpr int kInitialLoadCapacity = 2;
// A point within this of the centre in every coordinate is the centre itself
// (wavelengths).
constexpr double kOnSegment = 1e-6;
// Distances from the axis below this count as on the axis (wavelengths).
constexpr double kOnAxis = 1e-10;

// Holds load in slot and counts the new reference, releasing the earlier one.
void ReplaceLoad(Load*& slot, Load* load) {
    if (load != nullptr) load->AddReference();
    Load::Release(slot);
    slot = load;
}

}  // namespace

NECSeg::NECSeg(FieldStore* store, const Vector3& end1, const Vector3& end2, double radius, int tag)
    : Segment(end1, end2, radius, tag),
      EMSource(store),
      loads_(kInitialLoadCapacity),
      loadCount_(0),
      conductivity_(nullptr),
      coating_(nullptr),
      kernel_(nullptr),
      frequency_(kSpeedOfLight),
      radiusMetres_(radius) {}

NECSeg::NECSeg(const NECSeg& other) : NECSeg(other, nullptr) {
    for (int i = 1; i <= other.loadCount_; ++i) AddLoad(other.loads_[i]);
    SetWireConductivity(other.conductivity_);
    SetCoating(other.coating_);
    // A kernel always comes with a current, so a segment with a kernel is
    // never copied.
    if (other.current_ != nullptr) {
        ReportError("NECSeg", "Copy constructor called for copy with current");
    }
}

NECSeg::NECSeg(const NECSeg& source, Propagator* kernel)
    : Segment(source),
      EMSource(source.Store()),
      loads_(kInitialLoadCapacity),
      loadCount_(0),
      conductivity_(nullptr),
      coating_(nullptr),
      kernel_(nullptr),
      frequency_(source.frequency_),
      radiusMetres_(source.radiusMetres_) {
    SetPropagator(kernel);
}

NECSeg::~NECSeg() { ClearLoads(); }

NECSeg* NECSeg::Clone() const { return new NECSeg(*this); }

void NECSeg::ToWavelengths() {
    UpdateGeometry();
    ScaleCentreAndLength(frequency_ / kSpeedOfLight);
}

// From the metres each time, never from the frequency before: a chain of
// rescalings would carry its roundings on, and the results at a frequency
// would depend on the frequencies solved before it.
void NECSeg::SetFrequency(double frequency) {
    if (frequency_ == kSpeedOfLight) radiusMetres_ = GetRadius();
    frequency_ = frequency;
    ToWavelengths();
    SetRadius(radiusMetres_ * (frequency / kSpeedOfLight));
}

void NECSeg::SetPropagator(Propagator* kernel) {
    kernel_ = kernel;
    current_ = kernel != nullptr ? kernel->CreateCurrent() : nullptr;
}

void NECSeg::CopyCurrent(const NECSeg& source) {
    current_ = source.current_ != nullptr ? source.current_->Clone() : nullptr;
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

Complex NECSeg::LoadImpedance() const {
    Complex sum;
    for (int i = 1; i <= loadCount_; ++i) sum += loads_[i]->impedance(frequency_, GetLength());
    if (conductivity_ != nullptr) sum += conductivity_->impedance(frequency_, GetRadius());
    return sum;
}

Complex NECSeg::CoatingImpedance() const {
    if (coating_ == nullptr) return Complex();
    return coating_->impedance(frequency_, GetLength(), GetRadius());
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
    double alpha = ElevationDegrees();
    double beta = 0.0;
    // Within 0.001 degrees of vertical, up or down, the azimuth means nothing.
    if (90.0 - std::fabs(alpha) >= 0.001) {
        beta = AzimuthDegrees();
    } else {
        alpha = 90.0;
    }
    const Vector3& centre = GetCentre();
    PrintInColumns(out, "%5d%10.5f%10.5f%10.5f%10.5f %10.5f%10.5f%10.5f %5d%5d%5d  %5d\n",
                   GetNumber(), centre.x, centre.y, centre.z, GetLength(), alpha, beta, GetRadius(),
                   end1Connection, GetNumber(), end2Connection, GetTag());
}

void NECSeg::Image(const Vector3& normal, const Vector3& pointOnSurface) {
    const Vector3& centre = GetCentre();
    const Vector3& direction = GetDirection();
    const Vector3 mirroredCentre = centre + normal * (2.0 * (pointOnSurface - centre).Dot(normal));
    const Vector3 mirroredDirection =
        (direction - normal * (2.0 * direction.Dot(normal))).Normalized();
    SetCentreAndDirection(mirroredCentre, mirroredDirection);
}

NECSeg::LocalPoint NECSeg::ToLocal(const Vector3& point, double radius) const {
    const Vector3 offset = point - GetCentre();
    const double z = offset.Dot(GetDirection());
    const Vector3 offAxis = offset - GetDirection() * z;
    const double axisDistance = offAxis.Length();
    const double rho = std::sqrt(axisDistance * axisDistance + radius * radius);
    // offAxis / rho: the unit radial vector scaled by the true distance over
    // rho, which turns the field at the distance rho into its gradient at the
    // point.
    const Vector3 radial = rho > kOnAxis ? offAxis / rho : Vector3();
    return LocalPoint{rho, z, radial};
}

void NECSeg::DescribeSphericalWave(ElecField& field, const Vector3& point) const {
    const Vector3 toCentre = GetCentre() - point;
    const double distance = toCentre.Length();
    // At the centre itself (the self term) there is no direction: the
    // vectors stay zero instead of dividing by 0.
    const Vector3 u = distance > 0.0 ? toCentre / distance : Vector3();
    const Vector3 across =
        std::fabs(u.y) > 0.999 ? Vector3(0.0, u.z, -u.y) : Vector3(-u.z, 0.0, u.x);
    const double acrossLength = across.Length();
    const Vector3 v = acrossLength > 0.0 ? across / acrossLength : Vector3();
    // u and v are orthogonal unit vectors, so w is one too.
    const Vector3 w = u.Cross(v);
    field.SetSource(2, w, v, distance, distance);
    field.SetPoint(point);
}

bool NECSeg::HasKernel(const char* operation) const {
    if (kernel_ != nullptr) return true;
    ReportError("NECSeg", "%s of segment %i needs a kernel, and none was given", operation,
                GetNumber());
    return false;
}

ElecField* NECSeg::Field(const Vector3& point, double radius) {
    if (!HasKernel("Field")) return GetElecField();
    ElecField* field = Kernel()->Field(*this, point, radius);
    DescribeSphericalWave(*field, point);
    return field;
}

ElecField* NECSeg::FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                              double extra) {
    if (!HasKernel("FieldAlong")) return GetElecField();
    ElecField* field = Kernel()->FieldAlong(*this, point, e1, e2, extra);
    DescribeSphericalWave(*field, point);
    return field;
}

ElecField* NECSeg::LocalThinWireField(const Vector3& point, double radius, LocalPoint& local) {
    const Vector3 offset = point - GetCentre();
    const int self = std::fabs(offset.x) < kOnSegment && std::fabs(offset.y) < kOnSegment &&
                             std::fabs(offset.z) < kOnSegment
                         ? 1
                         : 0;
    local = ToLocal(point, radius);
    return Kernel()->ThinWireField(*this, local.rho, local.z, self);
}

ElecField* NECSeg::ThinWireField(const Vector3& point, double radius) {
    if (!HasKernel("ThinWireField")) return GetElecField();
    LocalPoint local;
    ElecField* field = LocalThinWireField(point, radius, local);
    field->FromLocalFrame(GetDirection(), local.radial);
    field->MultiplyByCurrent(*current_);
    DescribeSphericalWave(*field, point);
    return field;
}

ElecField* NECSeg::TangentialThinWireField(const Vector3& point, double radius, const Vector3& u) {
    if (!HasKernel("TangentialThinWireField")) return GetElecField();
    LocalPoint local;
    ElecField* field = LocalThinWireField(point, radius, local);
    field->TangentialFromLocalFrame(GetDirection(), local.radial, u, *current_);
    return field;
}

MagneticField* NECSeg::HField(const Vector3& point, double radius) {
    if (!HasKernel("HField")) return GetMagneticField();
    const LocalPoint local = ToLocal(point, radius);
    MagneticField* field = Kernel()->HField(*this, local.rho, local.z);
    field->SetCrossProduct(GetDirection(), local.radial);
    field->MultiplyByCurrent(*current_);
    return field;
}

FieldVector* NECSeg::FarField(double theta, double phi) {
    if (!HasKernel("FarField")) return GetFieldVector();
    return Kernel()->FarField(*this, theta, phi);
}

void NECSeg::ReflectIn(const Surface& surface) {
    SetCentreAndDirection(surface.MirrorPoint(GetCentre()),
                          surface.MirrorDirection(GetDirection()));
}

void NECSeg::RestorePlacement(const NECSeg& source) {
    SetCentreAndDirection(source.GetCentre(), source.GetDirection());
}

Complex NECSeg::EvaluateG(Complex& result, double rho, double phi, double z) {
    if (HasKernel("EvaluateG")) result = Kernel()->EvaluateG(*this, rho, phi, z);
    return result;
}

}  // namespace orvo
