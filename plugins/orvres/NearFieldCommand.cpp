/*
 * Answers a near-field query with an array of structs, one per group of blocks. Execute checks the
 * arguments, gathers the blocks from the model and groups them, and FillGroup then fills one
 * struct per group. Axes come from the group's first record alone, so its records must share one
 * grid.
 */
#include "NearFieldCommand.h"

#include "GroupRecords.h"

namespace orvres {

namespace {

// The row of the first plane of a spherical grid that is off the pole: the
// first plane lies on the pole when phi is -999 there.
std::size_t FirstPhiRow(const NearFieldData& first, std::size_t nx, std::size_t ny,
                        std::size_t total) {
    if (first.IsSpherical() == 0) return 1;
    std::size_t row = 1;
    // Each step skips one plane of nx * ny rows. With nx 2, ny 3, nz 2 and theta 0 in the first
    // plane, row goes from 1 to 7, and phi is then read at rows 7, 9 and 11.
    while (first.Value(NearFieldData::kY, static_cast<int>(row)) == -999.0f && row < total) {
        row += nx * ny;
    }
    // Falls back to row 1 when the ny samples would run past the table: in the grid above, row 13
    // gives 13 + 4 > 12.
    return row + (ny - 1) * nx > total ? 1 : row;
}

// Column axis of the first record at rows start, start + step, ...
MatlabValue Axis(const NearFieldData& first, NearFieldData::FieldColumn column, std::size_t count,
                 std::size_t start, std::size_t step) {
    MatlabValue values = MatlabValue::Zeros({count, 1});
    for (std::size_t i = 0; i < count; ++i) {
        values.Real(i) = first.Value(column, static_cast<int>(start + i * step));
    }
    return values;
}

void FillGroup(MatlabValue& answer, std::size_t element, const Gathered<NearFieldData>& group,
               bool electric) {
    const NearFieldData& first = *group.records[0];
    const std::size_t nx = static_cast<std::size_t>(first.GetCount(0));
    const std::size_t ny = static_cast<std::size_t>(first.GetCount(1));
    const std::size_t nz = static_cast<std::size_t>(first.GetCount(2));
    const std::size_t total = nx * ny * nz;
    const std::size_t n = group.Count();
    MatlabValue data = MatlabValue::Zeros({nx, ny, nz, 6, n});
    std::size_t index = 0;
    // Table rows run x fastest, then y, then z, which matches MATLAB's column-major order, so one
    // running index fills the array. For a 2 by 3 by 2 grid, the x phase of record 0 starts at
    // index 12 and record 1 at 72.
    for (std::size_t k = 0; k < n; ++k) {
        for (int p = 0; p < 6; ++p) {
            const auto column =
                static_cast<NearFieldData::FieldColumn>(NearFieldData::kXMagnitude + p);
            for (std::size_t row = 1; row <= total; ++row) {
                data.Real(index++) = group.records[k]->Value(column, static_cast<int>(row));
            }
        }
    }
    answer.Field(element, "coords") =
        MatlabValue::Text(first.IsSpherical() != 0 ? "spherical" : "rectangular");
    answer.Field(element, "type") = MatlabValue::Text(electric ? "electric" : "magnetic");
    answer.Field(element, "x") = Axis(first, NearFieldData::kX, nx, 1, 1);
    answer.Field(element, "y") =
        Axis(first, NearFieldData::kY, ny, FirstPhiRow(first, nx, ny, total), nx);
    answer.Field(element, "z") = Axis(first, NearFieldData::kZ, nz, 1, nx * ny);
    answer.Field(element, "freq") = ResultsCommand::FrequencyColumn(group.frequencies);
    answer.Field(element, "data") = data;
}

}  // namespace

MatlabValue NearFieldCommand::Execute(const std::vector<MatlabValue>& arguments,
                                      bool electric) const {
    if (arguments.size() < 2) Fail("Use : orvres ('nearEField', modelNo[, patNos])");
    const std::string usage =
        "Use : orvres ('nearEField', modelNo[, patNos]), modelNo should be integers";
    const int modelNo = IntegerArgument(arguments[1], usage);
    std::vector<int> numbers;
    if (arguments.size() == 3) numbers = IntegerList(arguments[2], ListCount::kColumns, usage);
    const Model* model = ModelOf(modelNo);
    Gathered<NearFieldData> fields;
    // A null model leaves fields empty and so ends in the same message and zero result as a model
    // without such blocks. With two arguments the null list asks for every block.
    if (model != nullptr)
        fields = model->GatherNearFields(arguments.size() == 3 ? &numbers : nullptr, electric);
    if (fields.Count() == 0) {
        Print("No near field data found\n");
        return CreateZeroResult();
    }
    const std::vector<Gathered<NearFieldData>> groups = GroupRecords(fields);
    MatlabValue answer =
        MatlabValue::Structs({1, groups.size()}, {"coords", "type", "x", "y", "z", "freq", "data"});
    for (std::size_t g = 0; g < groups.size(); ++g) FillGroup(answer, g, groups[g], electric);
    return answer;
}

}  // namespace orvres
