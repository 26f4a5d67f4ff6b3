#include "RadiationPattern.h"

#include <vector>

#include "MatlabArrays.h"
#include "ORVOFile.h"
#include "RecordFile.h"

namespace geomod {

namespace {

constexpr int kRecordVersion = 1;

}  // namespace

RadiationPattern::RadiationPattern(const std::array<int, 7>& integers,
                                   const std::array<float, 6>& reals)
    : integers_(integers), reals_(reals) {}

RadiationPattern::RadiationPattern(std::FILE* file) { complete_ = Read(file); }

plugin::MatlabValue RadiationPattern::GetMatlabValues() const {
    std::vector<double> row(integers_.begin(), integers_.end());
    row.insert(row.end(), reals_.begin(), reals_.end());
    return plugin::CreateMatlabMatrix(row, 1, row.size());
}

void RadiationPattern::WriteCard(ORVOFile& deck) const {
    deck.WriteRadiationPattern(integers_[0], integers_[1], integers_[2], integers_[3], integers_[4],
                               integers_[5], integers_[6], reals_.data());
}

int RadiationPattern::Read(std::FILE* file) {
    int version = 0;
    std::array<int, 7> integers{};
    std::array<float, 6> reals{};
    if (!ReadRecordInt(file, version) || !ReadRecordInts(file, integers.data(), integers.size()) ||
        !ReadRecordFloats(file, reals.data(), reals.size())) {
        return 0;
    }
    integers_ = integers;
    reals_ = reals;
    return 1;
}

void RadiationPattern::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", kRecordVersion);
    WriteRecordInts(file, integers_.data(), integers_.size());
    WriteRecordFloats(file, reals_.data(), reals_.size());
}

}  // namespace geomod
