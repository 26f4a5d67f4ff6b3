#include "RadiationPatternData.h"

#include "Column.h"
#include "DataCard.h"
#include "GridCounts.h"
#include "SectionHeaderTable.h"

namespace orvres {

RadiationPatternData::RadiationPatternData() : table_(11, 100) {}

void RadiationPatternData::ExtractCard(const String& card) {
    const DataCard decoded = DataCard::Decode(card);
    cardNumber_ = decoded.number;
    mode_ = decoded.integers[0];
    int counts[2] = {decoded.integers[1], decoded.integers[2]};
    SanitizeGridCounts(counts, 2);
    nTheta_ = counts[0];
    nPhi_ = counts[1];
    theta0_ = decoded.reals[0];
    phi0_ = decoded.reals[1];
    dTheta_ = decoded.reals[2];
    dPhi_ = decoded.reals[3];
}

int RadiationPatternData::Extract(File& file) {
    extracted_ = 1;
    String line;
    // A block without its table holds no rows: the search ends with the
    // file, and at the next heading or card, which is left to the
    // simulation.
    const SectionHeaderTable headers;
    do {
        if (!NextLine(file, line)) {
            SetGridFromTable();
            return 1;
        }
        if (headers.GetHeadingId(line) != kNone) {
            file.RewindLine();
            SetGridFromTable();
            return 1;
        }
    } while (!line.Contains("ANGLES"));
    file.MoveDown(2);
    float values[7] = {};
    while (file.Read("%f %f %f %f %f %f %f", &values[0], &values[1], &values[2], &values[3],
                     &values[4], &values[5], &values[6]) == 7) {
        file.RewindLine();
        file.ReadLine(line);
        const int row = table_.AddRow();
        for (int column = kTheta; column <= kTilt; ++column)
            table_.Set(column, row, values[column]);
        const Column& columns = Column::Active();
        for (int field = 0; field < 4; ++field) {
            table_.Set(
                kThetaMagnitude + field, row,
                line.GetFloat(columns.Position(13 + 2 * field), columns.Position(14 + 2 * field)));
        }
    }
    file.RewindLine();
    SetGridFromTable();
    return 1;
}

void RadiationPatternData::SetGridFromTable() {
    const int rows = table_.GetRowCount();
    // An empty table (an average gain alone) has one theta and no phi.
    if (rows == 0) {
        nTheta_ = 1;
        nPhi_ = 0;
        dTheta_ = 0.0f;
        dPhi_ = 0.0f;
        return;
    }
    theta0_ = table_.Get(kTheta, 1);
    phi0_ = table_.Get(kPhi, 1);
    nTheta_ = rows;
    for (int row = 2; row <= rows; ++row) {
        if (table_.Get(kTheta, row) == theta0_) {
            nTheta_ = row - 1;
            break;
        }
    }
    if (rows % nTheta_ == 0) {
        nPhi_ = rows / nTheta_;
    } else if (static_cast<double>(nPhi_) * nTheta_ > kMostGridPoints) {
        // The card's phi count with the table's theta count would ask for
        // an answer beyond any card's grid: the rows give the count.
        nPhi_ = rows / nTheta_ + 1;
    }
    dTheta_ = nTheta_ > 1 ? table_.Get(kTheta, 2) - theta0_ : 0.0f;
    dPhi_ = nPhi_ >= 2 ? table_.Get(kPhi, nTheta_ + 1) - phi0_ : 0.0f;
}

int RadiationPatternData::ExtractAverageGain(File& file) {
    float solidAngle = 0.0f;
    file.Read("%s %s %s %f %s %s %s %s %s %f", &scratch_, &scratch_, &scratch_, &averageGain_,
              &scratch_, &scratch_, &scratch_, &scratch_, &scratch_, &solidAngle);
    return 1;
}

bool RadiationPatternData::IsEqual(const RadiationPatternData& other) const {
    return nTheta_ == other.nTheta_ && nPhi_ == other.nPhi_ && mode_ == other.mode_ &&
           theta0_ == other.theta0_ && phi0_ == other.phi0_ && dTheta_ == other.dTheta_ &&
           dPhi_ == other.dPhi_;
}

}  // namespace orvres
