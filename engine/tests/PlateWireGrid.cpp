#include "PlateWireGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace orvo {
namespace test {

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
// A wire along the ground is at least this many of its radii high.
constexpr double kRadiiOverGround = 2.5;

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

// Height (wavelengths) of point over a ground in the plane z = 0.
double Height(const Vector3& point) { return std::fabs(point.z); }

// The plates' wire grid (WireGridCards); overGround: as
// WireGridOverGroundCards.
std::string GridCards(const std::vector<RectangularPlate>& plates, double spacing, int tag,
                      bool overGround) {
    const double radius = spacing / kTwoPi;
    // A wire's end points rounded to a nanometre, in either order.
    std::set<std::array<long long, 6>> made;
    const auto key = [](const Vector3& a, const Vector3& b) {
        std::array<long long, 6> k;
        const Vector3 ends[2] = {a, b};
        for (int e = 0; e < 2; ++e) {
            k[3 * e] = std::llround(ends[e].x * 1e9);
            k[3 * e + 1] = std::llround(ends[e].y * 1e9);
            k[3 * e + 2] = std::llround(ends[e].z * 1e9);
        }
        if (std::lexicographical_compare(k.begin() + 3, k.end(), k.begin(), k.begin() + 3)) {
            std::rotate(k.begin(), k.begin() + 3, k.end());
        }
        return k;
    };
    std::string cards;
    const auto wire = [&](const Vector3& a, const Vector3& b) {
        // Over the ground: a wire along it at height h.
        const bool level = overGround && Height(a) == Height(b);
        if (level && Height(a) == 0.0) return;
        const double thickest = level ? Height(a) / kRadiiOverGround : radius;
        if (made.insert(key(a, b)).second) cards += Wire(tag, a, b, std::min(radius, thickest));
    };
    for (const RectangularPlate& plate : plates) {
        const int n1 = Cells(plate.side1.Length(), spacing);
        const int n2 = Cells(plate.side2.Length(), spacing);
        const auto node = [&](int i, int j) {
            return plate.corner + plate.side1 * (static_cast<double>(i) / n1) +
                   plate.side2 * (static_cast<double>(j) / n2);
        };
        for (int i = 0; i <= n1; ++i) {
            for (int j = 0; j <= n2; ++j) {
                if (i < n1) wire(node(i, j), node(i + 1, j));
                if (j < n2) wire(node(i, j), node(i, j + 1));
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
    return WireGridCards(std::vector<RectangularPlate>{plate}, spacing, tag);
}

std::string WireGridCards(const std::vector<RectangularPlate>& plates, double spacing, int tag) {
    return GridCards(plates, spacing, tag, false);
}

std::string WireGridOverGroundCards(const RectangularPlate& plate, double spacing, int tag) {
    return GridCards({plate}, spacing, tag, true);
}

}  // namespace test
}  // namespace orvo
