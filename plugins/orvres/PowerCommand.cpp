/*
 * Answers the power query: it checks the arguments, gathers the budgets of one model and turns the
 * records into a 1 x 1 struct. Its six fields are columns with one row per budget, so row k of
 * each field belongs to the same record.
 */
#include "PowerCommand.h"

namespace orvres {

MatlabValue PowerCommand::Execute(const std::vector<MatlabValue>& arguments) const {
    if (arguments.size() < 2) Fail("Use : orvres ('power', modelNo [, simNo])");
    const std::string usage =
        "Use : orvres ('power', modelNo [, simNo]), modelNo should be integer";
    const int modelNo = IntegerArgument(arguments[1], usage);
    std::vector<int> simNos;
    if (arguments.size() == 3) simNos = IntegerList(arguments[2], ListCount::kLarger, usage);
    const Model* model = ModelOf(modelNo);
    // Stays empty when the number names no model, so the count test below covers that case too.
    Gathered<PowerBudgetData> budgets;
    if (model != nullptr)
        budgets = model->GatherPowerBudgets(arguments.size() == 3 ? &simNos : nullptr);
    if (budgets.Count() == 0) {
        Print("No power data found\n");
        return CreateZeroResult();
    }
    std::vector<double> columns[6];
    for (const PowerBudgetData* budget : budgets.records) {
        // The order must match names below, since one index i serves both: values[1] and names[1]
        // are the input power.
        const double values[6] = {budget->GetFrequency(),     budget->GetInputPower(),
                                  budget->GetRadiatedPower(), budget->GetStructureLoss(),
                                  budget->GetNetworkLoss(),   budget->GetEfficiency()};
        for (int i = 0; i < 6; ++i) columns[i].push_back(values[i]);
    }
    const std::vector<std::string> names = {"freq",          "inputPower",  "radiatedPower",
                                            "structureLoss", "networkLoss", "efficiency"};
    MatlabValue answer = MatlabValue::Structs({1, 1}, names);
    for (int i = 0; i < 6; ++i)
        answer.Field(0, names[static_cast<std::size_t>(i)]) = MatlabValue::Column(columns[i]);
    return answer;
}

}  // namespace orvres
