#include "CylinderWireGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvo {
namespace test {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct GridWriter {
    const CylinderWireGrid& grid;
    double wireRadius;
    int tag;
    int segments = 0;
    std::string cards;

    // A node at radius r, angle index i of n around the axis, height z.
    void Wire(double r1, int i1, int n1, double z1, double r2, int i2, int n2, double z2,
              int segmentCount) {
        const double t1 = 2.0 * kPi * i1 / n1;
        const double t2 = 2.0 * kPi * i2 / n2;
        char card[256];
        std::snprintf(card, sizeof card, "GW %d %d %.7f %.7f %.7f %.7f %.7f %.7f %.7f\n", tag++,
                      segmentCount, grid.centreX + r1 * std::cos(t1),
                      grid.centreY + r1 * std::sin(t1), grid.centreZ + z1,
                      grid.centreX + r2 * std::cos(t2), grid.centreY + r2 * std::sin(t2),
                      grid.centreZ + z2, wireRadius);
        cards += card;
        segments += segmentCount;
    }
};

// The divisions of a cap ring of radius r: the finest halving of the rim's
// count n whose chords are at least half the spacing (at least 4).
int RingDivisions(int n, double r, double spacing) {
    while (n > 4 && 2.0 * r * std::sin(kPi / n) < 0.5 * spacing) n /= 2;
    return n;
}

}  // namespace

std::string CylinderWireGridCards(const CylinderWireGrid& grid, int firstTag, int* segmentCount) {
    GridWriter writer{grid, grid.wireRadius > 0.0 ? grid.wireRadius : grid.spacing / (2.0 * kPi),
                      firstTag, 0, std::string()};
    // Axial wires in a multiple of 4, so that the grid keeps the symmetry of
    // the planes x = 0 and y = 0.
    const int axial = std::max(8, 4 * static_cast<int>(std::lround(2.0 * kPi * grid.radius /
                                                                   (4.0 * grid.spacing))));
    const int intervals = std::max(1, static_cast<int>(std::lround(grid.length / grid.spacing)));
    const double half = grid.length / 2.0;
    for (int i = 0; i < axial; ++i) {
        writer.Wire(grid.radius, i, axial, -half, grid.radius, i, axial, half, intervals);
    }
    for (int j = 0; j <= intervals; ++j) {
        const double z = -half + grid.length * j / intervals;
        for (int i = 0; i < axial; ++i) {
            writer.Wire(grid.radius, i, axial, z, grid.radius, i + 1, axial, z, 1);
        }
    }
    // Each cap: rings inside the rim, spokes from each ring to the next one
    // out at the inner ring's nodes, and from the centre to the innermost.
    const int rings = std::max(1, static_cast<int>(std::lround(grid.radius / grid.spacing)));
    for (const double z : {half, -half}) {
        int outer = axial;
        for (int k = rings - 1; k >= 0; --k) {
            const double rOuter = grid.radius * (k + 1) / rings;
            const double rInner = grid.radius * k / rings;
            const int inner = k == 0 ? RingDivisions(outer, rOuter, grid.spacing)
                                     : RingDivisions(outer, rInner, grid.spacing);
            const int step = outer / inner;
            for (int i = 0; i < inner; ++i) {
                writer.Wire(rOuter, i * step, outer, z, rInner, i, inner, z, 1);
            }
            if (k == 0) break;
            for (int i = 0; i < inner; ++i) {
                writer.Wire(rInner, i, inner, z, rInner, i + 1, inner, z, 1);
            }
            outer = inner;
        }
    }
    if (segmentCount != nullptr) *segmentCount = writer.segments;
    return writer.cards;
}

}  // namespace test
}  // namespace orvo
