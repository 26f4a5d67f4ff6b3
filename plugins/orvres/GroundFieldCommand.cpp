/*
 * Answers a ground-field query with one struct element per distinct grid. Execute gathers the
 * chosen blocks of a model, GroupRecords puts those with equal cards together, and FillGroup turns
 * each group into axes and a four-dimensional field array. The axes are read from the first record
 * of a group, as its other records share the card's counts and reals.
 */
#include "GroundFieldCommand.h"

#include "GroupRecords.h"

namespace orvres {

namespace {

void FillGroup(MatlabValue& answer, std::size_t element, const Gathered<GroundFieldData>& group) {
    // Index 0 exists because GroupRecords opens each group with a record.
    const GroundFieldData& first = *group.records[0];
    const std::size_t heights = static_cast<std::size_t>(first.GetCount1());
    const std::size_t angles = static_cast<std::size_t>(first.GetCount2());
    MatlabValue z = MatlabValue::Zeros({heights, 1});
    for (std::size_t a = 0; a < heights; ++a)
        z.Real(a) = first.Value(GroundFieldData::kZ, static_cast<int>(a + 1));
    MatlabValue phi = MatlabValue::Zeros({angles, 1});
    for (std::size_t b = 0; b < angles; ++b) {
        // The height runs fastest in the table, so each phi value first appears at the start of a
        // run of heights. With 3 heights, the third angle (b = 2) is read at row 1 + 2 * 3 = 7.
        phi.Real(b) = first.Value(GroundFieldData::kPhi, static_cast<int>(1 + b * heights));
    }
    const std::size_t n = group.Count();
    MatlabValue field = MatlabValue::Zeros({heights, angles, 6, n});
    // One running index fills the array in the host's column-major order: height, angle, quantity,
    // then record. The loops must keep this nesting, or values land in the wrong cell.
    std::size_t index = 0;
    for (std::size_t k = 0; k < n; ++k) {
        for (int p = 0; p < 6; ++p) {
            const auto column =
                static_cast<GroundFieldData::GroundColumn>(GroundFieldData::kThetaMagnitude + p);
            // The bound comes from the card and not from the rows read; a row that the print-out
            // lacks gives 0.
            for (std::size_t row = 1; row <= heights * angles; ++row) {
                field.Real(index++) = group.records[k]->Value(column, static_cast<int>(row));
            }
        }
    }
    answer.Field(element, "z") = z;
    answer.Field(element, "phi") = phi;
    answer.Field(element, "rho") = MatlabValue::Scalar(first.Value(GroundFieldData::kRho, 1));
    answer.Field(element, "freq") = ResultsCommand::FrequencyColumn(group.frequencies);
    answer.Field(element, "field") = field;
}

}  // namespace

MatlabValue GroundFieldCommand::Execute(const std::vector<MatlabValue>& arguments) const {
    if (arguments.size() < 2) Fail("Use : orvres ('rpField', modelNo[, patNo])");
    const std::string usage = "Use : orvres ('rpField', modelNo, [, patNos])";
    const int modelNo = IntegerArgument(arguments[1], usage);
    std::vector<int> numbers;
    // The pattern list counts only in a call of exactly three arguments; otherwise a null list
    // asks for every ground-field block.
    if (arguments.size() == 3) numbers = IntegerList(arguments[2], ListCount::kColumns, usage);
    const Model* model = ModelOf(modelNo);
    Gathered<GroundFieldData> fields;
    if (model != nullptr)
        fields = model->GatherGroundFields(arguments.size() == 3 ? &numbers : nullptr);
    // A missing model and a selection without blocks end in the same message and zero result.
    if (fields.Count() == 0) {
        Print("No ground field data found\n");
        return CreateZeroResult();
    }
    const std::vector<Gathered<GroundFieldData>> groups = GroupRecords(fields);
    MatlabValue answer =
        MatlabValue::Structs({1, groups.size()}, {"z", "phi", "rho", "freq", "field"});
    for (std::size_t g = 0; g < groups.size(); ++g) FillGroup(answer, g, groups[g]);
    return answer;
}

}  // namespace orvres
