#pragma once
// The thin-wire kernel, the default kernel of the wire model (EK -1). Below
// the approximation distance it computes the exact field of a current
// filament on the segment axis seen at distance rho: closed forms for the sine
// and cosine parts, Romberg integration for the constant part, with the
// static singularity of the self term integrated analytically. It also gives
// the magnetic field of the three parts. Conventions as Propagator.h.

#include "Propagator.h"
#include "RombergIntegrate.h"

namespace orvo {

class CSCPropagatorTW : public CSCPropagatorHD {
public:
    // store lends every result; borrowed.
    explicit CSCPropagatorTW(FieldStore* store) : CSCPropagatorHD(store) {}

    // The thin-wire field of the parts per unit coefficient, local components.
    // A point on the segment's own filament (rho below 1e-10, |z| at most
    // half the length) has no finite field: a fatal error naming the segment.
    ElecField* ExactField(NECSeg& segment, double rho, double z, int self) override;
    // The azimuthal magnetic field of the parts per unit coefficient, as the
    // factors of a MagneticFieldCSC; 0 on the axis (rho below 1e-10).
    MagneticField* HField(NECSeg& segment, double rho, double z) override;
    // The approximation-distance line.
    void PrintKernel() const override;
    std::unique_ptr<Propagator> Clone(FieldStore* store) const override;

    // The self-term completion: (2 (ln((sqrt(b^2 + s^2) + s) / b) + c), 2 d),
    // the static 1/R part over the segment added to the doubled half-segment
    // integral (c, d), for b = k rho and s = k L / 2.
    virtual Complex SingularTerm(double b, double s, double c, double d) const;

    // G = e^{-jkr} / r and D = (1/r) dG/dr = -(1 + jkr) G / r^2 for
    // r = sqrt(a^2 + b^2): the terms of a segment end at axial offset a seen
    // from distance b.
    static void EndTerms(double k, double a, double b, Complex& g, Complex& d);

protected:
    // The integral over the segment (k s from -kL/2 to kL/2) of e^{-jR}/R,
    // R = sqrt((ks - kz)^2 + kRho^2), for the observation offset kz; for the
    // self term the half integral completed by SingularTerm. The static part
    // of the self term is removed only while the self-term flag is set.
    // atEnds, where given, holds the integrand at the segment's two ends
    // (the whole integral only): it is not evaluated there again.
    Complex ElectricIntegral(double halfPhase, double kz, double kRho, int self,
                             const Complex* atEnds = nullptr);

private:
    // The integrands of the constant part at t (k times the axial
    // coordinate along the segment), for the observation point at k z and
    // (k rho)^2.
    struct ElectricIntegrand {
        double kz;
        double kRhoSquared;
        // The self term's integrand, whose static part is integrated apart.
        bool withoutStatic;
        Complex operator()(double t) const;
    };
    struct MagneticIntegrand {
        double kz;
        double kRhoSquared;
        Complex operator()(double t) const;
    };

    // The near-axis forms of the magnetic field beyond the segment end.
    static void NearAxisFactors(double rho, double z, double z1, double z2, double cdk, double sdk,
                                Complex& sine, Complex& cosine);
    // The full forms of the magnetic field.
    static void FullFactors(double rho, double z1, double z2, double cdk, double sdk, Complex& sine,
                            Complex& cosine);
};

}  // namespace orvo
