#pragma once
// A disk of the UTD container: geometry, a number and a frequency record,
// but it scatters nothing, no surface test finds a point on it and it prints
// nothing. Centre and lengths in metres until the first frequency, then
// wavelengths; the direction is not rescaled and nothing reads it.

#include <cstdio>

#include "Vector3.h"

class RotationMatrix;

namespace orvo {

class Disk {
public:
    // At 299.7925 MHz, where one wavelength is one metre.
    Disk(const Vector3& centre, const Vector3& direction, double length1, double length2,
         int number);
    Disk(const Disk& other) = default;
    Disk& operator=(const Disk&) = delete;

    // Adds translation to the centre; the rotation is not applied.
    void Move(const RotationMatrix& rotation, const Vector3& translation);
    void Renumber(int increment) { number_ += increment; }
    // Negates the centre's coordinate along axis, which must be (1, 0, 0),
    // (0, 1, 0) or (0, 0, 1) within 1e-6 (any other is fatal and changes
    // nothing); then the number grows by increment.
    void ReflectAlongAxis(const Vector3& axis, int increment);
    // Rescales centre and lengths by mhz over the stored frequency.
    void SetFrequency(double mhz);

    // Always 0: nothing lies on a disk.
    int IsOnSurface(const Vector3& point, double tolerance) const;
    // A disk prints nothing.
    void PrintRotated(std::FILE* out) const;
    void PrintReflected(std::FILE* out) const;
    void PrintMoved(std::FILE* out) const;

    const Vector3& Centre() const { return centre_; }
    const Vector3& Direction() const { return direction_; }
    double Length1() const { return length1_; }
    double Length2() const { return length2_; }
    int Number() const { return number_; }
    double FrequencyMHz() const { return frequencyMHz_; }
    double Wavelength() const { return wavelength_; }
    double K() const { return k_; }

private:
    Vector3 centre_;
    Vector3 direction_;
    double length1_;
    double length2_;
    int number_;
    double frequencyMHz_;
    // The lengths in metres, kept when the disk leaves the frequency at which
    // a wavelength is a metre: every frequency scales them afresh.
    Vector3 centreMetres_;
    double length1Metres_ = 0.0;
    double length2Metres_ = 0.0;
    double wavelength_ = 1.0;
    double k_;
};

}  // namespace orvo
