/*
 * Answers a coupling query in three steps: check and convert the arguments, gather the model's
 * isolation records, then build a struct with a frequency column and a coupling column. A query
 * that finds nothing prints a notice and returns the zero result.
 */
#include "CouplingCommand.h"

namespace orvres {

MatlabValue CouplingCommand::Execute(const std::vector<MatlabValue>& arguments) const {
    if (arguments.size() < 3) Fail("Use : orvres ('coupling', modelNo, coupleNo [, simNo])");
    const std::string usage =
        "Use : orvres ('coupling', modelNo, coupleNo [, simNo]), modelNo, coupleNo should be "
        "integer";
    const int modelNo = IntegerArgument(arguments[1], usage);
    const int coupleNo = IntegerArgument(arguments[2], usage);
    std::vector<int> simNos;
    if (arguments.size() == 4) simNos = IntegerList(arguments[3], ListCount::kLarger, usage);
    const Model* model = ModelOf(modelNo);
    Gathered<IsolationData> isolations;
    // An unknown model leaves isolations empty and so ends in the same notice below.
    if (model != nullptr)
        isolations = model->GatherIsolation(arguments.size() == 4 ? &simNos : nullptr);
    // The count is tested first because records[0] exists only when something was gathered.
    if (isolations.Count() == 0 || coupleNo < 1 ||
        coupleNo > isolations.records[0]->GetPairCount()) {
        Print("No coupling data found\n");
        return CreateZeroResult();
    }
    std::vector<double> coupling;
    for (const IsolationData* isolation : isolations.records)
        coupling.push_back(isolation->GetCoupling(coupleNo));
    MatlabValue answer = MatlabValue::Structs({1, 1}, {"freq", "coupling"});
    answer.Field(0, "freq") = FrequencyColumn(isolations.frequencies);
    answer.Field(0, "coupling") = MatlabValue::Column(coupling);
    return answer;
}

}  // namespace orvres
