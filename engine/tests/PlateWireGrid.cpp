#include "PlateWireGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvo {
namespace test {

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// One GW card of one segment from a to b.
std::string Wire(int tag, const Vector3& a, const Vector3& b, double radius) {
    char card[200];
    std::snprintf(card, sizeof card, "GW %d 1 %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", tag, a.x, a.y,
                  a.z, b.x, b.y, b.z, radius);
    return card;
}

// The number of cells along a side of length: at least one.
int Cells(double length, double spacing) {
    return std::max(1, static_cast<int>(std::lround(length / spacing)));
}

// The grid of WireGridCards, the wires along side2 at the corner left out
// unless withFirstSide.
std::string Grid(const RectangularPlate& plate, double spacing, int tag, bool withFirstSide) {
    const int n1 = Cells(plate.side1.Length(), spacing);
    const int n2 = Cells(plate.side2.Length(), spacing);
    const double radius = spacing / kTwoPi;
    const auto node = [&](int i, int j) {
        return plate.corner + plate.side1 * (static_cast<double>(i) / n1) +
               plate.side2 * (static_cast<double>(j) / n2);
    };
    std::string cards;
    for (int i = 0; i <= n1; ++i) {
        for (int j = 0; j <= n2; ++j) {
            if (i < n1) cards += Wire(tag, node(i, j), node(i + 1, j), radius);
            if (j < n2 && (i > 0 || withFirstSide)) {
                cards += Wire(tag, node(i, j), node(i, j + 1), radius);
            }
        }
    }
    return cards;
}

}  // namespace

std::string PlateCards(const RectangularPlate& plate, int number) {
    const Vector3 corners[4] = {plate.corner, plate.corner + plate.side1,
                                plate.corner + plate.side1 + plate.side2,
                                plate.corner + plate.side2};
    std::string cards = "PL " + std::to_string(number) + " 0 4 0\n";
    for (int i = 0; i < 4; ++i) {
        const Vector3& c = corners[i];
        char card[120];
        std::snprintf(card, sizeof card, "CR %d 1 %.9g %.9g %.9g\n", i + 1, c.x, c.y, c.z);
        cards += card;
    }
    return cards;
}

std::string WireGridCards(const RectangularPlate& plate, double spacing, int tag) {
    return Grid(plate, spacing, tag, true);
}

std::string WireGridCardsJoinedAlongSide2(const RectangularPlate& plate, double spacing, int tag) {
    return Grid(plate, spacing, tag, false);
}

}  // namespace test
}  // namespace orvo
