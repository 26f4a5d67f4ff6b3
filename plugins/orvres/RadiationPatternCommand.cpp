/*
 * Turns gathered radiation patterns into struct answers, one element per group, or into a column
 * of average gains by frequency. The queries check their arguments, gather through PatternsOf,
 * PatternsByFrequency or a direct lookup, and print a message and return the zero result when
 * nothing is found. Gain and field queries then share GroupedAnswer, which splits the patterns
 * with GroupRecords and lets FillGroup copy each group. GetAveragePower bypasses the grouping and
 * reduces its patterns with SortByFrequency. Records and frequencies are parallel lists in a
 * Gathered, so an entry must keep the same index in both.
 */
#include "RadiationPatternCommand.h"

#include <algorithm>

#include "GroupRecords.h"

namespace orvres {

namespace {

using Column = RadiationPatternData::PatternColumn;

// The order fixes the third dimension of the answer: plane 1 is the vertical gain, 2 the
// horizontal and 3 the total.
constexpr Column kGainPlanes[] = {RadiationPatternData::kVerticalGain,
                                  RadiationPatternData::kHorizontalGain,
                                  RadiationPatternData::kTotalGain};
// The order differs from the enum, where axial ratio and tilt come before the field columns; here
// they are planes 5 and 6.
constexpr Column kFieldPlanes[] = {
    RadiationPatternData::kThetaMagnitude, RadiationPatternData::kThetaPhase,
    RadiationPatternData::kPhiMagnitude,   RadiationPatternData::kPhiPhase,
    RadiationPatternData::kAxialRatio,     RadiationPatternData::kTilt};

// A struct element of one group: "theta", "phi" and "freq" of its first
// pattern, and the planes of each pattern in valueName, an
// nPhi x nTheta x planes x n array.
template <std::size_t Planes>
void FillGroup(MatlabValue& answer, std::size_t element,
               const Gathered<RadiationPatternData>& group, const Column (&planes)[Planes],
               const std::string& valueName) {
    // The group must hold at least one pattern. The first one supplies the angles and the array
    // size for the whole group, which is why its patterns must share a grid.
    const RadiationPatternData& first = *group.records[0];
    const std::size_t nTheta = static_cast<std::size_t>(first.GetThetaCount());
    const std::size_t nPhi = static_cast<std::size_t>(first.GetPhiCount());
    MatlabValue theta = MatlabValue::Zeros({nTheta, 1});
    for (std::size_t t = 0; t < nTheta; ++t) {
        // Rows count from 1 and theta varies fastest, so the first nTheta rows run through each
        // theta once.
        theta.Real(t) = first.Value(RadiationPatternData::kTheta, static_cast<int>(t + 1));
    }
    MatlabValue phi = MatlabValue::Zeros({nPhi, 1});
    for (std::size_t p = 0; p < nPhi; ++p) {
        // Phi changes only every nTheta rows: with nTheta = 3, p = 0, 1, 2 read rows 1, 4 and 7.
        phi.Real(p) = first.Value(RadiationPatternData::kPhi, static_cast<int>(1 + p * nTheta));
    }
    const std::size_t n = group.Count();
    MatlabValue values = MatlabValue::Zeros({nPhi, nTheta, Planes, n});
    // A running index suffices because the loops nest in the array's storage order, first
    // dimension fastest: phi innermost, then theta, plane and pattern. Reordering the loops would
    // scramble the answer.
    std::size_t index = 0;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t c = 0; c < Planes; ++c) {
            for (std::size_t t = 0; t < nTheta; ++t) {
                for (std::size_t p = 0; p < nPhi; ++p) {
                    // The table runs theta first and the answer phi first, so the row is computed
                    // rather than counted: with nTheta = 3, t = 1 and p = 2 give row 8. A row the
                    // table lacks yields 0, so a short table leaves zeros in the array.
                    const int row = static_cast<int>(t + 1 + p * nTheta);
                    values.Real(index++) = group.records[k]->Value(planes[c], row);
                }
            }
        }
    }
    answer.Field(element, "theta") = theta;
    answer.Field(element, "phi") = phi;
    answer.Field(element, "freq") = ResultsCommand::FrequencyColumn(group.frequencies);
    answer.Field(element, valueName) = values;
}

// Planes is deduced from the length of the plane list, so the third dimension follows it: 3 for
// gains, 6 for fields.
template <std::size_t Planes>
MatlabValue GroupedAnswer(const Gathered<RadiationPatternData>& patterns,
                          const Column (&planes)[Planes], const std::string& valueName) {
    const std::vector<Gathered<RadiationPatternData>> groups = GroupRecords(patterns);
    MatlabValue answer =
        MatlabValue::Structs({1, groups.size()}, {"theta", "phi", "freq", valueName});
    for (std::size_t g = 0; g < groups.size(); ++g)
        FillGroup(answer, g, groups[g], planes, valueName);
    return answer;
}

}  // namespace

Gathered<RadiationPatternData> RadiationPatternCommand::PatternsOf(
    const std::vector<MatlabValue>& arguments, const std::string& usage) const {
    if (arguments.size() < 2) Fail(usage);
    const int modelNo = IntegerArgument(arguments[1], usage);
    std::vector<int> numbers;
    if (arguments.size() == 3) numbers = IntegerList(arguments[2], ListCount::kColumns, usage);
    const Model* model = ModelOf(modelNo);
    if (model == nullptr) return {};
    // A null pointer asks for all patterns; the list is passed only when the call named numbers.
    return model->GatherRadiationPatterns(arguments.size() == 3 ? &numbers : nullptr);
}

