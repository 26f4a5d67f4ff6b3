#include "CSCPropagatorETW.h"

#include <cmath>
#include <cstdlib>

#include "Constants.h"
#include "ElecField.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// The wave number in wavelength units, 2 pi.
constexpr double kWaveNumber = 2.0 * PI;
// Distances below this count as zero (wavelengths).
constexpr double kZeroDistance = 1e-10;
// |u . u'| from which two segments run on in one line.
constexpr double kCollinear = 0.999999;
// The relative radius step up to which two radii count as equal.
constexpr double kSameRadius = 1e-6;
// ux^2 + uy^2 above this is a segment that is not vertical.
constexpr double kNotVertical = 1e-8;

// e^{-j x}.
Complex ExpMinusJ(double x) { return Complex(std::cos(x), -std::sin(x)); }

}  // namespace

// ---- end classes ---------------------------------------------------------------

int CSCPropagatorETW::ClassifyEnd(const NECSeg& segment, int end, int connection) const {
    const int number = segment.GetNumber();
    if (connection == 0) return kFree;
    const Vector3& direction = segment.GetDirection();
    if (connection == number) {
        // An end on a ground or surface continues into the image only for a
        // vertical segment.
        const double horizontal = direction.x * direction.x + direction.y * direction.y;
        return horizontal > kNotVertical ? kOther : kSmooth;
    }
    const SegmentConnections& connections = *structure_->GetConnections();
    const int neighbour = std::abs(connection);
    // A like end (c < 0) must name the segment back at the same end with -i,
    // an opposite end (c > 0) at the other end with +i.
    const bool neighbourEnd1 = (connection < 0) == (end == 1);
    const int expected = connection < 0 ? -number : number;
    const int back = neighbourEnd1 ? connections.End1(neighbour) : connections.End2(neighbour);
    if (back != expected) return kOther;
    const NECSeg& other = *structure_->GetSegment(neighbour);
    if (std::fabs(direction.Dot(other.GetDirection())) < kCollinear) return kOther;
    // The relative radius step in magnitude: a thinner neighbour is as much a
    // step as a thicker one.
    if (std::fabs(other.GetRadius() / segment.GetRadius() - 1.0) > kSameRadius) return kOther;
    return kSmooth;
}

void CSCPropagatorETW::ClassifyEnds(const NECSeg& segment) {
    const SegmentConnections& connections = *structure_->GetConnections();
    const int number = segment.GetNumber();
    lastSegment_ = number;
    lastEnd1Connection_ = connections.End1(number);
    lastEnd2Connection_ = connections.End2(number);
    end1Class_ = ClassifyEnd(segment, 1, lastEnd1Connection_);
    end2Class_ = ClassifyEnd(segment, 2, lastEnd2Connection_);
}

// ---- end terms -----------------------------------------------------------------

void CSCPropagatorETW::ExtendedEndTerms(double z, double rh, double a, int swapped, Complex& g1,
                                        Complex& g1p, Complex& g2, Complex& g2p, Complex& g3,
                                        Complex& gzp) {
    const double r2 = z * z + rh * rh;
    const double r = std::sqrt(r2);
    const double r4 = r2 * r2;
    const double rk = kWaveNumber * r;
    const double rk2 = rk * rk;
    const double rh2 = rh * rh;
    const double a2 = a * a;
    const double t1 = 0.25 * a2 * rh2 / r4;
    const double t2 = 0.5 * a2 / r2;
    const Complex c1(1.0, rk);
    const Complex c2 = c1 * 3.0 - rk2;
    const Complex c3 = Complex(6.0, rk) * rk2 - c1 * 15.0;
    Complex gz = ExpMinusJ(rk) / r;
    g2 = gz * (c2 * t1 + 1.0);
    g1 = g2 - c1 * gz * t2;
    gz = gz / r2;
    g2p = gz * (c3 * t1 - c1);
    gzp = c2 * gz * t2;
    g3 = g2p + gzp;
    g1p = g3 * z;
    if (swapped == 1) {
        const double t = a / 2.0;
        g2 = -(c1 * gz * t);
        g2p = gz * c2 * (t / r2);
        g3 = g2p * rh2 - gz * c1 * a;
        g2p = g2p * z;
        gzp = -(c1 * gz * z);
        return;
    }
    g3 = (g3 + gzp) * rh;
    gzp = -(c1 * gz * z);
    if (rh < kZeroDistance) {
        g2 = Complex();
        g2p = Complex();
    } else {
        g2 = g2 / rh;
        g2p = g2p * (z / rh);
    }
}

