#pragma once
// Steps in a pattern: the fields are continuous, so the total gain sampled
// at fine, even steps of direction has small second differences wherever it
// stands well above its nulls. A second difference larger than a tenth of a
// decibel between directions 0.2 degree apart, among directions within 20 dB
// of the pattern's peak, marks a term that starts or stops abruptly (a step).
// The helpers make the cards of four standard cuts, read the cuts back from a
// print-out and list the steps.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {

// One pattern cut as printed: theta, phi (degrees) and total gain (dB) per
// direction, in print order.
struct PatternCut {
    std::vector<double> theta;
    std::vector<double> phi;
    std::vector<double> gain;
};

// The RP cards of the four cuts at step degrees: theta 0 to 180 at phi 0, 45
// and 90, and phi 0 to 360 at theta 90.
inline std::string FourCutCards(double step = 0.2) {
    std::ostringstream cards;
    const int thetaCount = static_cast<int>(std::lround(180.0 / step)) + 1;
    for (const int phi : {0, 45, 90}) {
        cards << "RP 0 " << thetaCount << " 1 1000 0 " << phi << " " << step << " 0\n";
    }
    cards << "RP 0 1 " << static_cast<int>(std::lround(360.0 / step)) + 1 << " 1000 90 0 0 "
          << step << "\n";
    return cards.str();
}

// Every RADIATION PATTERNS block of the print-out, as one cut each.
inline std::vector<PatternCut> PatternCuts(const std::string& output) {
    std::vector<PatternCut> cuts;
    for (std::size_t block = 0;; ++block) {
        const std::vector<std::vector<double>> rows =
            BlockRows(output, "RADIATION PATTERNS", block);
        if (rows.empty()) break;
        PatternCut cut;
        for (const std::vector<double>& row : rows) {
            if (row.size() <= PatternColumn::kTotalGain) continue;
            cut.theta.push_back(row[0]);
            cut.phi.push_back(row[1]);
            cut.gain.push_back(row[PatternColumn::kTotalGain]);
        }
        cuts.push_back(cut);
    }
    return cuts;
}

// One step: where it lies and its second difference (dB).
struct PatternStep {
    double theta;
    double phi;
    double size;
};

// The steps of the cuts: second differences above threshold (dB) at
// directions whose gain and neighbours' gains lie within window (dB) of the
// highest gain of all the cuts.
inline std::vector<PatternStep> PatternSteps(const std::vector<PatternCut>& cuts,
                                             double threshold = 0.1, double window = 20.0) {
    double peak = -1e300;
    for (const PatternCut& cut : cuts) {
        for (const double g : cut.gain) peak = std::max(peak, g);
    }
    std::vector<PatternStep> steps;
    for (const PatternCut& cut : cuts) {
        for (std::size_t i = 1; i + 1 < cut.gain.size(); ++i) {
            const double lowest = std::min({cut.gain[i - 1], cut.gain[i], cut.gain[i + 1]});
            if (lowest < peak - window) continue;
            const double second = cut.gain[i + 1] - 2.0 * cut.gain[i] + cut.gain[i - 1];
            if (std::fabs(second) > threshold) steps.push_back({cut.theta[i], cut.phi[i], second});
        }
    }
    return steps;
}

// The largest step's size (dB, as a magnitude); 0 without steps.
inline double LargestStep(const std::vector<PatternStep>& steps) {
    double largest = 0.0;
    for (const PatternStep& step : steps) largest = std::max(largest, std::fabs(step.size));
    return largest;
}

// The steps as text for a failure message, largest first, at most count.
inline std::string DescribeSteps(std::vector<PatternStep> steps, std::size_t count = 10) {
    std::sort(steps.begin(), steps.end(), [](const PatternStep& a, const PatternStep& b) {
        return std::fabs(a.size) > std::fabs(b.size);
    });
    std::ostringstream text;
    text << steps.size() << " steps";
    for (std::size_t i = 0; i < steps.size() && i < count; ++i) {
        text << "; theta " << steps[i].theta << " phi " << steps[i].phi << ": " << steps[i].size
             << " dB";
    }
    return text.str();
}

}  // namespace test
}  // namespace orvo
