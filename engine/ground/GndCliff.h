#pragma once
// The far-field ground of a GD card: a second medium beyond a straight edge
// (the strip x >= edge distance) or a circular one (the ring beyond it),
// lying a given height below the primary ground. It reflects far-field rays
// like a finite ground with the extra phase of its lower level, and gives no
// near field.

#include "Ground.h"

namespace orvo {

class GndCliff : public Ground {
public:
    // sigma in S/m; edge distance, outer bound and height in metres.
    GndCliff(float sigma, float epsr, int circular, float edgeDistance, float outerBound,
             float height);

    // -4 pi h cos(theta), h the height in wavelengths: the extra path of a
    // ray reflected by the lower medium.
    float ReflectionPhase(float theta) const override;
    int IsType(const char* word) const override;
    // The region, the height in wavelengths and the ground constants.
    void SetFrequency(float frequency) override;
    // The CLIFF lines of the FAR FIELD GROUND PARAMETERS block.
    void Display() const override;
    // A cliff has no near field: a fatal error.
    ElecField* FindEField(EMSource& radiator, Vector3 point, float radius) override;

    // Metres, as entered.
    float GetHeight() const { return height_; }
    // "CIRCLE" or "LINEAR".
    const char* GetShapeName() const;

private:
    float heightWl_ = 0.0f;
    float height_;
};

}  // namespace orvo
