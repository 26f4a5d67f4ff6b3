/*
 * Holds one near-field table with the grid that its card asked for. ExtractCard must run before
 * Extract, because the mode it decodes decides whether points are converted to spherical
 * coordinates as they are read.
 */
#include "NearFieldData.h"

#include <cmath>

#include "DataCard.h"
#include "GridCounts.h"

namespace orvres {

namespace {

constexpr double kDegreesPerRadian = 57.29578;

}  // namespace

NearFieldData::NearFieldData() : table_(9, 50) {}

void NearFieldData::ExtractCard(const String& card) {
    const DataCard decoded = DataCard::Decode(card);
    cardNumber_ = decoded.number;
    spherical_ = decoded.integers[0] != 0 ? 1 : 0;
    for (int axis = 0; axis < 3; ++axis) {
        counts_[axis] = decoded.integers[1 + axis];
        starts_[axis] = decoded.reals[axis];
        steps_[axis] = decoded.reals[3 + axis];
    }
    SanitizeGridCounts(counts_, 3);
}

int NearFieldData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(4);
    float v[9] = {};
    // The first line that does not give nine numbers ends the table and is handed back for the
    // next reader.
    while (file.Read("%f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                     &v[7], &v[8]) == 9) {
        if (spherical_ != 0) {
            // The coordinates are copied first because v[0] to v[2] are overwritten below; the six
            // component values stay as printed. Point (1, 0, 1) becomes r 1.414, phi 0, theta 45.
            const double x = v[0];
            const double y = v[1];
            const double z = v[2];
            const double theta = std::atan2(std::sqrt(x * x + y * y), z) * kDegreesPerRadian;
            const bool onAxis = std::fabs(theta) < 1e-6 || std::fabs(theta - 180.0) < 1e-6;
            v[0] = static_cast<float>(std::sqrt(x * x + y * y + z * z));
            v[1] = onAxis ? -999.0f : static_cast<float>(std::atan2(y, x) * kDegreesPerRadian);
            v[2] = static_cast<float>(theta);
        }
        const int row = table_.AddRow();
        for (int column = 0; column < 9; ++column) table_.Set(column, row, v[column]);
    }
    file.RewindLine();
    return 1;
}

bool NearFieldData::IsEqual(const NearFieldData& other) const {
    // Starts and steps must match exactly, without a tolerance; row counts and field values play
    // no part.
    for (int axis = 0; axis < 3; ++axis) {
        if (counts_[axis] != other.counts_[axis] || starts_[axis] != other.starts_[axis] ||
            steps_[axis] != other.steps_[axis]) {
            return false;
        }
    }
    return spherical_ == other.spherical_;
}

}  // namespace orvres
