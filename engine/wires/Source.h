#pragma once
// The excitation side of every source: what the excitation asks of a source
// (its frequency, its share of the MoM right-hand side, the factors that turn
// far fields into gains, its print line). The segment sources drive one wire
// segment; the illuminating field sources are also radiators.

#include <cstdio>

class ArrayComplex;

namespace orvo {

class Environment;
class PathFinder;

class Source {
public:
    virtual ~Source() = default;

    Source& operator=(const Source&) = delete;

    // The frequency of the next right-hand side, MHz.
    virtual void SetFrequency(double frequency) = 0;
    // Adds the source's share to the right-hand side rhs (1-based, one element
    // per segment).
    virtual void FillExcitationVector(ArrayComplex& rhs) = 0;
    // The factors that turn |E|^2 of a far-field direction into gains: power
    // factor and pattern factor (equal unless directive is set, when the
    // pattern factor is the directive one). wavelength in metres, powers in
    // watts.
    virtual void GetPower(int directive, double wavelength, double inputPower, double powerLoss,
                          double& patternFactor, double& powerFactor) const = 0;
    // The source's lines of its print block (ANTENNA INPUT PARAMETERS for the
    // segment sources, EXCITATION for the field sources) into out.
    virtual void Print(std::FILE* out) const = 0;

    // The frequency in MHz; 299.7925 until set.
    double GetFrequency() const { return frequency_; }

protected:
    // pathFinder and environment are borrowed from the model.
    Source(PathFinder* pathFinder, Environment* environment)
        : pathFinder_(pathFinder), environment_(environment) {}
    // For the copies that the threads of a field request radiate through.
    Source(const Source&) = default;

    PathFinder* GetPathFinder() const { return pathFinder_; }
    Environment* GetEnvironment() const { return environment_; }
    void StoreFrequency(double frequency) { frequency_ = frequency; }

private:
    PathFinder* pathFinder_;
    Environment* environment_;
    double frequency_ = 299.7925;
};

}  // namespace orvo
