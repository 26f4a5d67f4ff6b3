// Interface: the Basic Scattering Code deck of the BS card. Its distances are
// in wavelengths (lambda = 299.7925 / f metres), its frequencies in GHz and
// its angles in degrees.
#include <climits>
#include <cstdio>

#include "CardLabel.h"
#include "Constants.h"
#include "Interface.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The head of every pattern record.
void WritePatternHead(std::FILE* bsc) {
    std::fputs("PD:\n", bsc);
    std::fputs("0.0   0.0   90.0    0.0\n", bsc);
}

// The integer part of degrees, as the range line of a pattern record takes
// it; false for a value beyond the int range.
bool WholeDegrees(double degrees, int& whole) {
    if (!(degrees > INT_MIN - 1.0 && degrees < INT_MAX + 1.0)) return false;
    whole = static_cast<int>(degrees);
    return true;
}

// A step counts only when its count takes more than one value.
double EffectiveStep(int count, double step) { return count > 1 ? step : 0.0; }

}  // namespace

void Interface::WriteBSCHeader(std::FILE* bsc) {
    bscWritten_ = 1;
    if (bscFile_ != bsc) CloseBSCFile();
    bscFile_ = bsc;
    static const char* const kHeader[] = {"CE: Conversion from nec file\n",
                                          "TO:\n",
                                          "F F F T\n",
                                          "T T F\n",
                                          "T\n",
                                          "T T T T T T\n",
                                          "T T T T T\n",
                                          "T T T T\n",
                                          "UN:\n",
                                          "1\n",
                                          "US:\n",
                                          "1\n",
                                          "LP:\n",
                                          "T\n"};
    for (const char* line : kHeader) std::fputs(line, bsc);
    // Without a solution the segments carry no current: the record shows
    // the wires as sources of 0 A (and an input power of 0).
    if (structure_->SegmentCount() > 0 && solutionRun_ == 0) {
        ReportWarning("Interface",
                      "No solution precedes the BS card: the sources of its SM: record carry no "
                      "current%s",
                      OnCard(card_).c_str());
    }
    pathFinder_->WriteBSC(bsc);
}

void Interface::CloseBSCFile() {
    if (bscFile_ == nullptr) return;
    std::fclose(bscFile_);
    bscFile_ = nullptr;
}

void Interface::WriteBSCFrequency(double frequency) {
    std::fputs("FR:\n", bscFile_);
    std::fprintf(bscFile_, "%f \n", frequency * 0.001);
}

void Interface::WriteBSCNearField(const NearFieldRequest::Grid& grid) {
    const double wavelength = SPEED_OF_LIGHT / frequency_;
    double steps[3];
    for (int i = 0; i < 3; ++i) steps[i] = EffectiveStep(grid.counts[i], grid.steps[i]);
    std::fputs("PN:\n", bscFile_);
    std::fputs("0.0   0.0   0.0\n", bscFile_);
    std::fputs("0.0   0.0   90.0   0.0\n", bscFile_);
    if (grid.coordinates == 0) {
        std::fputs("T\n", bscFile_);
        std::fprintf(bscFile_, "%f   %f   %f\n", grid.starts[0] / wavelength,
                     grid.starts[1] / wavelength, grid.starts[2] / wavelength);
        std::fprintf(bscFile_, "%f   %f   %f\n", steps[0] / wavelength, steps[1] / wavelength,
                     steps[2] / wavelength);
    } else {
        // Radius, theta (the card's third value) and phi (its second).
        std::fputs("F\n", bscFile_);
        std::fprintf(bscFile_, "%f   %f   %f\n", grid.starts[0] / wavelength, grid.starts[2],
                     grid.starts[1]);
        std::fprintf(bscFile_, "%f   %f   %f\n", steps[0] / wavelength, steps[2], steps[1]);
    }
    std::fprintf(bscFile_, "%i\n", grid.counts[0] * grid.counts[1] * grid.counts[2]);
    std::fputs("XQ:\n", bscFile_);
}

void Interface::WriteBSCPattern(int thetaCount, int phiCount, double theta, double phi,
                                double thetaStep, double phiStep) {
    thetaStep = EffectiveStep(thetaCount, thetaStep);
    phiStep = EffectiveStep(phiCount, phiStep);
    // One cut at a fixed theta over phi, else one cut over theta per phi.
    const bool phiCut = thetaCount == 1;
    const double first = phiCut ? phi : theta;
    const double step = phiCut ? phiStep : thetaStep;
    const int count = phiCut ? phiCount : thetaCount;
    int range[3];
    if (!WholeDegrees(first, range[0]) || !WholeDegrees(first + (count - 1) * step, range[1]) ||
        !WholeDegrees(step, range[2])) {
        ReportCardValue("The pattern's angles must lie within the integer range of the bsc deck");
        return;
    }
    const int cuts = phiCut ? 1 : phiCount;
    for (int i = 1; i <= cuts; ++i) {
        WritePatternHead(bscFile_);
        if (phiCut) {
            std::fprintf(bscFile_, "T  %f\n", theta);
        } else {
            std::fprintf(bscFile_, "F  %f\n", phi + (i - 1) * phiStep);
        }
        std::fprintf(bscFile_, "%i   %i   %i\n", range[0], range[1], range[2]);
        std::fputs("XQ:\n", bscFile_);
    }
}

void Interface::WriteBSCEnd() {
    std::fputs("EN:\n", bscFile_);
    const bool written = std::ferror(bscFile_) == 0;
    const bool closed = std::fclose(bscFile_) == 0;
    bscFile_ = nullptr;
    if (!written || !closed) {
        ReportError("Interface", "The bsc file could not be written completely%s",
                    OnCard(card_).c_str());
    }
}

}  // namespace orvo
