/*
 * Holds the three kinds of source behind one interface: each can be filled, compared with another
 * source and written out as seven numbers. Plane waves and current sources read themselves from
 * the print-out through extractData, while applied sources are copied from a row of the input
 * parameters. The meaning of the seven numbers depends on the kind, so a reader needs GetType to
 * interpret them.
 */
#include "SourceData.h"

#include "InputParameterData.h"
#include "ReportError.h"

namespace orvres {

namespace {

// Fills the slots a source kind has no value for, keeping the array at seven entries.
constexpr double kNoValue = -999.0;

}  // namespace

void AppliedSourceData::SetFromInputParameters(const InputParameterData& inputs, int row) {
    type_ = inputs.GetSourceType(row);
    voltageReal_ = inputs.GetVoltageReal(row);
    voltageImaginary_ = inputs.GetVoltageImaginary(row);
    segment_ = inputs.GetSegment(row);
    tag_ = inputs.GetTag(row);
}

// The cast gives null for another kind of source, which makes the result false before a field is
// read. The frequency is left out, so the same source at two frequencies compares equal.
bool AppliedSourceData::IsEqual(const SourceData& other) const {
    const auto* applied = dynamic_cast<const AppliedSourceData*>(&other);
    return applied != nullptr && type_ == applied->type_ && voltageReal_ == applied->voltageReal_ &&
           voltageImaginary_ == applied->voltageImaginary_ && segment_ == applied->segment_ &&
           tag_ == applied->tag_;
}

// Exists because the base class demands it; the file isn't touched.
int AppliedSourceData::extractData(File&) {
    ReportWarning("AppliedSourceData", "Programming error - applied source extractData (necFile)");
    return 0;
}

void AppliedSourceData::GetParameters(double parameters[7]) const {
    const double values[7] = {static_cast<double>(tag_),
                              static_cast<double>(segment_),
                              voltageReal_,
                              voltageImaginary_,
                              kNoValue,
                              kNoValue,
                              kNoValue};
    for (int i = 0; i < 7; ++i) parameters[i] = values[i];
}

bool PlaneWaveData::IsEqual(const SourceData& other) const {
    const auto* wave = dynamic_cast<const PlaneWaveData*>(&other);
    return wave != nullptr && type_ == wave->type_ && theta_ == wave->theta_ &&
           phi_ == wave->phi_ && eta_ == wave->eta_ && axialRatio_ == wave->axialRatio_;
}

// "   PLANE WAVE    THETA= %6.2f DEG,  PHI= %6.2f DEG,  ETA= %6.2f DEG,  TYPE -%5s    AXIAL RATIO=
// %5.3f"
int PlaneWaveData::extractData(File& file) {
    extracted_ = 1;
    String& w = scratch_;
    String kind;
    // The words go to w and are dropped: three before theta, two before each of phi, eta, the type
    // word and the axial ratio. The fields must stay in step with the printed line.
    file.Read("%s %s %s %f %s %s %f %s %s %f %s %s %s %s %s %f", &w, &w, &w, &theta_, &w, &w, &phi_,
              &w, &w, &eta_, &w, &w, &kind, &w, &w, &axialRatio_);
    if (kind == "-LINEAR") {
        type_ = kLinearPlaneWave;
    } else if (kind == "-RIGHT") {
        type_ = kRightPlaneWave;
    } else if (kind == "-LEFT") {
        type_ = kLeftPlaneWave;
    } else {
        // type_ isn't assigned here, so a new record stays kUnknown, and the call still returns 1.
        ReportWarning("PlaneWaveData", "Programming error - extracting plane wave");
    }
    return 1;
}

void PlaneWaveData::GetParameters(double parameters[7]) const {
    const double values[7] = {theta_, phi_, eta_, axialRatio_, kNoValue, kNoValue, kNoValue};
    for (int i = 0; i < 7; ++i) parameters[i] = values[i];
}

bool CurrentSourceData::IsEqual(const SourceData& other) const {
    const auto* source = dynamic_cast<const CurrentSourceData*>(&other);
    return source != nullptr && type_ == source->type_ && position_[0] == source->position_[0] &&
           position_[1] == source->position_[1] && position_[2] == source->position_[2] &&
           alpha_ == source->alpha_ && beta_ == source->beta_ && moment_ == source->moment_;
}

int CurrentSourceData::extractData(File& file) {
    // Skips to the row of values, where two words precede the six numbers.
    file.MoveDown(3);
    extracted_ = 1;
    file.Read("%s %s %f %f %f %f %f %f", &scratch_, &scratch_, &position_[0], &position_[1],
              &position_[2], &alpha_, &beta_, &moment_);
    type_ = kCurrentSource;
    return 1;
}

void CurrentSourceData::GetParameters(double parameters[7]) const {
    // All seven slots are used, so -999 isn't needed. An alpha of 30 is given as 90 - 30 = 60.
    const double values[7] = {
        position_[0], position_[1], position_[2], 0.0, 90.0 - static_cast<double>(alpha_),
        beta_,        moment_};
    for (int i = 0; i < 7; ++i) parameters[i] = values[i];
}

}  // namespace orvres
