#include "BesselHankel.h"

#include <cmath>

#include "Constants.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr double kQuarterPi = 0.25 * PI;
constexpr double kSqrtTwoOverPi = 0.7978845608028654;
constexpr double kEulerGamma = 0.5772156649015329;
constexpr double kBlendFrequency = 10.0 * PI;

constexpr int kSeriesTerms = 25;
// Term counts are tabulated for trunc(1 + |z|^2) = 1..101.
constexpr int kTermCountEntries = 101;
constexpr int kMaxTermCount = 24;
constexpr double kTermBound = 1e-6;

// The coefficients of the power series: with w_k the k-th term of J0,
// w_k = w_(k-1) z^2 b1(k); J0' uses b2, Y0 and Y0' use b3 and b4. Index k is
// 1-based: element 0 is unused.
struct SeriesTables {
    double b1[kSeriesTerms + 1];
    double b2[kSeriesTerms + 1];
    double b3[kSeriesTerms + 1];
    double b4[kSeriesTerms + 1];
    // termCount[i]: the number of terms needed when trunc(1 + |z|^2) = i.
    int termCount[kTermCountEntries + 1];
};

// The number of series terms after which the bound of term k, with |z|^2
// replaced by zzBound, times weight(k), falls below 1e-6; at most 24.
template <typename Weight>
int TermCount(const SeriesTables& tables, int zzBound, Weight weight) {
    double bound = 1.0;
    for (int k = 1; k <= kMaxTermCount; ++k) {
        bound = -bound * zzBound * tables.b1[k];  // bound times |z|^2 / (4 k^2)
        if (bound * weight(k) < kTermBound) return k;
    }
    return kMaxTermCount;
}

// b1(k) = -1 / (4 k^2), b2(k) = 1 / (k + 1); b3(k) = 2 psi(k) and
// b4(k) = (2 psi(k) + 1 / (k + 1)) / (k + 1) with psi(k) = H_k - gamma, H_k
// the k-th harmonic number. With hankel the term counts bound the Y0 series
// (terms weighted by b3), otherwise the J0 series.
SeriesTables MakeSeriesTables(bool hankel) {
    SeriesTables tables{};
    double psi = -kEulerGamma;
    for (int k = 1; k <= kSeriesTerms; ++k) {
        tables.b1[k] = -0.25 / (static_cast<double>(k) * k);
        tables.b2[k] = 1.0 / (k + 1.0);
        psi += 1.0 / k;
        tables.b3[k] = 2.0 * psi;
        tables.b4[k] = (2.0 * psi + 1.0 / (k + 1.0)) / (k + 1.0);
    }
    for (int i = 1; i <= kTermCountEntries; ++i) {
        tables.termCount[i] = hankel ? TermCount(tables, i, [&](int k) { return tables.b3[k]; })
                                     : TermCount(tables, i, [](int) { return 1.0; });
    }
    return tables;
}

const SeriesTables& BesselTables() {
    static const SeriesTables tables = MakeSeriesTables(false);
    return tables;
}

const SeriesTables& HankelTables() {
    static const SeriesTables tables = MakeSeriesTables(true);
    return tables;
}

// The term count for an argument with |z|^2 = zz (zz below 100).
int TermsFor(const SeriesTables& tables, double zz) {
    return tables.termCount[static_cast<int>(1.0 + zz)];
}

// The three-term asymptotic expansions: J0 ~ f (P0 cos x - Q0 sin x) and
// H0 ~ f e^(jx) (P0 + j Q0), with x = z - pi/4 and f = sqrt(2 / (pi z)).
struct Asymptotic {
    DoubleComplex p0, p1, q0, q1;
    DoubleComplex f;  // sqrt(2 / pi) sqrt(1 / z)
    DoubleComplex x;  // z - pi/4
};

Asymptotic AsymptoticTerms(const DoubleComplex& z) {
    const DoubleComplex r1 = 1.0 / z;
    const DoubleComplex r2 = r1 * r1;
    Asymptotic terms;
    terms.p0 = 1.0 + (0.112152099609375 * r2 - 0.0703125) * r2;
    terms.p1 = 1.0 + (0.1171875 - 0.144195556640625 * r2) * r2;
    terms.q0 = (0.0732421875 * r2 - 0.125) * r1;
    terms.q1 = (0.375 - 0.1025390625 * r2) * r1;
    terms.f = kSqrtTwoOverPi * std::sqrt(r1);
    terms.x = z - kQuarterPi;
    return terms;
}

void BesselSeries(const DoubleComplex& z, double zz, DoubleComplex& j0, DoubleComplex& j0d) {
    const SeriesTables& tables = BesselTables();
    const int terms = TermsFor(tables, zz);
    const DoubleComplex z2 = z * z;
    DoubleComplex term = 1.0;
    DoubleComplex derivativeSum = 1.0;
    j0 = 1.0;
    for (int k = 1; k <= terms; ++k) {
        term *= tables.b1[k] * z2;
        j0 += term;
        derivativeSum += tables.b2[k] * term;
    }
    j0d = -0.5 * z * derivativeSum;
}

