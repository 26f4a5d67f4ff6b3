// Corner reflectors, field by field: two plates joined along a fold. Where
// the corner's free space spans pi/m the field in it is the source's 2m - 1
// images (image theory); the ray sum must give exactly that wherever the
// source and the observer lie, whatever paths pass through the fold. A fold
// of pi/m diffracts nothing; other folds do. And two reflections followed
// by an edge diffraction, which diffract the images two mirrorings away, are
// the diffraction of the double image itself.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Edge.h"
#include "ElecField.h"
#include "Plate.h"
#include "RPMultiRayNF.h"
#include "RayTestSupport.h"
#include "RunOutput.h"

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
    // Plate p (owned by the caller); edge 4 is the fold on either plate.
    Plate* MakePlate(int p) const {
        const Vector3 u = Face(p) * width;
        const Vector3 low(0.0, 0.0, -halfLength), high(0.0, 0.0, halfLength);
        if (p == 1) return test::MakePlate(p, {low, low + u, high + u, high});
        return test::MakePlate(p, {high, high + u, low + u, low});
    }
};

constexpr int kFold = 4;

// The two plates; only the fold diffracts (their outer edges, far from the
// points, stand for the infinite corner of image theory).
void AddCorner(HybridModel& model, const Corner& corner) {
    for (int p = 1; p <= 2; ++p) {
        Plate* plate = corner.MakePlate(p);
        for (int e = 1; e < kFold; ++e) plate->GetSide(e)->SetActive(false);
        model.AddPlate(plate);
    }
}

