#include "GndSG.h"

#include <cmath>
#include <cstring>

#include "Constants.h"
#include "Current.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ReportError.h"
#include "RombergIntegrate.h"
#include "SommerfeldGridGeneration.h"

namespace orvo {

namespace {

// The free-space wave number of the Sommerfeld correction (lengths in
// wavelengths).
constexpr double kTwoPi = 2.0 * PI;
// Below this horizontal length the source axis counts as vertical.
constexpr double kVerticalAxis = 1e-5;
// The thin-wire correction applies up to this ratio of the distance from the
// image's axis to its value with the wire radius added.
constexpr double kThinWireLimit = 0.95;

}  // namespace

GndSG::GndSG(double sigma, double epsr, int circular, double innerBound, double outerBound)
    : Ground(circular, innerBound, outerBound, epsr, sigma),
      grid_(std::make_unique<SommerfeldGrid>()) {}

int GndSG::IsType(const char* word) const { return std::strcmp(word, "sommerfeld") == 0; }

void GndSG::SetFrequency(double frequency) {
    Ground::SetFrequency(frequency);
    const double wavelength = SPEED_OF_LIGHT / frequency;
    double sigma = GetConductivity();
    // A negative conductivity gives the imaginary part -|sigma| of eps at the
    // first frequency; from then on it is an ordinary conductivity.
    if (sigma < 0.0) {
        sigma = -sigma / (59.96 * wavelength);
        SetMedium(GetRelativePermittivity(), sigma);
        gridFrequency_ = 0.0;
    }
    const Complex eps = SetGroundConstants(frequency);
    imageFactor_ = (eps - 1.0) / (eps + 1.0);
    if (frequency != gridFrequency_) {
        const double epsr = GetRelativePermittivity();
        Somnec(epsr, sigma, frequency, *grid_);
        gridFrequency_ = frequency;
    }
}

// The correction field of one source segment at one observation point, with
// the state of that one evaluation: the source's axis and centre, the point
// and the interpolation's cell.
class GndSG::ImageCorrection : public Integrand {
public:
    // radiator (borrowed) in its own place, point and the observation wire's
    // radius in wavelengths.
    ImageCorrection(const SommerfeldGrid& grid, EMSource& radiator, const Vector3& point,
                    double radius);

    // The correction field integrated along the whole source segment into
    // the parts of field; floor is passed to the convergence test.
    void Integrate(ElecField& field, double floor);
    // The correction for observation points close to the image's axis.
    void ApplyThinWireCorrection(ElecField& field) const;
    // Integrand: the correction field of the current's parts at position t
    // (wavelengths from the centre) of the source segment, 3 values per
    // part (x, y, z).
    void evaluate(double t, ArrayComplex& values) override;

private:
    // The point moved off by the radius, perpendicular to the image's axis
    // and to w.
    Vector3 DisplacedPoint(const Vector3& point) const;