CSCPropagatorETW::EndTerms6 CSCPropagatorETW::TermsOfEnd(int endClass, double z, double rho,
                                                         double rh, double b, int swapped) {
    EndTerms6 terms;
    if (endClass != kOther) {
        ExtendedEndTerms(z, rh, b, swapped, terms.gz, terms.gzp, terms.gr, terms.grp, terms.grk,
                         terms.gzz);
        return terms;
    }
    Complex derivative;
    EndTerms(kWaveNumber, z, rho, terms.gz, derivative);
    terms.gzp = derivative * z;
    // On the axis the radial terms vanish with rho (the field is axial there).
    if (rho >= kZeroDistance) {
        terms.gr = terms.gz / rho;
        terms.grp = terms.gzp / rho;
    }
    terms.grk = derivative * rho;
    return terms;
}

// ---- field ---------------------------------------------------------------------

void CSCPropagatorETW::ClassifyIfStale(const NECSeg& segment) {
    const SegmentConnections& connections = *structure_->GetConnections();
    const int number = segment.GetNumber();
    if (number != lastSegment_ || connections.End1(number) != lastEnd1Connection_ ||
        connections.End2(number) != lastEnd2Connection_) {
        ClassifyEnds(segment);
    }
}

bool CSCPropagatorETW::IsSingular(double rho, double rh, double z1, double z2) const {
    // With both radii zero the point lies on the current filament; on the
    // axis, the thin-wire terms of an end are infinite at the end itself.
    const bool onFilament = rh < kZeroDistance && z1 <= 0.0 && z2 >= 0.0;
    const bool onThinEnd =
        rho < kZeroDistance && ((end1Class_ == kOther && std::fabs(z1) < kZeroDistance) ||
                                (end2Class_ == kOther && std::fabs(z2) < kZeroDistance));
    return onFilament || onThinEnd;
}

ElecField* CSCPropagatorETW::ExactField(NECSeg& segment, double rho, double z, int self) {
    SetSelfTerm(self);
    ClassifyIfStale(segment);
    // The larger of the source and observation radii is RH, the smaller B.
    const double radius = segment.GetRadius();
    const int swapped = radius > rho ? 1 : 0;
    const double rh = swapped == 1 ? radius : rho;
    const double b = swapped == 1 ? rho : radius;
    const double length = segment.GetLength();
    const double z2 = 0.5 * length - z;
    const double z1 = -(z + 0.5 * length);
    // Checked before a field is lent, so that the error leaves none on loan.
    if (IsSingular(rho, rh, z1, z2)) {
        ReportSingularPoint(segment);
        return LendElecField();
    }
    ElecFieldCSC* field = LendElecField();
    const double k = kWaveNumber;
    const Complex con = J_ETA_OVER_8PI2;
    const double shk = length * 0.5 * kWaveNumber;
    const HalfPhase& half = HalfPhaseOf(length);
    const double ss = half.sine;
    const double cs = half.cosine;
    const EndTerms6 e1 = TermsOfEnd(end1Class_, z1, rho, rh, b, swapped);
    const EndTerms6 e2 = TermsOfEnd(end2Class_, z2, rho, rh, b, swapped);
    const Complex ezs = con * ((e2.gz - e1.gz) * (cs * k) - (e2.gzp + e1.gzp) * ss);
    const Complex ezc = -(con * ((e2.gz + e1.gz) * (ss * k) + (e2.gzp - e1.gzp) * cs));
    const Complex ers = -(con * ((e2.grp * z2 + e1.grp * z1 + e2.gr + e1.gr) * ss -
                                 (e2.gr * z2 - e1.gr * z1) * (cs * k)));
    const Complex erc = -(con * ((e2.grp * z2 - e1.grp * z1 + e2.gr - e1.gr) * cs +
                                 (e2.gr * z2 + e1.gr * z1) * (ss * k)));
    const Complex erk = con * (e2.grk - e1.grk);
    const Complex integral = ElectricIntegral(shk, k * z, k * rh, self);
    // (B k)^2 / 4: the radius correction of the constant part.
    const double bk2 = b * k * b * k / 4.0;
    const Complex ezk = -(
        con * (e2.gzp - e1.gzp + Conj(integral) * (k * k * (1.0 - bk2)) - (e2.gzz - e1.gzz) * bk2));
    field->SetLocalComponents(ezc, ezs, ezk, erc, ers, erk);
    return field;
}

std::unique_ptr<Propagator> CSCPropagatorETW::Clone(FieldStore* store) const {
    auto copy = std::make_unique<CSCPropagatorETW>(store, structure_);
    copy->SetApproximationDistance(GetApproximationDistance());
    return copy;
}

void CSCPropagatorETW::PrintKernel() const {
    CSCPropagatorTW::PrintKernel();
    std::fprintf(OutputFile(), "\n                   THE EXTENDED THIN WIRE KERNEL WILL BE USED\n");
}

}  // namespace orvo