void BesselAsymptotic(const DoubleComplex& z, DoubleComplex& j0, DoubleComplex& j0d) {
    const Asymptotic a = AsymptoticTerms(z);
    const DoubleComplex j(0.0, 1.0);
    const DoubleComplex ex = std::exp(j * a.x);
    const DoubleComplex ex2 = 1.0 / ex;
    const DoubleComplex co = 0.5 * (ex + ex2);
    const DoubleComplex si = j * 0.5 * (ex2 - ex);
    j0 = a.f * (a.p0 * co - a.q0 * si);
    j0d = -a.f * (a.p1 * si + a.q1 * co);
}

void HankelSeries(const DoubleComplex& z, double zz, DoubleComplex& h0, DoubleComplex& h0d) {
    const SeriesTables& tables = HankelTables();
    const int terms = TermsFor(tables, zz);
    const DoubleComplex z2 = z * z;
    DoubleComplex term = 1.0;
    DoubleComplex j0 = 1.0;
    DoubleComplex derivativeSum = 1.0;
    DoubleComplex ySum = 0.0;
    DoubleComplex yDerivativeSum = 0.0;
    for (int k = 1; k <= terms; ++k) {
        term *= tables.b1[k] * z2;
        j0 += term;
        derivativeSum += tables.b2[k] * term;
        ySum += tables.b3[k] * term;
        yDerivativeSum += tables.b4[k] * term;
    }
    const DoubleComplex j0d = -0.5 * z * derivativeSum;
    const DoubleComplex logHalfZ = std::log(0.5 * z);
    // Y0 = (2 / pi) ((ln(z/2) + gamma) J0 - sum H_k w_k); the constants are
    // 2 gamma / pi and (1/2 - gamma) / pi.
    const DoubleComplex y0 = (2.0 * j0 * logHalfZ - ySum) / PI + 2.0 * kEulerGamma / PI;
    const DoubleComplex y0d = (2.0 / z + 2.0 * j0d * logHalfZ + 0.5 * yDerivativeSum * z) / PI +
                              (0.5 - kEulerGamma) / PI * z;
    const DoubleComplex j(0.0, 1.0);
    h0 = j0 + j * y0;
    h0d = j0d + j * y0d;
}

void HankelAsymptotic(const DoubleComplex& z, DoubleComplex& h0, DoubleComplex& h0d) {
    const Asymptotic a = AsymptoticTerms(z);
    const DoubleComplex j(0.0, 1.0);
    const DoubleComplex f = std::exp(j * a.x) * a.f;
    h0 = f * (a.p0 + j * a.q0);
    h0d = j * f * (a.p1 + j * a.q1);
}

// The band of |z| over which the series and the asymptotic form are blended:
// the series alone for |z|^2 <= lower^2, the asymptotic form alone above
// upperSquared, their blend in between.
struct BlendBand {
    double lower;
    double upperSquared;
};

constexpr BlendBand kBesselBand = {6.0, 37.21};
constexpr BlendBand kHankelBand = {4.0, 16.81};

// Evaluates a function of z and its derivative by its series, its asymptotic
// form or their blend with the weight w = cos((|z| - lower) 10 pi), which
// runs from 1 to -1 across the band.
template <typename Series, typename Asymptote>
void Blend(const DoubleComplex& z, double zz, const BlendBand& band, Series series,
           Asymptote asymptote, DoubleComplex& value, DoubleComplex& derivative) {
    // Written so that a zz that is not a number takes the asymptotic form:
    // the series' term counts are a table indexed by zz.
    if (!(zz <= band.upperSquared)) {
        asymptote(z, value, derivative);
        return;
    }
    series(z, zz, value, derivative);
    if (zz <= band.lower * band.lower) return;
    DoubleComplex farValue;
    DoubleComplex farDerivative;
    asymptote(z, farValue, farDerivative);
    const double w = std::cos((std::sqrt(zz) - band.lower) * kBlendFrequency);
    value = 0.5 * (value * (1.0 + w) + farValue * (1.0 - w));
    derivative = 0.5 * (derivative * (1.0 + w) + farDerivative * (1.0 - w));
}

}  // namespace

void Bessel(const DoubleComplex& z, DoubleComplex& j0, DoubleComplex& j0d) {
    const double zz = std::norm(z);
    if (zz <= 1e-12) {
        j0 = 1.0;
        j0d = -0.5 * z;
        return;
    }
    Blend(z, zz, kBesselBand, BesselSeries, BesselAsymptotic, j0, j0d);
}

void Hankel(const DoubleComplex& z, DoubleComplex& h0, DoubleComplex& h0d) {
    const double zz = std::norm(z);
    if (zz == 0.0) {
        h0 = 0.0;
        h0d = 0.0;
        ReportError("Hankel", "HANKEL NOT VALID FOR Z=0.");
        return;
    }
    Blend(z, zz, kHankelBand, HankelSeries, HankelAsymptotic, h0, h0d);
}

}  // namespace orvo
