#include "CouplingCalculator.h"

#include <cmath>
#include <cstdio>

#include "Excitation.h"
#include "GeometryFunctions.h"
#include "MOMBase.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SegmentSource.h"

namespace orvo {

namespace {

// Below this coupling factor the maximum coupling comes from its series.
constexpr double kSeriesLimit = 0.01;

// The maximum available coupling G for the coupling factor k (0..1).
double MaximumCoupling(double k) {
    if (k < kSeriesLimit) return (0.5 + 0.125 * k * k) * k;
    return (1.0 - std::sqrt(1.0 - k * k)) / k;
}

}  // namespace

CouplingCalculator::CouplingCalculator(NECSegST* structure, PathFinder* pathFinder,
                                       Environment* environment, Excitation* excitation,
                                       MOMBase* technique)
    : structure_(structure),
      pathFinder_(pathFinder),
      environment_(environment),
      excitation_(excitation),
      technique_(technique) {}

void CouplingCalculator::Clear() {
    ports_.clear();
    admittances_.clear();
}

void CouplingCalculator::AddPort(int segment) { ports_.push_back(segment); }

const Complex& CouplingCalculator::Admittance(int row, int column) const {
    const std::size_t count = ports_.size();
    if (row < 1 || column < 1 || static_cast<std::size_t>(row) > count ||
        static_cast<std::size_t>(column) > count || admittances_.size() != count * count) {
        ReportError("CouplingCalculator", "No admittance between ports %i and %i", row, column);
        static const Complex zero;
        return zero;
    }
    return admittances_[static_cast<std::size_t>(row - 1) * count +
                        static_cast<std::size_t>(column - 1)];
}

std::unique_ptr<AFVS> CouplingCalculator::CreateSource(int segment, const Complex& voltage) const {
    return std::make_unique<AFVS>(pathFinder_, environment_, structure_, segment, 0, voltage, 0,
                                  0.0);
}

void CouplingCalculator::Compute(double frequency) {
    const std::size_t count = ports_.size();
    admittances_.assign(count * count, Complex());
    excitation_->Clear();
    const Complex volt(1.0, 0.0);
    for (std::size_t p = 0; p < count; ++p) {
        excitation_->AddAFVS(CreateSource(ports_[p], volt));
        excitation_->SetFrequency(frequency);
        technique_->SetupExcitation();
        technique_->Solve(1);
        // The source's current is the segment's plus that of a network
        // attached to the port; the other ports are short-circuited and
        // report their segment's current alone.
        admittances_[p * count + p] = excitation_->GetAFVS(1)->GetInputCurrent() / volt;
        for (std::size_t q = 0; q < count; ++q) {
            if (q == p) continue;
            admittances_[q * count + p] =
                structure_->GetSegment(ports_[q])->CurrentAtCentre() / volt;
        }
        excitation_->Clear();
    }
}

void CouplingCalculator::Print(double frequency) {
    std::FILE* out = OutputFile();
    std::fprintf(out,
                 "\n\n\n\n                                - - - - - - FREQUENCY - - - - - -\n\n");
    std::fprintf(out,
                 "                                   FREQUENCY= %11.4E MHZ \n"
                 "                                   WAVELENGTH= %11.4E METERS \n",
                 frequency, 299.7925 / frequency);
    std::fprintf(out, "\n\n\n\n");
    std::fprintf(out, "                                   - - - ISOLATION DATA - - -\n\n");
    std::fprintf(out,
                 "     - - COUPLING BETWEEN - -        MAXIMUM               - - - FOR MAXIMUM "
                 "COUPLING - - -\n");
    std::fprintf(out,
                 "           SEG.              SEG.   COUPLING    LOAD IMPEDANCE (2ND SEG.)       "
                 "INPUT IMPEDANCE\n");
    std::fprintf(out,
                 " TAG/SEG.   NO.    TAG/SEG.   NO.      (DB)        REAL         IMAG.         "
                 "REAL         IMAG.\n");
    Compute(frequency);
    const int count = PortCount();
    for (int i = 1; i < count; ++i) {
        for (int j = i + 1; j <= count; ++j) PrintPair(i, j);
    }
    std::fprintf(out, "\n\n\n\n");
}

void CouplingCalculator::PrintPair(int i, int j) const {
    std::FILE* out = OutputFile();
    const NECSeg& first = *structure_->GetSegment(ports_[static_cast<std::size_t>(i - 1)]);
    const NECSeg& second = *structure_->GetSegment(ports_[static_cast<std::size_t>(j - 1)]);
    const Complex& y11 = Admittance(i, i);
    const Complex& y22 = Admittance(j, j);
    const Complex y12 = 0.5 * (Admittance(i, j) + Admittance(j, i));
    const Complex yin = y12 * y12;
    const double d = Abs(yin);
    const double k = d / (2.0 * y11.re * y22.re - yin.re);
    // Written so that a factor that is no number fails as well.
    if (!(k >= 0.0 && k <= 1.0)) {
        std::fprintf(out, "%4i %4i %5i   %4i %4i %5i  %9.3f    %s\n", first.GetTag(),
                     first.GetNumber(), ports_[static_cast<std::size_t>(i - 1)], second.GetTag(),
                     second.GetNumber(), ports_[static_cast<std::size_t>(j - 1)], k,
                     "**ERROR** Coupling is not between 0 and 1");
        return;
    }
    const double g = MaximumCoupling(k);
    // Uncoupled ports (d = 0) take the limit rho = 0 of G conj(YIN) / d.
    const Complex rho = d > 0.0 ? g * Conj(yin) / d : Complex();
    const Complex loadAdmittance = ((1.0 - rho) / (1.0 + rho) + 1.0) * y22.re - y22;
    const Complex loadImpedance = 1.0 / loadAdmittance;
    const Complex inputImpedance = 1.0 / (y11 - yin / (y22 + loadAdmittance));
    std::fprintf(out, "%4i %4i %5i   %4i %4i %5i  %9.3f    %12.4e %12.4e  %12.4e %12.4e \n",
                 first.GetTag(), first.GetNumber(), ports_[static_cast<std::size_t>(i - 1)],
                 second.GetTag(), second.GetNumber(), ports_[static_cast<std::size_t>(j - 1)],
                 ToDecibels(g), loadImpedance.re, loadImpedance.im, inputImpedance.re,
                 inputImpedance.im);
}

}  // namespace orvo
