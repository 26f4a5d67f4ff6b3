// Multiple reflections between plates against image theory: between two
// parallel perfectly conducting plates the paths of n reflections are the
// fields of the images n mirrorings away, each carrying the current times
// (-1)^n; and the sequences the search offers for each order.

#include <gtest/gtest.h>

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
