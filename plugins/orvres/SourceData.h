#pragma once
// The sources that drive a simulation: voltage sources on segments (from
// the input-parameter rows) and the field sources of an EXCITATION block
// (plane waves and current sources).

#include "ResultRecord.h"

namespace orvres {

class InputParameterData;

class SourceData : public ResultRecord {
public:
    // Source types.
    enum Type {
        kAppliedField = 0,
        kLinearPlaneWave = 1,
        kRightPlaneWave = 2,
        kLeftPlaneWave = 3,
        kCurrentSource = 4,
        kSlopeDiscontinuity = 5,
        kUnknown = 999
    };

    // frequency: the simulation's (MHz).
    explicit SourceData(float frequency) : frequency_(frequency) {}

    // Same kind and exactly the same values.
    virtual bool IsEqual(const SourceData& other) const = 0;
    // Reads the source from the print-out, its first line held back; 1 when
    // read.
    virtual int extractData(File& file) = 0;
    // The seven values of the model summary.
    virtual void GetParameters(double parameters[7]) const = 0;

    int GetType() const { return type_; }
    float GetFrequency() const { return frequency_; }

protected:
    int type_ = kUnknown;
    float frequency_;
};

// A voltage source on a segment: type 0 (applied field) or 5 (current-slope
// discontinuity).
class AppliedSourceData : public SourceData {
public:
    using SourceData::SourceData;

    // Copies row (1-based) of the input parameters.
    void SetFromInputParameters(const InputParameterData& inputs, int row);

    bool IsEqual(const SourceData& other) const override;
    // Applied sources come from the input parameters only: a warning, 0.
    int extractData(File& file) override;
    // Tag, segment, voltage real and imaginary (volts), then -999 three times.
    void GetParameters(double parameters[7]) const override;

private:
    float voltageReal_ = 0.0f;
    float voltageImaginary_ = 0.0f;
    int segment_ = 0;
    int tag_ = 0;
};

// A plane wave: incidence theta and phi, polarization angle eta (degrees)
// and axial ratio; types 1 (linear), 2 (right) and 3 (left).
class PlaneWaveData : public SourceData {
public:
    using SourceData::SourceData;

    bool IsEqual(const SourceData& other) const override;
    // Reads the "PLANE WAVE" line; 1.
    int extractData(File& file) override;
    // Theta, phi, eta, axial ratio, then -999 three times.
    void GetParameters(double parameters[7]) const override;

private:
    float theta_ = 0.0f;
    float phi_ = 0.0f;
    float eta_ = 0.0f;
    float axialRatio_ = 0.0f;
};

// A current source (an ideal dipole): position (metres), orientation alpha
// and beta (degrees) and dipole moment; type 4.
class CurrentSourceData : public SourceData {
public:
    using SourceData::SourceData;

    bool IsEqual(const SourceData& other) const override;
    // Reads the source's four lines, the first held back; 1.
    int extractData(File& file) override;
    // x, y, z, then 0, 90 - alpha, beta, then the dipole moment.
    void GetParameters(double parameters[7]) const override;

private:
    float position_[3] = {0, 0, 0};
    float alpha_ = 0.0f;
    float beta_ = 0.0f;
    float moment_ = 0.0f;
};

}  // namespace orvres
