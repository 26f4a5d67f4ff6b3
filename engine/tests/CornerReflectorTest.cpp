// Corner reflectors: two plates joined along a fold. Where the corner's
// free space spans pi/m the field in it is the source's 2m - 1 images
// (image theory); the ray sum must give exactly that, wherever the source
// and the observer lie, whatever the paths that pass through the fold.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Plate.h"
#include "RayTestSupport.h"

namespace orvo {
namespace {

using test::Cd;
using test::CVec;
using test::HybridModel;
using test::Total;

constexpr double kPi = 3.14159265358979323846;
const Cd kA(1.0, 0.2), kB(-0.3, 0.1), kC(0.5, -0.4);

// The corner of free-space angle `angle` (radians) between two plates that
// meet along the z axis, symmetric about the plane y = 0 and opening
// towards +x: each plate `width` wide and 2 halfLength along z.
struct Corner {
    double angle;
    double width;
    double halfLength;

    // Unit vector of plate p (1: y > 0, 2: y < 0) away from the fold.
    Vector3 Face(int p) const {
        const double psi = (p == 1 ? 0.5 : -0.5) * angle;
        return Vector3(std::cos(psi), std::sin(psi), 0.0);
    }
    // Mirrors point in the plane of plate p.
    Vector3 Mirror(const Vector3& point, int p) const {
        const double psi2 = (p == 1 ? 1.0 : -1.0) * angle;
        return Vector3(point.x * std::cos(psi2) + point.y * std::sin(psi2),
                       point.x * std::sin(psi2) - point.y * std::cos(psi2), point.z);
    }
};

// The two plates; only the fold diffracts when quietEdges (its outer
// edges, far from the points, stand for the infinite corner of image
// theory).
void AddCorner(HybridModel& model, const Corner& corner, bool quietEdges) {
    for (int p = 1; p <= 2; ++p) {
        const Vector3 u = corner.Face(p) * corner.width;
        const Vector3 low(0.0, 0.0, -corner.halfLength), high(0.0, 0.0, corner.halfLength);
        std::vector<Vector3> corners = {low, low + u, high + u, high};
        if (p == 2) corners = {high, high + u, low + u, low};
        Plate* plate = test::MakePlate(p, corners);
        // Edge 4 is the fold on either plate.
        for (int e = 1; e <= 3 && quietEdges; ++e) plate->GetSide(e)->SetActive(false);
        model.AddPlate(plate);
    }
}

// The field at observer of the segment from end1 to end2 (carrying a + b
// sin + c cos) and of its images in the corner of interior angle pi / m,
// in free space: the images by 1 .. m - 1 mirrorings starting on either
// plate, and the one m mirrorings away, which both sequences reach.
CVec ImageTheory(const Corner& corner, int m, const Vector3& end1, const Vector3& end2,
                 const Vector3& observer) {
    HybridModel model;
    int tag = 0;
    std::vector<double> signs;
    for (int first = 1; first <= 2; ++first) {
        for (int count = 0; count <= m; ++count) {
            if ((count == 0 || count == m) && first == 2) continue;
            Vector3 a = end1, b = end2;
            for (int k = 0; k < count; ++k) {
                const int p = (first + k) % 2 == 1 ? 1 : 2;
                a = corner.Mirror(a, p);
                b = corner.Mirror(b, p);
            }
            model.AddWire(++tag, 1, a, b, 0.001);
            signs.push_back(count % 2 == 0 ? 1.0 : -1.0);
        }
    }
    model.Finish();
    CVec sum{};
    for (int i = 1; i <= tag; ++i) {
        const double s = signs[static_cast<std::size_t>(i - 1)];
        model.SetCurrent(i, s * kA, s * kB, s * kC);
        sum = test::Sum(sum, Total(model.Finder().EField(model.Segment(i), observer, 0.0)));
    }
    return sum;
}

// The direct field with the corner's rays: reflections up to order m,
// diffraction at the fold with its slope and corner terms.
CVec CornerField(const Corner& corner, int m, const Vector3& end1, const Vector3& end2,
                 const Vector3& observer) {
    HybridModel model;
    model.AddWire(1, 1, end1, end2, 0.001);
    AddCorner(model, corner, true);
    UTDFieldComponents::Words words = test::ComponentWords({1, 3, 4, 5, 6, 7, 8, 9, 10});
    if (m > 2) words[20] = m;
    model.UseComponents(words);
    model.Finish();
    model.SetCurrents(kA, kB, kC);
    model.Finder().SetComponents(1, 0);
    return Total(model.Finder().EField(model.Segment(1), observer, 0.0));
}

struct ImageCase {
    const char* name;
    int m;
    Vector3 centre;
    Vector3 observer;
    double stretch = 0.0;  // the corner's angle is pi / m times 1 + stretch
    double tolerance = 1e-9;
};

class CornerImages : public testing::TestWithParam<ImageCase> {};

std::string ImageCaseName(const testing::TestParamInfo<ImageCase>& info) {
    return info.param.name;
}

TEST_P(CornerImages, RaysGiveImageTheory) {
    const ImageCase& c = GetParam();
    const Corner ideal{kPi / c.m, 6.0, 6.0};
    const Corner corner{ideal.angle * (1.0 + c.stretch), 6.0, 6.0};
    const Vector3 half(0.004, 0.002, 0.02);
    const Vector3 end1 = c.centre - half, end2 = c.centre + half;
    const CVec expected = ImageTheory(ideal, c.m, end1, end2, c.observer);
    const CVec got = CornerField(corner, c.m, end1, end2, c.observer);
    std::printf("ERR %s %.3g\n", c.name, test::Norm(test::Difference(got, expected)) / test::Norm(expected));
    test::ExpectFieldNear(expected, got, c.tolerance, 0.0, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    CornerReflector, CornerImages,
    testing::Values(
        ImageCase{"RightAngleOnSymmetryPlane", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3)},
        ImageCase{"RightAngleSameAngleOffPlane", 2, Vector3(0.5, 0.1, 0), Vector3(1.0, 0.2, -0.4)},
        ImageCase{"RightAngleOffPlane", 2, Vector3(0.5, 0.1, 0), Vector3(0.8, -0.3, 0.4)},
        ImageCase{"SixtyOnSymmetryPlane", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3)},
        ImageCase{"SixtyOffPlane", 3, Vector3(0.6, 0.1, 0), Vector3(0.9, -0.2, -0.3)},
        ImageCase{"SixtyFar", 3, Vector3(0.5, 0, 0), Vector3(10000, 0, 0)},
        ImageCase{"SixtyNearFold", 3, Vector3(0.5, 0, 0), Vector3(0.5, 0, 0.1)},
        ImageCase{"RightAngleFar", 2, Vector3(0.5, 0, 0), Vector3(10000, 0, 0)},
        ImageCase{"SixtyFarUp", 3, Vector3(0.5, 0, 0), Vector3(6792.4, 2472.2, 6909.8)},
        ImageCase{"SixtyFarSide", 3, Vector3(0.5, 0.05, 0), Vector3(9396.9, 3420.2, 0)},
        ImageCase{"SixtyFarSide2", 3, Vector3(0.5, 0.05, 0), Vector3(9848.1, -1736.5, 0)},
        ImageCase{"SixtyS1", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 5e-6, 1e-4},
        ImageCase{"SixtyS2", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), -5e-6, 1e-4},
        ImageCase{"SixtyS3", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 3e-5, 1e-3},
        ImageCase{"SixtyS4", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), -3e-5, 1e-3},
        ImageCase{"SixtyS5", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 3e-4, 1e-3},
        ImageCase{"SixtyS6", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), -3e-4, 1e-3},
        ImageCase{"SixtyS7", 3, Vector3(0.5, 0, 0), Vector3(10000, 0, 0), 5e-6, 1e-4},
        ImageCase{"SixtyS8", 3, Vector3(0.5, 0, 0), Vector3(10000, 0, 0), -5e-6, 1e-4},
        ImageCase{"RightS1", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 5e-6, 1e-4},
        ImageCase{"RightS2", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), -5e-6, 1e-4},
        ImageCase{"RightS3", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), -3e-4, 1e-3},
        ImageCase{"RightS4", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 3e-4, 1e-3}),
    ImageCaseName);

}  // namespace
}  // namespace orvo
