#pragma once
// One cylinder of the CYLINDER DATA block.

#include "ResultRecord.h"

namespace orvres {

class CylinderData : public ResultRecord {
public:
    // Reads the cylinder's ten lines from the held-back "Cylinder n" line;
    // 1, or 0 at the first line that does not convert completely (the
    // cylinder keeps the values read so far).
    int Extract(File& file);

    int GetNumber() const { return number_; }
    // Metres and degrees.
    float GetLocation(int axis) const { return location_[axis]; }
    float GetLength() const { return length_; }
    float GetRadiusX() const { return radiusX_; }
    float GetRadiusY() const { return radiusY_; }
    float GetElevation1() const { return elevation1_; }
    float GetElevation2() const { return elevation2_; }
    int GetTopDiffraction() const { return topDiffraction_; }
    int GetBottomDiffraction() const { return bottomDiffraction_; }
    float GetOrientation(int axis) const { return orientation_[axis]; }

private:
    // Prints the notice of a line that did not convert; 0.
    static int Incomplete();

    int number_ = 0;
    float location_[3] = {0, 0, 0};
    float length_ = 0.0f;
    float radiusX_ = 0.0f;
    float radiusY_ = 0.0f;
    float elevation1_ = 0.0f;
    float elevation2_ = 0.0f;
    int topDiffraction_ = 0;
    int bottomDiffraction_ = 0;
    float orientation_[3] = {0, 0, 0};
};

}  // namespace orvres