// The field at observer of the segment from end1 to end2 (carrying a + b
// sin + c cos) and of its images in the corner of pi / m, in free space:
// the images by 1 .. m - 1 mirrorings starting on either plate, and the one
// m mirrorings away, which both sequences reach.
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
// diffraction at the fold with its slope and corner terms, and the paths of
// a reflection and a diffraction.
CVec CornerField(const Corner& corner, int m, const Vector3& end1, const Vector3& end2,
                 const Vector3& observer) {
    HybridModel model;
    model.AddWire(1, 1, end1, end2, 0.001);
    AddCorner(model, corner);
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
    Vector3 centre;  // of the source segment
    Vector3 observer;
    // The corner's angle is pi / m times 1 + stretch: the plates' corners
    // given to the digits of a card (7) and fewer.
    double stretch = 0.0;
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

std::string ImageCaseName(const testing::TestParamInfo<ImageCase>& info) { return info.param.name; }

class CornerImages : public testing::TestWithParam<ImageCase> {};

// Plates 6 wide and 12 long hold every reflection point here. Exact
// corners: the ray sum and the images evaluate the same kernel at mirrored
// points, within rounding (1e-9; 1e-11 of the far field at 10000
// wavelengths). A corner stretched by s moves the images by some pi m s of
// their distance from the fold: their fields change by a few s (3 s here),
// 10 s allowed. Before, the double image of the right angle (the triple one
// of 60 degrees) was dropped wherever its ray passes through the fold, as
// it does from every point of the segment to the observer at its angle
// about the fold, and the fold diffracted on that image's boundary (a
// 100 % error on the symmetry plane).
TEST_P(CornerImages, RaysGiveImageTheory) {
    const ImageCase& c = GetParam();
    const Corner ideal{kPi / c.m, 6.0, 6.0};
    const Corner corner{ideal.angle * (1.0 + c.stretch), 6.0, 6.0};
    const Vector3 half(0.004, 0.002, 0.02);
    const Vector3 end1 = c.centre - half, end2 = c.centre + half;
    const CVec expected = ImageTheory(ideal, c.m, end1, end2, c.observer);
    test::ExpectFieldNear(expected, CornerField(corner, c.m, end1, end2, c.observer),
                          1e-9 + 10.0 * std::fabs(c.stretch), 0.0, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    CornerReflector, CornerImages,
    testing::Values(
        ImageCase{"RightAngleOnSymmetryPlane", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3)},
        ImageCase{"RightAngleAtTheSourcesAngle", 2, Vector3(0.5, 0.1, 0), Vector3(1.0, 0.2, -0.4)},
        ImageCase{"RightAngleOffPlane", 2, Vector3(0.5, 0.1, 0), Vector3(0.8, -0.3, 0.4)},
        ImageCase{"RightAngleFarOnBisector", 2, Vector3(0.5, 0, 0), Vector3(10000, 0, 0)},
        ImageCase{"SixtyOnSymmetryPlane", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3)},
        ImageCase{"SixtyNearTheFold", 3, Vector3(0.5, 0, 0), Vector3(0.5, 0, 0.1)},
        ImageCase{"SixtyOffPlane", 3, Vector3(0.6, 0.1, 0), Vector3(0.9, -0.2, -0.3)},
        ImageCase{"SixtyFarOnBisector", 3, Vector3(0.5, 0, 0), Vector3(10000, 0, 0)},
        ImageCase{"SixtyFarAbove", 3, Vector3(0.5, 0, 0), Vector3(6792.4, 2472.2, 6909.8)},
        ImageCase{"SixtyFarAside", 3, Vector3(0.5, 0.05, 0), Vector3(9848.1, -1736.5, 0)},
        // Sources 3 and 5 degrees from a plate seen from the fold.
        ImageCase{"RightAngleNearAPlate", 2, Vector3(0.5, 0.45, 0), Vector3(0.9, 0.2, 0.3)},
        ImageCase{"SixtyNearAPlate", 3, Vector3(0.5, 0.245, 0), Vector3(0.9, -0.1, -0.3)},
        // Stretched within the tolerance of an image corner: the two images
        // opposite the source split, and the rays to both pass the fold on
        // the same side; the sequences count the pass half each.
        ImageCase{"RightAngleWiderByCardDigits", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 5e-6},
        ImageCase{"SixtyWiderByCardDigits", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 5e-6},
        ImageCase{"SixtyNarrowerByCardDigits", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), -5e-6},
        ImageCase{"SixtyFarWiderByCardDigits", 3, Vector3(0.5, 0, 0), Vector3(10000, 0, 0), 5e-6},
        // Stretched as corners typed to a few decimals are, still within it.
        ImageCase{"RightAngleNarrowerByThreeTenThousandths", 2, Vector3(0.5, 0, 0),
                  Vector3(0.9, 0, 0.3), -3e-4},
        ImageCase{"SixtyWiderByThreeTenThousandths", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3),
                  3e-4},
        ImageCase{"SixtyNarrowerByThreeTenThousandths", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3),
                  -3e-4},
        // Beyond it the fold diffracts, and bridges the split.
        ImageCase{"RightAngleNarrowerByTwoThousandths", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3),
                  -2e-3},
        ImageCase{"RightAngleWiderByTwoThousandths", 2, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3),
                  2e-3},
        ImageCase{"SixtyWiderByTwoThousandths", 3, Vector3(0.5, 0, 0), Vector3(0.9, 0, 0.3), 2e-3}),
    ImageCaseName);

struct FoldCase {
    const char* what;
    double angleDegrees;
    Vector3 source;  // of a plane wave, 10000 away
    bool diffracts;
};

