/*
 * Reads a cylinder as a fixed sequence of labelled lines, each checked by its number of converted
 * fields. The first mismatch prints a notice and ends the extraction with 0, so the order of the
 * reads must match the print-out.
 */
#include "CylinderData.h"

#include <cstdio>

namespace orvres {

int CylinderData::Incomplete() {
    std::printf("Error extracting cylinder data");
    return 0;
}

int CylinderData::Extract(File& file) {
    extracted_ = 1;
    String& w = scratch_;
    float location[3] = {};
    String flag;
    // The expected count includes the label words read into w: here one word and one number make
    // 2.
    if (file.Read("%s %i", &w, &number_) != 2) return Incomplete();
    if (file.Read("%s %s %f %f %f", &w, &w, &location[0], &location[1], &location[2]) != 5) {
        return Incomplete();
    }
    if (file.Read("%s %s %f", &w, &w, &length_) != 3) return Incomplete();
    if (file.Read("%s %s %s %f", &w, &w, &w, &radiusX_) != 4) return Incomplete();
    if (file.Read("%s %s %s %f", &w, &w, &w, &radiusY_) != 4) return Incomplete();
    if (file.Read("%s %s %s %s", &w, &w, &w, &flag) != 4) return Incomplete();
    // Exactly TRUE gives 1, any other word 0.
    topDiffraction_ = flag == "TRUE" ? 1 : 0;
    if (file.Read("%s %s %s %s", &w, &w, &w, &flag) != 4) return Incomplete();
    bottomDiffraction_ = flag == "TRUE" ? 1 : 0;
    if (file.Read("%s %s %s %s %s %f", &w, &w, &w, &w, &w, &elevation1_) != 6) return Incomplete();
    if (file.Read("%s %s %s %s %s %f", &w, &w, &w, &w, &w, &elevation2_) != 6) return Incomplete();
    if (file.Read("%s %s %s %f %f %f", &w, &w, &w, &orientation_[0], &orientation_[1],
                  &orientation_[2]) != 6) {
        return Incomplete();
    }
    // Copied only after the last line converted, so a failed extraction leaves location_
    // unchanged.
    for (int axis = 0; axis < 3; ++axis) location_[axis] = location[axis];
    file.MoveDown(1);
    return 1;
}

}  // namespace orvres
