/*
 * Reads one plate: a summary line with the counts, then the optional layers, then the corners. The
 * counts steer how many lines the two helpers consume, and both stop early at the end of the file.
 */
#include "PlateData.h"

namespace orvres {

PlateData::PlateData() : layers_(4, 5), corners_(3, 10) {}

int PlateData::Extract(File& file) {
    extracted_ = 1;
    int cornerCount = 0;
    int layerCount = 0;
    file.Read("%s %i %s %i %s %s %i %s %s", &scratch_, &number_, &scratch_, &cornerCount, &scratch_,
              &scratch_, &layerCount, &scratch_, &scratch_);
    // Without layers the transparency line is not read either, and transparent_ keeps its value.
    if (layerCount > 0) {
        String word;
        file.Read("%s %s %s %s", &scratch_, &scratch_, &scratch_, &word);
        transparent_ = word == "TRUE" ? 1 : 0;
        ExtractLayers(file, layerCount);
        file.MoveDown(1);
    }
    ExtractCorners(file, cornerCount);
    file.MoveDown(1);
    return 1;
}

void PlateData::ExtractLayers(File& file, int layerCount) {
    for (int i = 1; i <= layerCount && !AtEnd(file); ++i) {
        file.MoveDown(2);
        // Cleared for each layer, so a value that cannot be read is stored as 0 unless Read itself
        // changes it.
        float values[4] = {};
        file.Read("%s %s %f", &scratch_, &scratch_, &values[kThickness]);
        file.Read("%s %s %f", &scratch_, &scratch_, &values[kConductivity]);
        file.Read("%s %s %s %f", &scratch_, &scratch_, &scratch_, &values[kPermittivity]);
        file.Read("%s %s %s %f", &scratch_, &scratch_, &scratch_, &values[kPermeability]);
        const int layer = layers_.AddRow();
        for (int column = 0; column < 4; ++column) layers_.Set(column, layer, values[column]);
    }
}

void PlateData::ExtractCorners(File& file, int cornerCount) {
    for (int i = 1; i <= cornerCount; ++i) {
        float xyz[3] = {};
        String flag;
        const int read = file.Read("%s %s %s %s %s %f %f %f %s", &scratch_, &scratch_, &scratch_,
                                   &scratch_, &scratch_, &xyz[0], &xyz[1], &xyz[2], &flag);
        // Nothing read at the end of the file adds no corner, so the corner count can be below the
        // announced one.
        if (read == 0 && AtEnd(file)) return;
        const int corner = corners_.AddRow();
        for (int axis = 0; axis < 3; ++axis) corners_.Set(axis, corner, xyz[axis]);
        // Flags share the corners' 1-based row number. Only the exact word "active" gives 1.
        active_[static_cast<std::size_t>(corner)] = flag == "active" ? 1 : 0;
    }
}

int PlateData::IsCornerActive(int corner) const {
    // Corner 0 or one past the last returns 0 without touching the array.
    return corner >= 1 && corner <= GetCornerCount() ? active_[static_cast<std::size_t>(corner)]
                                                     : 0;
}

}  // namespace orvres