// The fold's own diffracted field, for a plane wave polarised along the fold
// and across it, at observers inside the corner: one on the boundary of the
// image whose ray passes through the fold (backscatter along the bisector),
// one elsewhere. For pi/m the four terms cancel in pairs off that boundary;
// on it the two terms of that image each took the limit from one side and
// added up to a field as strong as the direct one (which cancelled the
// direct field on the right angle's bisector: 5.5 instead of 11.8 dBi). A
// fold of 120 degrees, and the right angle seen from outside, diffract.
TEST(CornerFold, FoldsOfPiOverMDiffractNothing) {
    const FoldCase cases[] = {
        {"right angle", 90.0, Vector3(1, 0, 0), false},
        {"60 degrees", 60.0, Vector3(1, 0, 0), false},
        {"60 degrees, oblique", 60.0, Vector3(0.8, 0.1, 0.3), false},
        {"120 degrees", 120.0, Vector3(1, 0, 0), true},
        {"right angle from outside", 90.0, Vector3(-1, 0.2, 0.1), true},
    };
    for (const FoldCase& c : cases) {
        const Corner corner{c.angleDegrees * kPi / 180.0, 50.0, 50.0};
        const std::unique_ptr<Plate> plate1(corner.MakePlate(1));
        const std::unique_ptr<Plate> plate2(corner.MakePlate(2));
        Edge& fold = *plate1->GetSide(kFold);
        fold.JoinFace(*plate2, kFold);
        const Vector3 p1 = c.source.Normalized() * 10000.0;
        for (const Vector3& p2 :
             {c.source.Normalized() * 2.0, Vector3(2.0, 0.3, 0.5) * c.source.x}) {
            const Vector3 d = fold.DiffractionPoint(p1, p2);
            EXPECT_EQ(c.diffracts, !fold.IsImageCorner()) << c.what;
            // Both polarisations: on a symmetric wedge's bisector one of the
            // two coefficients vanishes by symmetry.
            double norm = 0.0;
            for (const Vector3& e : {Vector3(0, 0, 1), Vector3(0, 1, 0)}) {
                ElecFieldCSC field;
                field.PartVector(1) = ComplexVector(e, Vector3());
                field.SetSource(1, Vector3(1, 0, 0), p1, 1e9, 1e9);
                fold.DiffractedField(field, nullptr, nullptr, nullptr, nullptr, nullptr, p1, d, p2,
                                     1, 1, 0, 1);
                const ComplexVector v = field.TotalVector();
                norm += test::Norm(CVec{test::ToCd(v.x), test::ToCd(v.y), test::ToCd(v.z)});
            }
            if (c.diffracts) {
                EXPECT_GT(norm, 1e-3) << c.what;
            } else {
                EXPECT_EQ(0.0, norm) << c.what;
            }
        }
    }
}

// A ray through the fold of a right angle (source and observer at the same
// angle about it) reflects on both plates at one point of the fold, for
// the sequences that begin on either plate: each counts the image half, and
// the sections that meet the fold touch both plates. Outside a convex
// corner no such path exists. Before, both sequences were dropped (the two
// reflection points within 0.001 of each other).
TEST(CornerFold, PathThroughTheFoldCountsHalfForEitherSequence) {
    const Corner corner{kPi / 2.0, 6.0, 6.0};
    const std::unique_ptr<Plate> plate1(corner.MakePlate(1));
    const std::unique_ptr<Plate> plate2(corner.MakePlate(2));
    const Plate* orders[2][2] = {{plate1.get(), plate2.get()}, {plate2.get(), plate1.get()}};
    RPMultiRayNF ray(299.7925, 2);
    for (const auto& plates : orders) {
        ASSERT_EQ(1, ray.FindPaths(plates, 2, Vector3(0.5, 0.1, 0), Vector3(1.0, 0.2, -0.4), 0.0));
        EXPECT_EQ(0.5, ray.Weight());
        const Vector3 r1 = ray.GetPath(1)->GetPoint(2);
        EXPECT_EQ(r1, ray.GetPath(1)->GetPoint(3));
        // On the fold, where the source's and the observer's heights divide
        // the ray in the ratio of their distances from it.
        EXPECT_NEAR(0.0, std::hypot(r1.x, r1.y), 1e-12);
        EXPECT_NEAR(-0.4 / 3.0, r1.z, 1e-12);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(1, ray.UsesPlate(*plate1, s)) << s;
            EXPECT_EQ(1, ray.UsesPlate(*plate2, s)) << s;
        }
        EXPECT_EQ(0,
                  ray.FindPaths(plates, 2, Vector3(-0.5, -0.1, 0), Vector3(-1.0, -0.2, 0.4), 0.0));
    }
}