Gathered<RadiationPatternData> RadiationPatternCommand::PatternsByFrequency(
    const std::vector<MatlabValue>& arguments, const std::string& usage) const {
    // The frequencies are required here, unlike the pattern numbers in PatternsOf, so there is no
    // fallback to all patterns.
    if (arguments.size() != 3) Fail(usage);
    const int modelNo = IntegerArgument(arguments[1], usage);
    const std::vector<float> frequencies = FloatList(arguments[2], ListCount::kColumns, usage);
    const Model* model = ModelOf(modelNo);
    if (model == nullptr) return {};
    return model->GatherPatternsByFreq(frequencies);
}

MatlabValue RadiationPatternCommand::GetGains(const std::vector<MatlabValue>& arguments) const {
    const Gathered<RadiationPatternData> patterns =
        PatternsOf(arguments, "Use : orvres ('rpGain', modelNo, [, patNos])");
    if (patterns.Count() == 0) {
        Print("No radiation patterns found\n");
        return CreateZeroResult();
    }
    return GroupedAnswer(patterns, kGainPlanes, "gain");
}

MatlabValue RadiationPatternCommand::GetGainsByNo(const std::vector<MatlabValue>& arguments) const {
    const std::string usage = "Use : orvres ('rpGain', modelNo, simNo, patNo)";
    if (arguments.size() < 4) Fail(usage);
    const int modelNo = IntegerArgument(arguments[1], usage);
    const int simNo = IntegerArgument(arguments[2], usage);
    const int patNo = IntegerArgument(arguments[3], usage);
    const Model* model = ModelOf(modelNo);
    // Filled by GetRadiationPattern below, and then stored beside the pattern for the "freq"
    // field.
    float frequency = 0.0f;
    const RadiationPatternData* pattern =
        model != nullptr ? model->GetRadiationPattern(simNo, patNo, frequency) : nullptr;
    if (pattern == nullptr) {
        Print("No radiation patterns found\n");
        return CreateZeroResult();
    }
    // A gathering of one lets the single pattern take the same path as the other gain queries, so
    // the answer has the same layout with n = 1.
    Gathered<RadiationPatternData> one;
    one.Add(pattern, frequency);
    return GroupedAnswer(one, kGainPlanes, "gain");
}

MatlabValue RadiationPatternCommand::GetGainsByFreq(
    const std::vector<MatlabValue>& arguments) const {
    const Gathered<RadiationPatternData> patterns =
        PatternsByFrequency(arguments, "Use : orvres ('rpGainByFreq', modelNo, freqArray)");
    if (patterns.Count() == 0) {
        Print("No radiation patterns found\n");
        return CreateZeroResult();
    }
    return GroupedAnswer(patterns, kGainPlanes, "gain");
}

MatlabValue RadiationPatternCommand::GetFields(const std::vector<MatlabValue>& arguments) const {
    const Gathered<RadiationPatternData> patterns =
        PatternsOf(arguments, "Use : orvres ('rpField', modelNo, [, patNos])");
    if (patterns.Count() == 0) {
        Print("No radiation patterns found\n");
        return CreateZeroResult();
    }
    return GroupedAnswer(patterns, kFieldPlanes, "field");
}

// Takes its argument by value because it sorts that copy in place, by selection; the caller's
// gathering keeps its order. A second pass then picks the entries to keep, relying on equal
// frequencies being neighbours.
Gathered<RadiationPatternData> RadiationPatternCommand::SortByFrequency(
    Gathered<RadiationPatternData> patterns) {
    const std::size_t count = patterns.Count();
    for (std::size_t i = 0; i < count; ++i) {
        const auto lowest =
            std::min_element(patterns.frequencies.begin() + static_cast<std::ptrdiff_t>(i),
                             patterns.frequencies.end());
        const std::size_t j = static_cast<std::size_t>(lowest - patterns.frequencies.begin());
        // Both lists are swapped with the same indices, or a record would end up beside another
        // record's frequency.
        std::swap(patterns.frequencies[i], patterns.frequencies[j]);
        std::swap(patterns.records[i], patterns.records[j]);
    }
    Gathered<RadiationPatternData> averages;
    float last = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // An average gain of 0 means that none was read. Since last moves only when an entry is
        // kept, a pattern without a gain does not use up its frequency: for 300, 300, 310 with
        // gains 0, 0.9, 1.1, the second and third are kept.
        if (patterns.records[i]->GetAverageGain() == 0.0f || patterns.frequencies[i] == last)
            continue;
        averages.Add(patterns.records[i], patterns.frequencies[i]);
        last = patterns.frequencies[i];
    }
    return averages;
}

MatlabValue RadiationPatternCommand::GetAveragePower(
    const std::vector<MatlabValue>& arguments) const {
    const Gathered<RadiationPatternData> patterns =
        PatternsByFrequency(arguments, "Use : orvres ('rpARPByFreq', modelNo, freqArray)");
    if (patterns.Count() == 0) {
        Print("No radiation patterns found\n");
        return CreateZeroResult();
    }
    const Gathered<RadiationPatternData> averages = SortByFrequency(patterns);
    // Patterns may have been found without one average-gain line among them, which gets a message
    // of its own.
    if (averages.Count() == 0) {
        Print("No average radiated power values found\n");
        return CreateZeroResult();
    }
    std::vector<double> gains;
    for (const RadiationPatternData* pattern : averages.records)
        gains.push_back(pattern->GetAverageGain());
    MatlabValue answer = MatlabValue::Structs({1, 1}, {"freq", "averagePower"});
    answer.Field(0, "freq") = FrequencyColumn(averages.frequencies);
    answer.Field(0, "averagePower") = MatlabValue::Column(gains);
    return answer;
}

}  // namespace orvres
