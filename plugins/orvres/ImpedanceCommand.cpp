/*
 * Answers an impedance query with two columns, frequency and complex impedance, one entry per
 * simulation that has input parameters. The source is picked by its row in each simulation's
 * table, not by its tag or segment.
 */
#include "ImpedanceCommand.h"

namespace orvres {

MatlabValue ImpedanceCommand::Execute(const std::vector<MatlabValue>& arguments) const {
    if (arguments.size() < 3) Fail("Use : orvres ('impedance', modelNo, exciteNo [, simNo])");
    const std::string usage =
        "Use : orvres ('impedance', modelNo, exciteNo [, simNo]), modelNo, exciteNo should be "
        "integer";
    const int modelNo = IntegerArgument(arguments[1], usage);
    const int exciteNo = IntegerArgument(arguments[2], usage);
    std::vector<int> simNos;
    // Without this fourth argument a null list is passed on, which takes all simulations of the
    // model.
    if (arguments.size() == 4) simNos = IntegerList(arguments[3], ListCount::kLarger, usage);
    const Model* model = ModelOf(modelNo);
    Gathered<InputParameterData> inputs;
    if (model != nullptr)
        inputs = model->GatherInputParameters(arguments.size() == 4 ? &simNos : nullptr);
    // The count is tested first, since records[0] exists only when something was gathered. The
    // source number is checked against the first record alone; a later record with fewer rows
    // gives 0 for its impedance.
    if (inputs.Count() == 0 || exciteNo < 1 || exciteNo > inputs.records[0]->GetRowCount()) {
        Print("No impedance data found\n");
        return CreateZeroResult();
    }
    MatlabValue impedance = MatlabValue::Zeros({inputs.Count(), 1}, true);
    for (std::size_t k = 0; k < inputs.Count(); ++k) {
        impedance.Real(k) = inputs.records[k]->GetImpedanceReal(exciteNo);
        impedance.Imaginary(k) = inputs.records[k]->GetImpedanceImaginary(exciteNo);
    }
    MatlabValue answer = MatlabValue::Structs({1, 1}, {"freq", "impedance"});
    answer.Field(0, "freq") = FrequencyColumn(inputs.frequencies);
    answer.Field(0, "impedance") = impedance;
    return answer;
}

}  // namespace orvres
