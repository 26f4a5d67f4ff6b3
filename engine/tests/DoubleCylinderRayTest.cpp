// The rays over two cylinders in turn (reflections and creeping waves)
// against reciprocity, and the double bounce between two cylinders against
// the law of reflection. Lengths in wavelengths (the models run at
// 299.7925 MHz).

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "Cylinder.h"
#include "DoubleCylinderRays.h"
#include "RayTestSupport.h"
#include "UTDFieldComponents.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::Cd;
using test::CVec;
using test::HybridModel;
using test::Total;

constexpr int kRefCylRefCyl = 16, kRefCylDifCyl = 17, kDifCylRefCyl = 18, kDifCylDifCyl = 19;

// Two parallel unit cylinders about z, centred at the origin and at (4, 0).
Cylinder* Left() { return new Cylinder(1, Vector3(), 400.0, 1.0, 1.0, 0.0, 0.0, 1, 1); }
Cylinder* Right() { return new Cylinder(2, Vector3(4, 0, 0), 400.0, 1.0, 1.0, 0.0, 0.0, 1, 1); }

// Source and observer symmetric about the plane x = 2 between the
// cylinders: the double bounce meets them at mirror points, each of which
// obeys the law of reflection.
TEST(DoubleCylinderRays, DoubleBounceBetweenTwoCylindersIsSymmetric) {
    const std::unique_ptr<Cylinder> left(Left()), right(Right());
    RefCylRefCylRayNF ray(299.7925);
    const Vector3 source(1.5, 3.0, 0.4), observer(2.5, 3.0, -0.2);
    ASSERT_EQ(1, ray.FindPaths(*left, *right, source, observer, 0.0));
    const RayPath& path = *ray.GetPath(1);
    const Vector3 r1 = path.GetPoint(2), r2 = path.GetPoint(3);
    // 0.002: two points each converged to 0.001.
    EXPECT_NEAR(r1.x, 4.0 - r2.x, 0.002);
    EXPECT_NEAR(r1.y, r2.y, 0.002);
    EXPECT_EQ(1, left->CheckReflectionLaw(source, r1, r2));
    EXPECT_EQ(1, right->CheckReflectionLaw(r1, r2, observer));
}

// Reciprocity: the field of segment 1 along segment 2 over the paths of one
// kind equals that of segment 2 along segment 1 over the reversed paths
// (RC-DC reversed is DC-RC). 1 % is the bound asked of every path kind (the
// iteration's 0.001-wavelength convergence moves a phase by 0.4 % at most).
// A reflection followed by a creeping wave and its reverse were 6 % apart
// while the creeping wave took its distance parameter from the incident
// wavefront's caustics, two creeping waves in turn 1.1 %.
TEST(DoubleCylinderRays, EachPathKindIsReciprocal) {
    struct Case {
        int forward, backward;
        double tolerance;
        Vector3 p1, p2;
        const char* what;
    } cases[] = {
        {kRefCylRefCyl, kRefCylRefCyl, 0.01, Vector3(1.5, 3.0, 0.4), Vector3(2.5, 4.0, -0.2),
         "RC-RC"},
        {kRefCylDifCyl, kDifCylRefCyl, 0.01, Vector3(2.0, 3.0, 0.3), Vector3(8.0, -0.5, 0.5),
         "RC-DC"},
        {kDifCylDifCyl, kDifCylDifCyl, 0.01, Vector3(-4.0, 0.3, 0.3), Vector3(8.0, -0.4, 0.6),
         "DC-DC"},
    };
    for (const Case& c : cases) {
        auto along = [&](int word, int from, int to) {
            HybridModel model;
            model.AddWire(1, 1, c.p1 - Vector3(0, 0.03, 0.04), c.p1 + Vector3(0, 0.03, 0.04),
                          0.001);
            model.AddWire(2, 1, c.p2 - Vector3(0.03, 0, 0.04), c.p2 + Vector3(0.03, 0, 0.04),
                          0.001);
            model.AddCylinder(Left());
            model.AddCylinder(Right());
            model.Finish();
            model.SetCurrents(Cd(1.0), Cd(), Cd());
            UTDFieldComponents::Words words{};
            words[static_cast<std::size_t>(word - 1)] = 1;
            {
                CapturedOutput output;
                model.UTD().SetFieldComponents(words);
            }
            model.Finder().SetComponents(0, 1);
            NECSeg& target = model.Segment(to);
            const CVec e =
                Total(model.Finder().EField(model.Segment(from), target.Location(), 0.0));
            const Vector3 u = target.UnitVector();
            return e[0] * u.x + e[1] * u.y + e[2] * u.z;
        };
        const Cd e12 = along(c.forward, 1, 2);
        const Cd e21 = along(c.backward, 2, 1);
        ASSERT_GT(std::abs(e12), 0.0) << c.what;
        EXPECT_LT(std::abs(e12 - e21), c.tolerance * std::abs(e12)) << c.what;
    }
}

}  // namespace
}  // namespace orvo
