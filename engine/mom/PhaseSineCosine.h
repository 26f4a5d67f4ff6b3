#pragma once
// sin x and cos x of a phase x in [0, kLargestPhase], written without calls
// or branches so that a loop over many phases vectorises (the library's
// sincos is a call per element). The phase is reduced by the nearest
// multiple n of pi / 2 with pi / 2 split in three parts (each product
// n * part exact for n below 2^20, as in fdlibm's medium-size reduction),
// and the sine and cosine of the remainder r, |r| <= pi / 4, come from the
// minimax polynomials of fdlibm's kernels; the quadrant n mod 4 then picks
// and signs them. Within 2 units of the last place of the library's values
// over the range. Beyond it the caller uses the library.

namespace orvo {

// Phases up to 2^19 pi / 2 (about 8.2e5 radians, 1.3e5 wavelengths of path).
constexpr double kLargestPhase = 823549.6;

inline void PhaseSineCosine(double x, double& sine, double& cosine) {
    // 2 / pi, and pi / 2 as three parts of 33, 33 and 53 bits.
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kHalfPi1 = 1.57079632673412561417e+00;
    constexpr double kHalfPi2 = 6.07710050630396597660e-11;
    constexpr double kHalfPi3 = 2.02226624871116645580e-21;
    // 1.5 * 2^52: adding and subtracting it rounds to the nearest integer.
    constexpr double kRounder = 6755399441055744.0;
    constexpr double kS1 = -1.66666666666666324348e-01;
    constexpr double kS2 = 8.33333333332248946124e-03;
    constexpr double kS3 = -1.98412698298579493134e-04;
    constexpr double kS4 = 2.75573137070700676789e-06;
    constexpr double kS5 = -2.50507602534068634195e-08;
    constexpr double kS6 = 1.58969099521155010221e-10;
    constexpr double kC1 = 4.16666666666666019037e-02;
    constexpr double kC2 = -1.38888888888741095749e-03;
    constexpr double kC3 = 2.48015872894767294178e-05;
    constexpr double kC4 = -2.75573143513906633035e-07;
    constexpr double kC5 = 2.08757232129817482790e-09;
    constexpr double kC6 = -1.13596475577881948265e-11;
    const double n = (x * kTwoOverPi + kRounder) - kRounder;
    const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    const double r2 = r * r;
    const double sinR =
        r + r * r2 * (kS1 + r2 * (kS2 + r2 * (kS3 + r2 * (kS4 + r2 * (kS5 + r2 * kS6)))));
    const double cosR =
        1.0 - 0.5 * r2 +
        r2 * r2 * (kC1 + r2 * (kC2 + r2 * (kC3 + r2 * (kC4 + r2 * (kC5 + r2 * kC6)))));
    // The quadrant n mod 4, in doubles so that the loop keeps one vector
    // type: n - 4 round(n / 4) lies in -2..2.
    // Every operand is computed before the selections, which then compile
    // to masks instead of branches.
    const double wrapped = n - 4.0 * ((n * 0.25 + kRounder) - kRounder);
    const double unwrapped = wrapped + 4.0;
    const double quadrant = wrapped < 0.0 ? unwrapped : wrapped;
    // x = n pi / 2 + r: quadrant 1 turns (sin, cos) into (cos, -sin), 2 into
    // (-sin, -cos), 3 into (-cos, sin).
    const bool odd = (quadrant == 1.0) | (quadrant == 3.0);
    const double s = odd ? cosR : sinR;
    const double c = odd ? sinR : cosR;
    const double minusS = -s;
    const double minusC = -c;
    sine = quadrant >= 2.0 ? minusS : s;
    cosine = (quadrant == 1.0) | (quadrant == 2.0) ? minusC : c;
}

}  // namespace orvo