// Two reflections between the floors z = 0 and z = 2, then the diffraction
// at the vertical edge x = y = 0 of the half plane y = 0, x <= 0 (from z =
// 0.1 to 1.9): the field is that of the segment's double image (the
// segment raised by 4, its current kept) diffracted at the edge without the
// floors. Both evaluate the same kernel and coefficients at mirrored points:
// rounding (1e-9). Before, the two reflections before a diffraction added
// nothing. The DB card's verbose flag writes the path's label with the two
// reflecting plates, the edge's plate and the edge.
TEST(CornerFold, TwoReflectionsThenADiffractionAreTheDoubleImageDiffracted) {
    const auto halfPlane = [] {
        Plate* plate = test::MakePlate(3, {Vector3(0, 0, 0.1), Vector3(0, 0, 1.9),
                                           Vector3(-20, 0, 1.9), Vector3(-20, 0, 0.1)});
        for (int e = 2; e <= 4; ++e) plate->GetSide(e)->SetActive(false);
        return plate;
    };
    const auto floor = [](int number, double height) {
        Plate* plate = test::HorizontalPlate(number, -60, 60, -60, 60, height);
        for (int e = 1; e <= 4; ++e) plate->GetSide(e)->SetActive(false);
        return plate;
    };
    const Vector3 end1(10.0, -0.5, 0.98), end2(10.004, -0.497, 1.02);
    const Vector3 observer(-1.0, 0.5, 0.3);
    const Vector3 raise(0.0, 0.0, 4.0);
    std::string labels;
    const auto field = [&](bool floors) {
        HybridModel model;
        if (floors) {
            model.AddWire(1, 1, end1, end2, 0.001);
            model.AddPlate(floor(1, 0.0));
            model.AddPlate(floor(2, 2.0));
        } else {
            model.AddWire(1, 1, end1 + raise, end2 + raise, 0.001);
        }
        model.AddPlate(halfPlane());
        model.UseComponents(test::ComponentWords({floors ? 22 : 6}));
        model.Finish();
        model.SetCurrents(kA, kB, kC);
        model.Finder().SetComponents(0, 0);
        test::CapturedOutput output;
        SetVerbose(1);
        const CVec e = Total(model.Finder().EField(model.Segment(1), observer, 0.0));
        SetVerbose(0);
        labels += output.Text();
        return e;
    };
    const CVec image = field(false);
    ASSERT_GT(test::Norm(image), 0.0);
    test::ExpectFieldNear(image, field(true), 1e-9, 0.0, "two reflections, then the edge");
    EXPECT_NE(std::string::npos, labels.find("RPRPDE ED (1, 2, 3, 1)  (")) << labels;
}

// A plate joined to another in its own plane along a side makes one plate
// with it. Behind the two, in the directions where the Keller points of the
// top and bottom edges reach the corners the halves share, both halves'
// edges hold the point: each must give half of the whole edge's field, its
// corner term taking half back. The field of the whole plate within
// rounding (1e-6; exactly on that direction 2e-12, 0.1 degree off it 1e-7).
// Before, both halves diffracted in full there, their corner terms took the
// side beyond the ends and the double diffractions counted twice: 89 % too
// much field, a spike of 5.5 dB in one direction of a pattern.
TEST(CornerFold, PlatesJoinedInOnePlaneActAsOnePlate) {
    const double w = 1.0, h = 0.75;
    const Vector3 end1(0.496, -0.002, -0.02), end2(0.504, 0.002, 0.02);
    const auto field = [&](bool halves, const Vector3& observer) {
        HybridModel model;
        model.AddWire(1, 1, end1, end2, 0.001);
        if (halves) {
            model.AddPlate(test::MakePlate(
                1, {Vector3(0, 0, -h), Vector3(0, w, -h), Vector3(0, w, h), Vector3(0, 0, h)}));
            model.AddPlate(test::MakePlate(
                2, {Vector3(0, 0, h), Vector3(0, -w, h), Vector3(0, -w, -h), Vector3(0, 0, -h)}));
        } else {
            model.AddPlate(test::MakePlate(
                1, {Vector3(0, -w, -h), Vector3(0, w, -h), Vector3(0, w, h), Vector3(0, -w, h)}));
        }
        model.UseComponents(test::ComponentWords({1, 3, 4, 5, 6, 7, 8, 9, 10}));
        model.Finish();
        model.SetCurrents(kA, kB, kC);
        model.Finder().SetComponents(1, 0);
        return Total(model.Finder().EField(model.Segment(1), observer, 0.0));
    };
    for (const double degrees : {180.0, 179.9, 180.1}) {
        const double phi = degrees * kPi / 180.0;
        const Vector3 observer(10000.0 * std::cos(phi), 10000.0 * std::sin(phi), 0.0);
        test::ExpectFieldNear(field(false, observer), field(true, observer), 1e-6, 0.0,
                              "phi " + std::to_string(degrees));
    }
}

}  // namespace
}  // namespace orvo
