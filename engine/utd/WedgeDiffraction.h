#pragma once
// The UTD diffraction mathematics of a straight wedge: the Kouyoumjian-Pathak
// transition function and the four-term wedge coefficient with its slope
// companion. Lengths in wavelengths of the wave record; angles in radians.
// The four terms are stored 0-based in the order (beta-, +1), (beta-, -1),
// (beta+, +1), (beta+, -1); the soft coefficient is t1 + t2 - t3 - t4, the
// hard one t1 + t2 + t3 + t4.

#include <array>

#include "Complex.h"
#include "WaveNumber.h"

namespace orvo {

// The result of WedgeDiffraction.
struct WedgeTerms {
    std::array<Complex, 4> terms;
    std::array<Complex, 4> slopeTerms;
    // a L / wavelength per term: the transition argument over 2 pi.
    std::array<double, 4> arguments{};
};

// F(x) = 2 j sqrt(x) e^{jx} integral_{sqrt x}^inf e^{-j t^2} dt, from its
// small-argument form, an interpolation table and its large-argument form;
// F(-x) is the conjugate of F(x).
Complex TransitionFunction(double x);

// Per term of the coefficient, where the caller's geometric-optics path
// counts the ray as lit on that term's boundary: within, the angle offset
// within which it does (EdgeBoundary.h; 0 where it does not), and share,
// the share of that path that is lit there (1 but where a wire's end on a
// plate's face lets part of it pass, Plate::FaceEndPassage).
struct BoundaryLight {
    std::array<double, 4> within{};
    std::array<double, 4> share{1.0, 1.0, 1.0, 1.0};
};

// The terms of the diffraction coefficient for incidence angle phiPrime and
// observation angle phi (both from the o-face), sin beta0 of the ray's angle
// with the edge, wedge factor n and the distance parameter of each term.
// A term whose shadow or reflection boundary the ray lies on (light)
// takes its lit side's limit, whatever side the rounding of the angles puts
// it on, or for a share of the path lit, that share of it and the rest of
// the shadow side's; every other term takes the side the angles give.
WedgeTerms WedgeDiffraction(const WaveNumber& wave, double phiPrime, double phi, double sinBeta0,
                            double n, const std::array<double, 4>& distances,
                            const BoundaryLight& light = {});

// The soft (t1 + t2 - t3 - t4) and hard (t1 + t2 + t3 + t4) coefficients.
Complex SoftCoefficient(const std::array<Complex, 4>& terms);
Complex HardCoefficient(const std::array<Complex, 4>& terms);

}  // namespace orvo
