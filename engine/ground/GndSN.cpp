#include "GndSN.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Constants.h"
#include "Current.h"
#include "EMSource.h"
#include "ElecField.h"
#include "GndSG.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// Squared distance from the image (square wavelengths) up to which the
// Sommerfeld ground answers.
constexpr double kSommerfeldRange = 0.95;

}  // namespace

GndNG::GndNG(double sigma, double epsr, int circular, double innerBound, double outerBound)
    : Ground(circular, innerBound, outerBound, epsr, sigma) {}

int GndNG::IsType(const char* word) const { return std::strcmp(word, "norton") == 0; }

void GndNG::SetFrequency(double frequency) {
    Ground::SetFrequency(frequency);
    const Complex eps = SetGroundConstants(frequency);
    imageRatio_ = (eps - 1.0) / (eps + 1.0);
}

void GndNG::Display() const {
    std::fprintf(OutputFile(), "%sNORTON GROUND \n", Indent());
    PrintMediumLines();
}

ElecField* GndNG::FindEField(EMSource& radiator, Vector3 point, double radius) {
    if (!IsScaled()) {
        ReportError("GndNG", "Ground not frequency scaled");
        return nullptr;
    }
    radiator.ReflectIn(*this);
    ElecField* image = radiator.ThinWireField(point, radius);
    radiator.ReflectIn(*this);

    const Vector3 u = radiator.UnitVector();
    const Vector3 q = radiator.Location();
    double sa = std::sqrt(u.x * u.x + u.y * u.y);
    double cb = 1.0;
    double sb = 0.0;
    if (sa < 1e-5) {
        sa = 0.0;
    } else {
        cb = u.x / sa;
        sb = u.y / sa;
    }

    // The point moves off the image's axis by the radius, never downwards.
    const Vector3 fromImage(point.x - q.x, point.y - q.y, point.z + q.z);
    const Vector3 w = Vector3(u.x, u.y, -u.z).Cross(fromImage);
    const double w2 = w.Dot(w);
    Vector3 observation(point.x - radius * sb, point.y + radius * cb, point.z);
    if (w2 > 1e-10) {
        double s = radius / std::sqrt(w2);
        if (w.z < 0.0) s = -s;
        observation = point + w * s;
    }

    ElecField* field =
        NortonField(radiator, 0.0, sa, cb, sb, observation.x, observation.y, observation.z);
    image->Multiply(imageRatio_);
    field->Subtract(*image);
    image->Release();
    return field;
}

ElecField* GndNG::NortonField(EMSource& radiator, double t, double sa, double cb, double sb,
                              double x, double y, double z) const {
    const double length = radiator.Length();
    const Vector3 axis = radiator.UnitVector();
    const Vector3 element = radiator.Location() + axis * t;

    const double rx = x - element.x;
    const double ry = y - element.y;
    const double rhs = rx * rx + ry * ry;
    const double rho = std::sqrt(rhs);
    // The radial unit vector (the azimuthal one is (-y, x)) and its angle from
    // the axis's horizontal direction.
    const HorizontalDirection radial = HorizontalDirectionOf(rx, ry, rho, cb, sb);

    const double zph = z + element.z;
    const double zph2 = zph * zph;
    const double r2s = rhs + zph2;
    const double r2 = std::sqrt(r2s);
    const double rk = 2.0 * PI * r2;
    const Complex x2(std::cos(rk), -std::sin(rk));

    NortonTerms n = NortonFieldTerms(GetImpedanceRatio(), Complex(), x2, 1.0, r2, 1.0, zph);

    // The image's field, taken out again with the image ratio by FindEField.
    Complex et = Complex(0.0, -4.77134) * imageRatio_ * x2 / (r2s * r2);
    const Complex er = 2.0 * et * Complex(1.0, rk);
    et = et * Complex(1.0 - rk * rk, rk);
    const Complex hrv = (er + et) * (rho * zph / r2s);
    const Complex hzv = (zph2 * er - rhs * et) / r2s;
    const Complex hrh = (rhs * er - zph2 * et) / r2s;
    n.erv = n.erv - hrv;
    n.ezv = n.ezv - hzv;
    n.erh = n.erh + hrh;
    n.ezh = n.ezh + hrv;
    n.eph = n.eph + et;

    // The vertical and horizontal parts of the element.
    n.erv = n.erv * axis.z;
    n.ezv = n.ezv * axis.z;
    n.erh = n.erh * (sa * radial.cosine);
    n.ezh = n.ezh * (sa * radial.cosine);
    n.eph = n.eph * (sa * radial.sine);
    n.erh = n.erv + n.erh;

    const Complex e1 = (n.erh * radial.x - n.eph * radial.y) * length;
    const Complex e2 = (n.erh * radial.y + n.eph * radial.x) * length;
    const Complex e3 = (n.ezv + n.ezh) * length;

    ElecField* field = radiator.GetElecField();
    const Current& current = *radiator.GetCurrent();
    for (int i = 1; i <= current.GetKind(); ++i) {
        const double moment = current.PartMoment(i, length);
        field->E1Component(i) = e1 * moment;
        field->E2Component(i) = e2 * moment;
        field->E3Component(i) = e3 * moment;
    }
    field->MultiplyByCurrent(current);
    return field;
}

GndSN::GndSN(double sigma, double epsr, int circular, double innerBound, double outerBound)
    : Ground(circular, innerBound, outerBound, epsr, sigma),
      sommerfeld_(std::make_unique<GndSG>(sigma, epsr, circular, innerBound, outerBound)),
      norton_(std::make_unique<GndNG>(sigma, epsr, circular, innerBound, outerBound)) {}

GndSN::~GndSN() = default;

int GndSN::IsType(const char* word) const { return std::strcmp(word, "sommerfeldNorton") == 0; }

void GndSN::SetFrequency(double frequency) {
    scaled_ = 1;
    Ground::SetFrequency(frequency);
    sommerfeld_->SetFrequency(frequency);
    norton_->SetFrequency(frequency);
    SetImpedanceRatio(sommerfeld_->GetImpedanceRatio());
    SetMedium(sommerfeld_->GetRelativePermittivity(), sommerfeld_->GetConductivity());
}

void GndSN::Display() const {
    std::fprintf(OutputFile(), "%sFINITE GROUND.  SOMMERFELD SOLUTION\n", Indent());
    PrintMediumLines();
}

ElecField* GndSN::FindEField(EMSource& radiator, Vector3 point, double radius) {
    if (!scaled_) {
        ReportError("GndSN", "Ground not frequency scaled");
        return nullptr;
    }
    // Both owned grounds integrate the radiator's current along its length:
    // a field source (a measured pattern of length 0, or an ideal dipole,
    // which has a length but no current) is reflected with the coefficients.
    if (radiator.Length() == 0.0 || radiator.GetCurrent() == nullptr) {
        return Ground::FindEField(radiator, point, radius);
    }
    const Vector3 q = radiator.Location();
    const double dx = point.x - q.x;
    const double dy = point.y - q.y;
    const double dz = point.z + q.z;
    const double d2 = dx * dx + dy * dy + dz * dz;
    // Written so that a distance that is not a number goes to the Norton
    // field, whose formulas take any value, not to the grid tables.
    if (!(d2 <= kSommerfeldRange)) return norton_->FindEField(radiator, point, radius);
    return sommerfeld_->FindEField(radiator, point, radius);
}

}  // namespace orvo
