#pragma once
// The radiation-pattern request of an RP card. At each frequency it either
// evaluates the far field of the solved wire currents over a grid of
// directions (normal mode: power or directive gains, polarisation, the field
// components, optional normalised gains and an average power gain) or the
// fields near the ground at a fixed radial distance (ground-wave mode). The
// fields come from the path finder, which sums the wires' radiation, the
// ground reflection and the UTD ray paths. The blocks go to the run's output
// file; the results reader parses them back.
//
// Units: angles in degrees, the range and the ground-wave heights in metres,
// frequencies in MHz. The path finder, the structure (for its power losses),
// the excitation and the environment are borrowed from the model.

#include <cstdint>
#include <vector>

#include "FieldVector.h"

namespace orvo {

class EMSource;
class Environment;
class Excitation;
class NECSegST;
class PathFinder;
class StructureRadiators;

class RadPat {
public:
    // The values of the RP card.
    struct Request {
        // 1 far-field pattern, 0 fields near the ground (RP I1 = 1).
        int normalMode = 1;
        int thetaCount = 1;
        int phiCount = 1;
        // X: 1 vertical and horizontal gains, 0 major and minor axis.
        int verticalHorizontal = 0;
        // N: 0 none, 1 major axis, 2 minor axis, 3 vertical, 4 horizontal,
        // 5 total.
        int normalizedGain = 0;
        // D: 1 directive gain, 0 power gain.
        int directive = 0;
        // A: 0 none, 1 average with the pattern, 2 average without it.
        int average = 0;
        // Degrees; in ground-wave mode theta and its step are the height z
        // in metres.
        double theta = 0.0;
        double phi = 0.0;
        double thetaStep = 0.0;
        double phiStep = 0.0;
        // Metres, 0 for none; the radial distance in ground-wave mode.
        double range = 0.0;
        // dB; 0 normalises to the largest gain.
        double gainNormalisation = 0.0;
    };

    // The largest normalised-gain kind N.
    static constexpr int kLargestGainKind = 5;

    RadPat(PathFinder* pathFinder, NECSegST* structure, Excitation* excitation,
           Environment* environment, const Request& request);

    // The pattern at frequency (MHz) of the solved currents.
    void Evaluate(double frequency);
    // The pattern at frequency (MHz) of a structure without wires lit by
    // source (its own far field, the ground's and every ray's); in
    // ground-wave mode only a warning, since no currents flow near the
    // ground.
    void EvaluateUTD(EMSource& source, double frequency);

private:
    // One direction's gain of the kind N, kept with its own direction.
    struct NormalizedGain {
        double theta;
        double phi;
        double gain;
    };
    // One direction of the pattern grid: its counters (1-based) and angles
    // (degrees); in ground-wave mode theta is the height z in metres.
    struct Direction {
        std::int64_t i;
        std::int64_t j;
        double theta;
        double phi;
    };
    // The field of one direction, copied out of the pool; not valid where
    // the path finder gave none.
    struct DirectionField {
        bool valid = false;
        FieldVector field;
    };

    // The far-field pattern of source, or of the wires' currents when source
    // is null.
    void EvaluateFarField(double frequency, EMSource* source);
    void EvaluateGroundWave(double frequency);
    // The factors that turn |E|^2 into gains (pattern factor) and into power
    // density (power factor); wavelength in metres.
    void GainFactors(double wavelength, double& patternFactor, double& powerFactor) const;
    // The far field in the direction (degrees), with gains and polarisation,
    // of source or, when source is null, of the wires radiating through
    // radiators.
    DirectionField FarFieldAt(EMSource* source, double theta, double phi, double patternFactor,
                              double powerFactor, StructureRadiators& radiators) const;
    // The ground-wave fields at the direction's height and azimuth.
    DirectionField GroundWaveAt(const Direction& direction, double wavelength,
                                StructureRadiators& radiators) const;
    // A direction's pattern row, normalised gain and share of the average;
    // the row of the ground-wave fields. False after a fatal error when a
    // value of the field is not a finite number, which is not printed.
    bool TakeFarField(const Direction& direction, const FieldVector& field, double wavelength);
    // True when the field and every value formed from it for the pattern
    // (gains, power density, printed magnitudes) are finite numbers.
    bool ResultsFinite(const FieldVector& field, double wavelength) const;
    // A field magnitude as the pattern row prints it: times the wavelength
    // (metres), over the range when one is given.
    double ScaledMagnitude(double magnitude, double wavelength) const;
    bool PrintGroundWaveRow(const Direction& direction, const FieldVector& field) const;
    void PrintPatternHeader(double wavelength) const;
    void PrintPatternRow(const FieldVector& field, double theta, double phi,
                         double wavelength) const;
    void StoreNormalizedGain(const FieldVector& field, double theta, double phi);
    void AccumulateAverage(const FieldVector& field, std::int64_t i, std::int64_t j, double theta);
    // False after a fatal error when the average is not a finite number.
    bool PrintAverageGain() const;
    void PrintNormalizedGain() const;
    void PrintNormalizedGainHeader(double factor) const;
    void PrintGroundWaveHeader() const;

    PathFinder* pathFinder_;
    NECSegST* structure_;
    Excitation* excitation_;
    Environment* environment_;
    Request request_;
    // Per evaluation: the power-gain sum of the average, the stored gains and
    // the largest of them.
    double averageSum_ = 0.0;
    std::vector<NormalizedGain> gains_;
    double largestGain_ = -9999.0;
};

}  // namespace orvo
