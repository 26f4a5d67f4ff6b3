/*
 * Answers the currents and charges queries through one shared routine, Answer, which each command
 * calls with its own texts, result field name and gathering function. Answer checks the arguments,
 * gathers the matching records of the model and lays them out as a complex matrix, one column per
 * record, next to their frequencies. An unknown model and a model without records end the same
 * way, with a printed message and a zero result.
 */
#include "SegmentValueCommand.h"

namespace orvres {

namespace {

// A Gathered of a derived record type is a different type from Gathered<SegmentValueData>, so the
// entries are moved over one by one, each record with its own frequency.
template <typename Record>
Gathered<SegmentValueData> AsSegmentValues(const Gathered<Record>& gathered) {
    Gathered<SegmentValueData> values;
    for (std::size_t i = 0; i < gathered.Count(); ++i)
        values.Add(gathered.records[i], gathered.frequencies[i]);
    return values;
}

Gathered<SegmentValueData> GatherCurrents(const Model& model, const std::vector<int>* simNos) {
    return AsSegmentValues(model.GatherCurrents(simNos));
}

Gathered<SegmentValueData> GatherCharges(const Model& model, const std::vector<int>* simNos) {
    return AsSegmentValues(model.GatherCharges(simNos));
}

}  // namespace

MatlabValue SegmentValueCommand::Answer(const std::vector<MatlabValue>& arguments,
                                        const Query& query) const {
    if (arguments.size() < 2) Fail(query.usage);
    const int modelNo = IntegerArgument(arguments[1], query.modelUsage);
    std::vector<int> simNos;
    if (arguments.size() == 3)
        simNos = IntegerList(arguments[2], ListCount::kLarger, query.modelUsage);
    const Model* model = ModelOf(modelNo);
    Gathered<SegmentValueData> records;
    // A null list stands for a call without simulation numbers, which differs from passing an
    // empty list.
    if (model != nullptr) records = query.gather(*model, arguments.size() == 3 ? &simNos : nullptr);
    if (records.Count() == 0) {
        Print(query.nothingFound);
        return CreateZeroResult();
    }
    // Reading the first record relies on the empty case having returned above. Its count sets the
    // rows for all columns: a shorter record gives 0 in the missing rows, and rows beyond the
    // count are left out.
    const std::size_t segments = static_cast<std::size_t>(records.records[0]->GetSegmentCount());
    const std::size_t n = records.Count();
    MatlabValue values = MatlabValue::Zeros({segments, n}, true);
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t s = 0; s < segments; ++s) {
            const int segment = static_cast<int>(s + 1);
            // Column-major index: with 10 segments, segment 3 of the second record (s = 2, k = 1)
            // goes to 2 + 1 * 10 = 12.
            values.Real(s + k * segments) =
                records.records[k]->Value(SegmentValueData::kReal, segment);
            values.Imaginary(s + k * segments) =
                records.records[k]->Value(SegmentValueData::kImaginary, segment);
        }
    }
    MatlabValue answer = MatlabValue::Structs({1, 1}, {"freq", query.fieldName});
    answer.Field(0, "freq") = FrequencyColumn(records.frequencies);
    answer.Field(0, query.fieldName) = values;
    return answer;
}

MatlabValue CurrentsCommand::Execute(const std::vector<MatlabValue>& arguments) const {
    return Answer(arguments,
                  {"Use : orvres ('currents', modelNo[, simNo])",
                   "Use : orvres ('currents', modelNo[, simNo]), modelNo should be integer",
                   "currents", "No currents found \n", GatherCurrents});
}

MatlabValue ChargesCommand::Execute(const std::vector<MatlabValue>& arguments) const {
    return Answer(arguments,
                  {"Use : orvres ('charges', modelNo[, simNo])",
                   "Use : orvres ('charges', modelNo[, simNo]), modelNo should be integer",
                   "charges", "No charges found \n", GatherCharges});
}

}  // namespace orvres
