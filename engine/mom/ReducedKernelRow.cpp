#include "ReducedKernelRow.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PhaseSineCosine.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// Below this distance from the axis the radial direction is undefined and
// the radial field tests to 0 (NECSeg's on-axis limit, wavelengths).
constexpr double kOnAxis = 1e-10;

}  // namespace

ReducedKernelRow::ReducedKernelRow(const NECSegST& structure, int count) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    for (auto* values : {&x_, &y_, &z_, &ux_, &uy_, &uz_, &radiusSquared_}) values->resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const NECSeg& segment = *structure.GetSegment(static_cast<int>(k) + 1);
        const Vector3& centre = segment.GetCentre();
        const Vector3& unit = segment.GetDirection();
        x_[k] = centre.x;
        y_[k] = centre.y;
        z_[k] = centre.z;
        ux_[k] = unit.x;
        uy_[k] = unit.y;
        uz_[k] = unit.z;
        radiusSquared_[k] = segment.GetRadius() * segment.GetRadius();
    }
}

// The point-dipole field of a unit current element along d at distance r,
// polar angle with cosine cz = z / r (axialCosine) and sine cr = rho / r
// (radialSine):
//   T1 = (1 - j / kr) e^{-jkr} ETA0 cz / (2 pi r^2)      (radial)
//   T2 = (1 + j (kr - 1 / kr)) e^{-jkr} ETA0 cr / (4 pi r^2)  (polar)
// turned into the axial and radial components along d and the unit radial
// vector, then projected on the observation direction t:
//   E = (T1 cz - T2 cr) (d . t) + (T1 cr + T2 cz) (rhoHat . t).
void ReducedKernelRow::Evaluate(const Vector3& centre, const Vector3& direction, double length,
                                double approximationDistance, int first, int last,
                                Fields& fields) const {
    const int count = last - first + 1;
    const std::size_t offset = static_cast<std::size_t>(first - 1);
    const double* x = x_.data() + offset;
    const double* y = y_.data() + offset;
    const double* z = z_.data() + offset;
    const double* ux = ux_.data() + offset;
    const double* uy = uy_.data() + offset;
    const double* uz = uz_.data() + offset;
    const double* radiusSquared = radiusSquared_.data() + offset;
    const double cosineMoment = std::sin(PI * length) / PI;
    const double eta = ETA0;
    double kr[kMostRows];
    double axialCosine[kMostRows];
    double radialSine[kMostRows];
    double axialTest[kMostRows];
    double radialTest[kMostRows];
    double* const far = fields.far;
    // Copies, which the stores of the loop cannot touch.
    const double cx = centre.x, cy = centre.y, cz = centre.z;
    const double dx = direction.x, dy = direction.y, dz = direction.z;
    for (int k = 0; k < count; ++k) {
        const double ox = x[k] - cx;
        const double oy = y[k] - cy;
        const double oz = z[k] - cz;
        const double along = ox * dx + oy * dy + oz * dz;
        const double ax = ox - dx * along;
        const double ay = oy - dy * along;
        const double az = oz - dz * along;
        // rho includes the observation radius, as the thin-wire kernels do.
        const double rho = std::sqrt(ax * ax + ay * ay + az * az + radiusSquared[k]);
        const double r = std::sqrt(rho * rho + along * along);
        far[k] = r >= approximationDistance ? 1.0 : 0.0;
        // A pair inside the distance gets no field; 1 keeps its arithmetic
        // finite.
        const double distance = r >= approximationDistance ? r : 1.0;
        const double inverse = 1.0 / distance;
        kr[k] = kWaveNumber * distance;
        axialCosine[k] = along * inverse;
        radialSine[k] = rho * inverse;
        axialTest[k] = dx * ux[k] + dy * uy[k] + dz * uz[k];
        const double radialProjection =
            (ax * ux[k] + ay * uy[k] + az * uz[k]) / std::max(rho, kOnAxis);
        radialTest[k] = rho > kOnAxis ? radialProjection : 0.0;
    }
    double sineKr[kMostRows];
    double cosineKr[kMostRows];
    for (int k = 0; k < count; ++k) PhaseSineCosine(kr[k], sineKr[k], cosineKr[k]);
    for (int k = 0; k < count; ++k) {
        if (kr[k] <= kLargestPhase) continue;
        sineKr[k] = std::sin(kr[k]);
        cosineKr[k] = std::cos(kr[k]);
    }
    for (int k = 0; k < count; ++k) {
        const double inverseKr = 1.0 / kr[k];
        // 2 pi r^2 = kr^2 / (2 pi).
        const double twoPiR2 = kr[k] * kr[k] / kWaveNumber;
        const double a1 = eta * axialCosine[k] / twoPiR2;
        const double a2 = eta * radialSine[k] / (2.0 * twoPiR2);
        // e^{-jkr} = cos - j sin.
        const double waveRe = cosineKr[k];
        const double waveIm = -sineKr[k];
        // T1 = (1 - j / kr) wave a1, T2 = (1 + j (kr - 1 / kr)) wave a2.
        const double t1Re = (waveRe + inverseKr * waveIm) * a1;
        const double t1Im = (waveIm - inverseKr * waveRe) * a1;
        const double q = kr[k] - inverseKr;
        const double t2Re = (waveRe - q * waveIm) * a2;
        const double t2Im = (waveIm + q * waveRe) * a2;
        const double axialRe = t1Re * axialCosine[k] - t2Re * radialSine[k];
        const double axialIm = t1Im * axialCosine[k] - t2Im * radialSine[k];
        const double radialRe = t1Re * radialSine[k] + t2Re * axialCosine[k];
        const double radialIm = t1Im * radialSine[k] + t2Im * axialCosine[k];
        // Masked: a pair inside the distance adds exactly 0.
        const double eRe = (axialRe * axialTest[k] + radialRe * radialTest[k]) * far[k];
        const double eIm = (axialIm * axialTest[k] + radialIm * radialTest[k]) * far[k];
        fields.constantRe[k] = eRe * length;
        fields.constantIm[k] = eIm * length;
        fields.cosineRe[k] = eRe * cosineMoment;
        fields.cosineIm[k] = eIm * cosineMoment;
    }
}

}  // namespace orvo
