#include "NearField.h"

#include <vector>

#include "MatlabArrays.h"
#include "ORVOFile.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

constexpr int kRecordVersion = 1;

bool IsFlag(int value) { return value == 0 || value == 1; }

}  // namespace

NearField::NearField(int magnetic, int spherical, const std::array<int, 3>& counts,
                     const std::array<float, 6>& values)
    : magnetic_(magnetic), spherical_(spherical), counts_(counts), values_(values) {}

NearField::NearField(std::FILE* file) { complete_ = Read(file); }

plugin::MatlabValue NearField::GetMatlabValues() const {
    std::vector<double> row(1, 0.0);
    if (IsFlag(magnetic_) && IsFlag(spherical_)) {
        row[0] = 1 + 2 * magnetic_ + spherical_;
    } else {
        ReportWarning("NearField", "Problem with GetMatlabvalues");
    }
    row.insert(row.end(), counts_.begin(), counts_.end());
    row.insert(row.end(), values_.begin(), values_.end());
    return plugin::CreateMatlabMatrix(row, 1, row.size());
}

void NearField::WriteCard(ORVOFile& deck) const {
    if (magnetic_ == 0) {
        deck.WriteNearEField(spherical_, counts_[0], counts_[1], counts_[2], values_.data());
    } else {
        deck.WriteNearHField(spherical_, counts_[0], counts_[1], counts_[2], values_.data());
    }
}

int NearField::Read(std::FILE* file) {
    int version = 0;
    std::array<int, 5> integers{};
    std::array<float, 6> values{};
    if (!ReadRecordInt(file, version) || !ReadRecordInts(file, integers.data(), integers.size()) ||
        !ReadRecordFloats(file, values.data(), values.size())) {
        return 0;
    }
    magnetic_ = integers[0];
    spherical_ = integers[1];
    counts_ = {integers[2], integers[3], integers[4]};
    values_ = values;
    return 1;
}

void NearField::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", kRecordVersion);
    const int integers[5] = {magnetic_, spherical_, counts_[0], counts_[1], counts_[2]};
    WriteRecordInts(file, integers, 5);
    WriteRecordFloats(file, values_.data(), values_.size());
}

}  // namespace geomod
