// NECSegST: the power losses of the solved structure and its result blocks,
// STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS, CURRENTS AND
// LOCATION, CHARGE DENSITIES and POWER BUDGET, into the run's output file,
// and the segments as the sources of a Basic Scattering Code deck.
#include <cmath>
#include <cstdio>

#include "ColumnPrint.h"
#include "Constants.h"
#include "Excitation.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "Network.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SegmentSource.h"

namespace orvo {

void NECSegST::PowerLosses(double& networkLoss, double& structureLoss) const {
    structureLoss = 0.0;
    for (int i = 1; i <= SegmentCount(); ++i) structureLoss += GetSegment(i)->PowerLoss();
    // The power the networks take in at their ports.
    networkLoss = 0.0;
    for (int i = 1; i <= GetNetworkCount(); ++i) {
        const Network& network = *GetNetwork(i);
        networkLoss += network.Power1() + network.Power2();
    }
}

void NECSegST::PrintNetworkExcitation() const {
    if (GetNetworkCount() == 0) return;
    std::FILE* out = OutputFile();
    std::fputs(
        "\n\n\n                          - - - STRUCTURE EXCITATION DATA AT NETWORK CONNECTION "
        "POINTS - - -\n\n  TAG   SEG.    VOLTAGE (VOLTS)         CURRENT (AMPS)         "
        "IMPEDANCE (OHMS)        ADMITTANCE (MHOS)      POWER\n  NO.   NO.    REAL        IMAG.  "
        "     REAL        IMAG.       REAL        IMAG.       REAL        IMAG.     (WATTS)\n",
        out);
    for (int i = 1; i <= GetNetworkCount(); ++i) {
        GetNetwork(i)->PrintExcitation(out, 1);
        GetNetwork(i)->PrintExcitation(out, 2);
    }
}

void NECSegST::PrintCurrents() const {
    if (SegmentCount() == 0) return;
    std::FILE* out = OutputFile();
    std::fputs(
        "\n                            - - - CURRENTS AND LOCATION - - -\n\n                       "
        "         DISTANCES IN WAVELENGTHS\n\n\n SEG.  TAG    COORD. OF SEG. CENTER     SEG.      "
        "      - - - CURRENT (AMPS) - - -\n NO.   NO.     X        Y        Z      LENGTH     "
        "REAL        IMAG.       MAG.        PHASE\n",
        out);
    for (int i = 1; i <= SegmentCount(); ++i) GetSegment(i)->PrintCurrent(out);
}

void NECSegST::PrintCharges() const {
    std::FILE* out = OutputFile();
    if (SegmentCount() > 0) {
        std::fputs(
            "\n\n\n                                 - - - CHARGE DENSITIES - - -\n\n              "
            "                     DISTANCES IN WAVELENGTHS\n\n\n SEG.  TAG    COORD. OF SEG. "
            "CENTER     SEG.          CHARGE DENSITY (COULOMBS/METER)\n NO.   NO.     X        "
            "Y        Z      LENGTH     REAL        IMAG.       MAG.        PHASE\n",
            out);
        for (int i = 1; i <= SegmentCount(); ++i) GetSegment(i)->PrintCharge(out);
    }
    std::fputs("\n\n", out);
}

void NECSegST::PrintPowerBudget(const Excitation& excitation) {
    if (excitation.GetSegmentSourceCount() == 0) return;
    double networkLoss = 0.0;
    double structureLoss = 0.0;
    PowerLosses(networkLoss, structureLoss);
    const double input = excitation.TotalInputPower();
    inputPower_ = input;
    const double radiated = input - structureLoss - networkLoss;
    // A source that draws no power (a slope-discontinuity source of 0 V) has
    // no efficiency to print: 0 rather than the quotient 0 / 0.
    const double efficiency = input != 0.0 ? radiated / input * 100.0 : 0.0;
    // Currents beyond 1e154 A square past the largest double: no value that
    // is not a number is printed as a result.
    if (!std::isfinite(radiated) || !std::isfinite(efficiency)) {
        ReportError("NECSegST",
                    "The power budget at %g MHz is not a finite number: input power %g W, "
                    "structure loss %g W, network loss %g W",
                    frequency_, input, structureLoss, networkLoss);
        return;
    }
    if (input < 0.0) WarnOfNegativeInputPower(excitation, structureLoss, networkLoss);
    PrintInColumns(
        OutputFile(),
        "\n\n\n                                       - - - POWER BUDGET - - -\n\n"
        "                                          INPUT POWER   = %11.4E WATTS \n"
        "                                          RADIATED POWER= %11.4E WATTS \n"
        "                                          STRUCTURE LOSS= %11.4E WATTS \n"
        "                                          NETWORK LOSS  = %11.4E WATTS \n"
        "                                          EFFICIENCY    = %6.2f PERCENT\n\n\n\n\n\n\n",
        input, radiated, structureLoss, networkLoss, efficiency);
}

void NECSegST::WarnOfNegativeInputPower(const Excitation& excitation, double structureLoss,
                                        double networkLoss) const {
    // A passive structure (no load or network giving power, no incident
    // field) takes in what it radiates and loses: the sum of the sources'
    // input powers is not negative, although one of several sources may
    // give power to the others.
    if (excitation.GetFieldSourceCount() > 0 || structureLoss < 0.0 || networkLoss < 0.0) return;
    const auto warn = [](const SegmentSource& source) {
        if (source.InputPower() < 0.0) source.WarnOfNegativeResistance();
    };
    for (int k = 1; k <= excitation.GetAFVSCount(); ++k) warn(*excitation.GetAFVS(k));
    for (int k = 1; k <= excitation.GetCSDVSCount(); ++k) warn(*excitation.GetCSDVS(k));
}

void NECSegST::WriteBSCSources(std::FILE* bsc) const {
    const double wavelength = SPEED_OF_LIGHT / frequency_;
    std::fprintf(bsc, "SM:\n");
    std::fprintf(bsc, "%e\n", inputPower_ / (wavelength * wavelength));
    std::fprintf(bsc, "%i\n", SegmentCount());
    for (int i = 1; i <= SegmentCount(); ++i) GetSegment(i)->Print(bsc);
    for (int i = 1; i <= SegmentCount(); ++i) {
        const Complex current = GetSegment(i)->CurrentAtCentre() / wavelength;
        std::fprintf(bsc, "%e   %e\n", current.re, current.im);
    }
}

}  // namespace orvo
