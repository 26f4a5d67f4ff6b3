#pragma once
// The grounds of the reflection-coefficient method that a GN card makes: the
// perfectly conducting ground (GN 1), the finite ground (GN 0) and the
// radial-wire ground screen over a finite ground (GN 0 with radial wires).
// They differ from the base only in the impedance ratio that the Fresnel
// coefficients use and in their print-outs.

#include "Ground.h"

namespace orvo {

// The perfectly conducting ground: impedance ratio 1 + 0j, so every reflected
// field is the negated field of the radiator's image.
class GndPerfect : public Ground {
public:
    // Region bounds in metres.
    GndPerfect(int circular, double innerBound, double outerBound);

    int IsType(const char* word) const override;
    // "PERFECT GROUND".
    void Display() const override;
    // The image field times -1, at any incidence.
    ElecField* FindEField(EMSource& radiator, Vector3 point, double radius) override;
};

// The finite ground in the reflection-coefficient approximation.
class GndFinite : public Ground {
public:
    // sigma in S/m (positive), region bounds in metres.
    GndFinite(double sigma, double epsr, int circular, double innerBound, double outerBound);

    int IsType(const char* word) const override;
    // The region and the ground constants at frequency (MHz).
    void SetFrequency(double frequency) override;
    void Display() const override;
};

// A screen of N radial wires around the origin, lying on a finite ground: the
// surface impedance inside the screen is that of the wires in parallel with
// the ground's. The number of wires and the wire radius must be positive (the
// GN card refuses others).
class GndRadialScreen : public GndFinite {
public:
    // Wire length and radius in metres.
    GndRadialScreen(double sigma, double epsr, int wires, double wireLength, double wireRadius,
                    int circular, double innerBound, double outerBound);

    // The finite ground's constants, then the screen's lengths in wavelengths.
    void SetFrequency(double frequency) override;
    // The screen's ratio within the wire length of the origin, the plain
    // ratio beyond (ground point in wavelengths).
    Complex GetImpedanceRatioAt(const Vector3& groundPoint) const override;
    void Display() const override;

    // As entered: metres.
    double GetWireLength() const { return wireLength_; }
    double GetWireRadius() const { return wireRadius_; }
    int GetNumberOfWires() const { return wires_; }

protected:
    // A field source (length 0) sees the plain ground in the near field.
    Complex NearFieldImpedanceRatio(EMSource& radiator, const Vector3& groundPoint) const override;

private:
    double wireLengthWl_ = 0.0;
    double wireRadiusWl_ = 0.0;
    // T2 = N times the wire radius in wavelengths.
    double screenParameter_ = 0.0;
    double wireLength_;
    double wireRadius_;
    int wires_;
    // T1 = j 2 pi eta0 / N.
    Complex screenFactor_;
};

}  // namespace orvo
