#include "Disk.h"

#include <cmath>

#include "Constants.h"
#include "ReportError.h"

namespace orvo {

namespace {

bool IsAxis(const Vector3& v, float x, float y, float z) {
    return std::fabs(v.x - x) < 1e-6f && std::fabs(v.y - y) < 1e-6f && std::fabs(v.z - z) < 1e-6f;
}

}  // namespace

Disk::Disk(const Vector3& centre, const Vector3& direction, float length1, float length2,
           int number)
    : centre_(centre),
      direction_(direction),
      length1_(length1),
      length2_(length2),
      number_(number),
      frequencyMHz_(SPEED_OF_LIGHT),
      k_(2.0f * PI) {}

void Disk::Move(const RotationMatrix&, const Vector3& translation) { centre_ += translation; }

void Disk::ReflectAlongAxis(const Vector3& axis, int increment) {
    if (IsAxis(axis, 1.0f, 0.0f, 0.0f)) {
        centre_.x = -centre_.x;
    } else if (IsAxis(axis, 0.0f, 1.0f, 0.0f)) {
        centre_.y = -centre_.y;
    } else if (IsAxis(axis, 0.0f, 0.0f, 1.0f)) {
        centre_.z = -centre_.z;
    } else {
        ReportError("Disk", "Illegal axis in ReflectAlongAxis");
        return;
    }
    number_ += increment;
}

void Disk::SetFrequency(float mhz) {
    const float ratio = mhz / frequencyMHz_;
    frequencyMHz_ = mhz;
    wavelength_ = 1.0f;
    k_ = 2.0f * PI;
    centre_ *= ratio;
    length1_ *= ratio;
    length2_ *= ratio;
}

int Disk::IsOnSurface(const Vector3&, float) const { return 0; }

void Disk::PrintRotated(std::FILE*) const {}

void Disk::PrintReflected(std::FILE*) const {}

void Disk::PrintMoved(std::FILE*) const {}

}  // namespace orvo
