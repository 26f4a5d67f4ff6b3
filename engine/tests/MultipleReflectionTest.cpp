// Multiple reflections between plates against image theory: between two
// parallel perfectly conducting plates the paths of n reflections are the
// fields of the images n mirrorings away, each carrying the current times
// (-1)^n; and the sequences the search offers for each order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Plate.h"
#include "RPMultiRayNF.h"
#include "RayTestSupport.h"
#include "RunOutput.h"

namespace orvo {
namespace {

using test::Cd;
using test::CVec;
using test::HorizontalPlate;
using test::HybridModel;
using test::Total;

const Vector3 kEnd1(0.1, -0.05, 0.3);
const Vector3 kEnd2(0.1062, -0.0356, 0.3124);
const Cd kA(1.0, 0.2), kB(-0.3, 0.1), kC(0.5, -0.4);
const Vector3 kObserver(2.3, 0.7, 0.6);
// The plates z = 0 and z = 1, 100 wavelengths square, so that every path
// of up to three reflections meets them inside.
constexpr double kGap = 1.0;

// Mirror in z = 0 or in z = kGap.
Vector3 Mirror(const Vector3& p, bool upper) {
    return Vector3(p.x, p.y, upper ? 2.0 * kGap - p.z : -p.z);
}

// The field at the observer of the segment mirrored in the plates of
// sequence (false: z = 0, true: z = kGap, first mirror first), in free space.
CVec ImageField(const std::vector<bool>& sequence) {
    Vector3 end1 = kEnd1;
    Vector3 end2 = kEnd2;
    for (const bool upper : sequence) {
        end1 = Mirror(end1, upper);
        end2 = Mirror(end2, upper);
    }
    const double sign = sequence.size() % 2 == 0 ? 1.0 : -1.0;
    HybridModel model;
    model.AddWire(1, 1, end1, end2, 0.001);
    model.Finish();
    model.SetCurrents(sign * kA, sign * kB, sign * kC);
    return Total(model.Finder().EField(model.Segment(1), kObserver, 0.0));
}

// The reflections of order n (word 5 for 1, word 7 for 2, word 21 = -n
// above) between the two plates, the direct field off.
CVec ReflectedField(int order) {
    HybridModel model;
    model.AddWire(1, 1, kEnd1, kEnd2, 0.001);
    model.AddPlate(HorizontalPlate(1, -50, 50, -50, 50, 0.0));
    model.AddPlate(HorizontalPlate(2, -50, 50, -50, 50, kGap));
    UTDFieldComponents::Words words{};
    if (order == 1) words[4] = 1;
    if (order == 2) words[6] = 1;
    if (order >= 3) words[20] = -order;
    model.UseComponents(words);
    model.Finish();
    model.SetCurrents(kA, kB, kC);
    model.Finder().SetComponents(0, 0);
    return Total(model.Finder().EField(model.Segment(1), kObserver, 0.0));
}

// Each order's two paths, starting on either plate, are the two images of
// that order. Both sides evaluate the same kernel at mirrored points:
// roundings only.
TEST(MultipleReflectionTest, ParallelPlatesGiveTheImagesOfImageTheory) {
    for (int order = 1; order <= 3; ++order) {
        std::vector<bool> fromLower;
        std::vector<bool> fromUpper;
        for (int k = 0; k < order; ++k) {
            fromLower.push_back(k % 2 == 1);
            fromUpper.push_back(k % 2 == 0);
        }
        const CVec expected = test::Sum(ImageField(fromLower), ImageField(fromUpper));
        test::ExpectFieldNear(expected, ReflectedField(order), 1e-10, 0.0,
                              "order " + std::to_string(order));
    }
}

// A plate below the floor cannot be reached by a ray reflected upwards from
// it; a plate facing the floor can, at the points of the image construction,
// and each middle section touches both plates.
TEST(MultipleReflectionTest, UnreachableSequencesGiveNoPath) {
    const std::unique_ptr<Plate> floor(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
    const std::unique_ptr<Plate> below(HorizontalPlate(2, -1, 1, -1, 1, -1.0));
    const std::unique_ptr<Plate> above(HorizontalPlate(3, -1, 1, -1, 1, 1.0));
    RPMultiRayNF ray(299.7925, 2);
    const Plate* unreachable[] = {floor.get(), below.get()};
    EXPECT_EQ(0, ray.FindPaths(unreachable, 2, Vector3(0.1, 0, 0.5), Vector3(0.3, 0, 0.4), 0.0));
    const Plate* facing[] = {floor.get(), above.get()};
    ASSERT_EQ(1, ray.FindPaths(facing, 2, Vector3(0.1, 0, 0.5), Vector3(0.3, 0, 0.4), 0.0));
    // The image construction: 0.5 up to the floor, 1 across, 0.6 down to the
    // observer cover 0.2 in x in proportion.
    const Vector3 r1 = ray.GetPath(1)->GetPoint(2);
    const Vector3 r2 = ray.GetPath(1)->GetPoint(3);
    EXPECT_NEAR(0.1 + 0.2 * 0.5 / 2.1, r1.x, 1e-12);
    EXPECT_NEAR(0.1 + 0.2 * 1.5 / 2.1, r2.x, 1e-12);
    EXPECT_EQ(1, ray.UsesPlate(*floor, 2));
    EXPECT_EQ(1, ray.UsesPlate(*above, 2));
    EXPECT_EQ(0, ray.UsesPlate(*above, 1));
    EXPECT_EQ(0, ray.UsesPlate(*floor, 3));
}

// The walls x = +-1 and y = +-1 of a tube 2 wavelengths long (four plates),
// closed by a floor and a ceiling when closed (six); a plate of the pair that
// joins along an edge is numbered in the order given.
void AddBox(HybridModel& model, bool closed) {
    const double l = 1.0;
    model.AddPlate(test::MakePlate(
        1, {Vector3(l, -l, -l), Vector3(l, l, -l), Vector3(l, l, l), Vector3(l, -l, l)}));
    model.AddPlate(test::MakePlate(
        2, {Vector3(-l, -l, -l), Vector3(-l, -l, l), Vector3(-l, l, l), Vector3(-l, l, -l)}));
    model.AddPlate(test::MakePlate(
        3, {Vector3(-l, l, -l), Vector3(-l, l, l), Vector3(l, l, l), Vector3(l, l, -l)}));
    model.AddPlate(test::MakePlate(
        4, {Vector3(-l, -l, -l), Vector3(l, -l, -l), Vector3(l, -l, l), Vector3(-l, -l, l)}));
    if (!closed) return;
    model.AddPlate(HorizontalPlate(5, -l, l, -l, l, l));
    model.AddPlate(HorizontalPlate(6, -l, l, -l, l, -l));
}

// An L-shaped floor (its hull is not the plate), a plate leaning over it and
// a wall beside it.
void AddCorner(HybridModel& model) {
    model.AddPlate(test::MakePlate(1, {Vector3(-2, -2, 0), Vector3(2, -2, 0), Vector3(2, 0, 0),
                                       Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(-2, 2, 0)}));
    model.AddPlate(test::MakePlate(
        2, {Vector3(-2, -2, 1.5), Vector3(2, -2, 1.0), Vector3(2, 2, 1.0), Vector3(-2, 2, 1.5)}));
    model.AddPlate(test::MakePlate(3, {Vector3(2.2, -2, -0.5), Vector3(2.2, 2, -0.5),
                                       Vector3(2.2, 2, 2.0), Vector3(2.2, -2, 2.0)}));
}

// The reflections of order n as the search offered them before it walked
// only the sequences a ray can take: every sequence of plates without a
// plate twice in a row, in the order of an odometer whose first counter
// turns fastest, each path that is found and not blocked added in turn.
// paths counts the paths added.
CVec EverySequence(HybridModel& model, int order, const Vector3& point, int& paths) {
    UTDStructure& utd = model.UTD();
    RPMultiRayNF ray(299.7925, order);
    std::vector<int> counters(static_cast<std::size_t>(order), 1);
    std::vector<const Plate*> plates(counters.size());
    NECSeg& source = model.Segment(1);
    LentField<ElecField> sum(source.GetElecField());
    for (;;) {
        if (std::adjacent_find(counters.begin(), counters.end()) == counters.end()) {
            for (std::size_t k = 0; k < counters.size(); ++k) {
                plates[k] = utd.GetPlate(counters[k]);
            }
            ray.FindPaths(plates.data(), order, source.Location(), point, 0.0);
            if (ray.HasValidPath() != 0 && utd.IsShadowed(ray) == 0) {
                ElecField* e = nullptr;
                MagneticField* h = nullptr;
                ray.Evaluate(source, e, h);
                sum->Add(*e);
                e->Release();
                h->Release();
                ++paths;
            }
        }
        const auto turning = std::find_if(counters.begin(), counters.end(),
                                          [&utd](int c) { return c < utd.PlateCount(); });
        if (turning == counters.end()) break;
        ++*turning;
        std::fill(counters.begin(), turning, 1);
    }
    return Total(sum.Take());
}

// The search walks only the sequences of plates that rays from the point can
// still take, and drops a sequence as soon as its reflections so far leave
// no ray for the rest: it must find every path that offering each sequence
// finds, in the same order (so the same sums to the last digit), in a tube,
// a closed box and beside a plate whose hull is not the plate. The points
// include one on a wall, from which the beam of that wall fills space.
TEST(MultipleReflectionTest, WalkFindsThePathsOfEverySequence) {
    struct Scene {
        const char* name;
        std::function<void(HybridModel&)> add;
        int highestOrder;
        std::vector<Vector3> points;
    };
    const Scene scenes[] = {
        {"tube",
         [](HybridModel& m) { AddBox(m, false); },
         6,
         {Vector3(0.3, -0.4, 0.2), Vector3(0.7, 0.7, 0.9), Vector3(1.0, 0.2, 0.1)}},
        {"closed box",
         [](HybridModel& m) { AddBox(m, true); },
         5,
         {Vector3(0.3, -0.4, 0.2), Vector3(-0.8, 0.6, -0.7)}},
        {"corner",
         AddCorner,
         5,
         {Vector3(1.0, 1.0, 0.4), Vector3(-1.0, 0.5, 0.9), Vector3(1.5, -1.2, 0.6),
          Vector3(-0.5, 1.5, 0.2)}},
    };
    for (const Scene& scene : scenes) {
        HybridModel model;
        model.AddWire(1, 1, kEnd1, kEnd2, 0.001);
        scene.add(model);
        model.Finish();
        model.SetCurrents(kA, kB, kC);
        int paths = 0;
        for (int order = 3; order <= scene.highestOrder; ++order) {
            {
                test::CapturedOutput output;
                UTDFieldComponents::Words words{};
                words[20] = -order;
                model.UTD().SetFieldComponents(words);
            }
            for (const Vector3& point : scene.points) {
                const CVec walked = Total(model.UTD().EField(model.Segment(1), point, 0.0));
                const CVec offered = EverySequence(model, order, point, paths);
                test::ExpectFieldNear(offered, walked, 0.0, 0.0,
                                      std::string(scene.name) + " order " + std::to_string(order));
            }
        }
        // Each scene holds paths of these orders to compare.
        EXPECT_GE(paths, 10) << scene.name;
    }
}

// A plate that counts the points it mirrors: the work of the
// multiple-reflection search is a mirroring for every plate of every
// sequence it looks at.
class CountingPlate : public Plate {
public:
    CountingPlate(const Plate& plate, long& mirrorings) : Plate(plate), mirrorings_(mirrorings) {}
    Vector3 MirrorPoint(const Vector3& point) const override {
        ++mirrorings_;
        return Plate::MirrorPoint(point);
    }

private:
    long& mirrorings_;
};

// Orders 3 to 12 in a tube of four walls: offering every sequence made
// 1.06 million sequences and 12 million mirrorings for one field (0.7 s a
// field; a 9-segment dipole at order 12 ran for minutes). The walk looks at
// the sequences that rays from the point take: 26 thousand mirrorings.
TEST(MultipleReflectionTest, WalkAtTheHighestOrderLooksAtFewSequences) {
    HybridModel model;
    model.AddWire(1, 1, kEnd1, kEnd2, 0.001);
    HybridModel walls;
    AddBox(walls, false);
    long mirrorings = 0;
    for (int p = 1; p <= walls.UTD().PlateCount(); ++p) {
        model.AddPlate(new CountingPlate(*walls.UTD().GetPlate(p), mirrorings));
    }
    model.Finish();
    model.SetCurrents(kA, kB, kC);
    {
        test::CapturedOutput output;
        UTDFieldComponents::Words words{};
        words[20] = UTDFieldComponents::kHighestReflectionOrder;
        model.UTD().SetFieldComponents(words);
    }
    mirrorings = 0;
    const CVec field = Total(model.UTD().EField(model.Segment(1), Vector3(0.3, -0.4, 0.2), 0.0));
    EXPECT_GT(test::Norm(field), 0.0);
    EXPECT_LT(mirrorings, 100000);
}

// Restores the verbose flag of the DB card when the test ends.
struct VerboseRun {
    VerboseRun() { SetVerbose(1); }
    ~VerboseRun() { SetVerbose(0); }
};

// With the verbose flag every plate path kind writes its label line: the
// edge- and corner-diffracted fields with plate and edge numbers, the double
// reflection with its order, the reflection-diffraction with the
// reflecting plate, the edge's plate and the edge, the diffraction-reflection
// with the edge's plate, the edge and the reflecting plate, the double
// diffraction with both plates and edges, and the triple sequences that
// begin with a diffraction. Between two plates 2 x 2 at z = 0 and z = 1 the source and the
// observer see each kind.
TEST(MultipleReflectionTest, VerboseFlagWritesEveryPlatePathsLabel) {
    HybridModel model;
    model.AddWire(1, 1, kEnd1, kEnd2, 0.001);
    model.AddPlate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
    model.AddPlate(HorizontalPlate(2, -1, 1, -1, 1, kGap));
    model.UseComponents(test::ComponentWords({3, 5, 6, 7, 8, 9, 10, 26, 27, 28}));
    model.Finish();
    model.SetCurrents(kA, kB, kC);
    model.Finder().SetComponents(0, 0);
    test::CapturedOutput output;
    {
        const VerboseRun verbose;
        model.Finder().EField(model.Segment(1), Vector3(0.5, 0.3, 0.6), 0.0)->Release();
    }
    const std::string text = output.Text();
    for (const char* label :
         {"\nDE   ED (1, 1, 0)  (", "\nDE   CD (1, 1, 0)  (", "\nMULTIRP(2              )  (",
          "\nRPDE ED (1, 2, 1)  (", "\nRPDE CD (1, 2, 1)  (", "\nDERP ED (1, 1, 2)  (",
          "\nDERP CD (1, 1, 2)  (", "\nDE-DE (1, 1, 2, 3)  (", "\nDE-RP-DE (", "\nDE-DE-RP (",
          "\nDE-DE-DE ("}) {
        EXPECT_NE(std::string::npos, ("\n" + text).find(label)) << label << " in\n" << text;
    }
}

}  // namespace
}  // namespace orvo
