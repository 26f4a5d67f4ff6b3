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
    GndCliff(double sigma, double epsr, int circular, double edgeDistance, double outerBound,
             double height);

    // -4 pi h cos(theta), h the height in wavelengths: the extra path of a
    // ray reflected by the lower medium.
    double ReflectionPhase(double theta) const override;
    int IsType(const char* word) const override;
    // The region, the height in wavelengths and the ground constants.
    void SetFrequency(double frequency) override;
    // The CLIFF lines of the FAR FIELD GROUND PARAMETERS block.
    void Display() const override;
    // A cliff has no near field: a fatal error.
    ElecField* FindEField(EMSource& radiator, Vector3 point, double radius) override;

    // Metres, as entered.
    double GetHeight() const { return height_; }
    // "CIRCLE" or "LINEAR".
    const char* GetShapeName() const;
    // The edge's shape: circular non-zero for the ring beyond the edge
    // distance, 0 for the strip, kCardShape for the shape of the GD card;
    // the region is unscaled until the next SetFrequency.
    void SetShape(int circular);

    static constexpr int kCardShape = -1;

private:
    double heightWl_ = 0.0;
    double height_;
    // The circular flag of the GD card.
    int cardShape_;
};

}  // namespace orvo
