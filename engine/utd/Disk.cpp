#include "Disk.h"

#include <cmath>

#include "Constants.h"
#include "ReportError.h"

namespace orvo {

namespace {

bool IsAxis(const Vector3& v, double x, double y, double z) {
    return std::fabs(v.x - x) < 1e-6 && std::fabs(v.y - y) < 1e-6 && std::fabs(v.z - z) < 1e-6;
}

}  // namespace

Disk::Disk(const Vector3& centre, const Vector3& direction, double length1, double length2,
           int number)
    : centre_(centre),
      direction_(direction),
      length1_(length1),
      length2_(length2),
      number_(number),
      frequencyMHz_(SPEED_OF_LIGHT),
      k_(2.0 * PI) {}

void Disk::Move(const RotationMatrix&, const Vector3& translation) { centre_ += translation; }

void Disk::ReflectAlongAxis(const Vector3& axis, int increment) {
    if (IsAxis(axis, 1.0, 0.0, 0.0)) {
        centre_.x = -centre_.x;
    } else if (IsAxis(axis, 0.0, 1.0, 0.0)) {
        centre_.y = -centre_.y;
    } else if (IsAxis(axis, 0.0, 0.0, 1.0)) {
        centre_.z = -centre_.z;
    } else {
        ReportError("Disk", "Illegal axis in ReflectAlongAxis");
        return;
    }
    number_ += increment;
}

// From the metres each time, never from the frequency before: a chain of
// rescalings would carry its roundings on.
void Disk::SetFrequency(double mhz) {
    if (frequencyMHz_ == SPEED_OF_LIGHT) {
        centreMetres_ = centre_;
        length1Metres_ = length1_;
        length2Metres_ = length2_;
    }
    const double ratio = mhz / SPEED_OF_LIGHT;
    frequencyMHz_ = mhz;
    wavelength_ = 1.0;
    k_ = 2.0 * PI;
    centre_ = centreMetres_ * ratio;
    length1_ = length1Metres_ * ratio;
    length2_ = length2Metres_ * ratio;
}

int Disk::IsOnSurface(const Vector3&, double) const { return 0; }

void Disk::PrintRotated(std::FILE*) const {}

void Disk::PrintReflected(std::FILE*) const {}

void Disk::PrintMoved(std::FILE*) const {}

}  // namespace orvo