    SommerfeldInterpolation interpolation_;
    const Current& current_;
    const Vector3 axis_;
    const Vector3 centre_;
    const double halfLength_;
    const double radius_;
    // The horizontal length of the axis and its horizontal unit direction.
    double sh_ = 0.0;
    double ex_ = 1.0;
    double ey_ = 0.0;
    // From the image's centre to the point.
    const Vector3 w_;
    Vector3 observation_;
    // Scratch for the current's part values.
    ArrayComplex partValues_{3};
};

GndSG::ImageCorrection::ImageCorrection(const SommerfeldGrid& grid, EMSource& radiator,
                                        const Vector3& point, double radius)
    : interpolation_(grid),
      current_(*radiator.GetCurrent()),
      axis_(radiator.UnitVector()),
      centre_(radiator.Location()),
      halfLength_(radiator.Length() * 0.5),
      radius_(radius),
      w_(point.x - centre_.x, point.y - centre_.y, point.z + centre_.z) {
    sh_ = std::sqrt(axis_.x * axis_.x + axis_.y * axis_.y);
    if (sh_ < kVerticalAxis) {
        sh_ = 0.0;
    } else {
        ex_ = axis_.x / sh_;
        ey_ = axis_.y / sh_;
    }
    observation_ = DisplacedPoint(point);
}

Vector3 GndSG::ImageCorrection::DisplacedPoint(const Vector3& point) const {
    // n = a' x w with the image's axis a' = (ax, ay, -az).
    const Vector3 n(axis_.y * w_.z + axis_.z * w_.y, -axis_.z * w_.x - axis_.x * w_.z,
                    axis_.x * w_.y - axis_.y * w_.x);
    const double norm2 = n.Dot(n);
    if (norm2 <= 1e-10) return Vector3(point.x - radius_ * ey_, point.y + radius_ * ex_, point.z);
    double s = radius_ / std::sqrt(norm2);
    // Never downwards, towards the ground.
    if (n.z < 0.0) s = -s;
    return point + n * s;
}

void GndSG::ImageCorrection::ApplyThinWireCorrection(ElecField& field) const {
    const Vector3 imageAxis(axis_.x, axis_.y, -axis_.z);
    const double along = w_.Dot(imageAxis);
    const double d2 = w_.Dot(w_) - along * along;
    const double m = d2 <= 1e-10 ? 0.0 : std::sqrt(d2 / (d2 + radius_ * radius_));
    if (m > kThinWireLimit) return;
    const int parts = current_.GetKind();
    for (int k = 1; k <= parts; ++k) {
        Complex& ex = field.E1Component(k);
        Complex& ey = field.E2Component(k);
        Complex& ez = field.E3Component(k);
        // The component along the image's axis keeps its full value.
        const Complex t = (ex * axis_.x + ey * axis_.y - ez * axis_.z) * (1.0 - m);
        ex = m * ex + t * axis_.x;
        ey = m * ey + t * axis_.y;
        ez = m * ez - t * axis_.z;
    }
}

void GndSG::ImageCorrection::Integrate(ElecField& field, double floor) {
    const int parts = current_.GetKind();
    const ArrayComplex& integral =
        RombergIntegrate(*this, -halfLength_, halfLength_, floor, 3 * parts);
    for (int k = 1; k <= parts; ++k) {
        const std::size_t base = static_cast<std::size_t>(3 * (k - 1));
        field.E1Component(k) = integral[base + 1];
        field.E2Component(k) = integral[base + 2];
        field.E3Component(k) = integral[base + 3];
    }
}

void GndSG::ImageCorrection::evaluate(double t, ArrayComplex& values) {
    const Vector3 source = centre_ + axis_ * t;
    const double hx = observation_.x - source.x;
    const double hy = observation_.y - source.y;
    const double rho = std::sqrt(hx * hx + hy * hy);
    // The radial unit vector at the point (the azimuthal one is (-y, x)), and
    // its angle from the axis's horizontal direction.
    const HorizontalDirection radial = HorizontalDirectionOf(hx, hy, rho, ex_, ey_);

    const int parts = current_.GetKind();
    const double zh = observation_.z + source.z;
    const double r = std::sqrt(rho * rho + zh * zh);
    if (r == 0.0) {
        // The point is the image of the source point: the correction field of
        // a current element is singular there.
        ReportError("GndSG",
                    "Observation point at the image of the source segment (R = 0): the "
                    "Sommerfeld correction is undefined");
        for (int i = 1; i <= 3 * parts; ++i) values[static_cast<std::size_t>(i)] = Complex();
        return;
    }
    const double theta = rho < 1e-12 ? HALF_PI : std::atan(zh / rho);
    const SommerfeldComponents c = interpolation_.At(r, theta);

    // e^(-j 2 pi R) / R.
    const Complex e = Complex(std::cos(kTwoPi * r), -std::sin(kTwoPi * r)) / r;
    const double sc = sh_ * radial.cosine;
    const Complex er = e * (axis_.z * c.erv + sc * c.erh);
    const Complex ez = e * (axis_.z * c.ezv - sc * c.erv);
    const Complex ephi = (sh_ * radial.sine) * e * c.eph;
    const Complex ex = er * radial.x - ephi * radial.y;
    const Complex ey = er * radial.y + ephi * radial.x;

    current_.PartValues(t, partValues_);
    for (int k = 1; k <= parts; ++k) {
        const std::size_t base = static_cast<std::size_t>(3 * (k - 1));
        const Complex& ik = partValues_[static_cast<std::size_t>(k)];
        values[base + 1] = ik * ex;
        values[base + 2] = ik * ey;
        values[base + 3] = ik * ez;
    }
}

ElecField* GndSG::FindEField(EMSource& radiator, Vector3 point, double radius) {
    if (!IsScaled()) {
        ReportError("GndSG", "Ground not frequency scaled");
        return nullptr;
    }
    radiator.ReflectIn(*this);
    LentField<ElecField> field(radiator.ThinWireField(point, radius));
    radiator.ReflectIn(*this);
    const std::unique_ptr<ElecField> imageField = field->Clone();

    ImageCorrection correction(*grid_, radiator, point, radius);
    const ComplexVector& part1 = field->PartVector(1);
    const double floor =
        0.01 * std::sqrt(Abs(part1.x) * Abs(part1.x) + Abs(part1.y) * Abs(part1.y) +
                         Abs(part1.z) * Abs(part1.z));
    correction.Integrate(*field, floor);
    correction.ApplyThinWireCorrection(*field);

    imageField->Multiply(imageFactor_);
    field->Subtract(*imageField);
    return field.Take();
}

SommerfeldComponents GndSG::Interpolate(double r, double theta) const {
    return SommerfeldInterpolation(*grid_).At(r, theta);
}

}  // namespace orvo
