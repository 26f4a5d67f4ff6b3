// The extended thin-wire kernel: the classes of segment ends, the field of a
// tubular current (the current of a wire of finite radius spread over its
// surface) that the kernel approximates, and its kernel lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CSCPropagatorETW.h"
#include "FieldTestSupport.h"
#include "NECSegST.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::AddWire;
using test::CapturedOutput;
using test::Cd;
using test::CVec;
using test::TestFieldStore;
using test::Vec;

constexpr int kSmooth = CSCPropagatorETW::kSmooth;
constexpr int kFree = CSCPropagatorETW::kFree;
constexpr int kOther = CSCPropagatorETW::kOther;

// A wire structure connected at 299.7925 MHz, where metres are wavelengths.
struct Wires {
    explicit Wires(int groundFlag, std::initializer_list<std::pair<Vector3, Vector3>> ends,
                   std::initializer_list<double> radii, int segmentsPerWire = 1) {
        auto radius = radii.begin();
        int tag = 1;
        for (const auto& [p1, p2] : ends) {
            AddWire(structure, tag++, segmentsPerWire, p1, p2, *radius);
            if (radius + 1 != radii.end()) ++radius;
        }
        structure.NumberSegments();
        structure.Connect(groundFlag);
    }
    NECSegST structure;
};

struct ClassCase {
    const char* name;
    Wires* wires;
    int segment;
    int end1;
    int end2;
};

TEST(ExtendedKernelEndsTest, EndsAreClassifiedByHowTheWireRunsOn) {
    InitConstants();
    // Three collinear segments of one radius.
    Wires straight(0, {{Vector3(0, 0, 0), Vector3(0.3, 0, 0)}}, {0.001}, 3);
    // Two wires at a right angle.
    Wires bend(0,
               {{Vector3(0, 0, 0), Vector3(0.1, 0, 0)}, {Vector3(0.1, 0, 0), Vector3(0.1, 0.1, 0)}},
               {0.001});
    // A thin wire running on into a thicker one.
    Wires step(0,
               {{Vector3(0, 0, 0), Vector3(0.1, 0, 0)}, {Vector3(0.1, 0, 0), Vector3(0.2, 0, 0)}},
               {0.001, 0.002});
    // Two collinear segments pointing at each other (end 2 on end 2).
    Wires reversed(
        0, {{Vector3(0, 0, 0), Vector3(0.1, 0, 0)}, {Vector3(0.2, 0, 0), Vector3(0.1, 0, 0)}},
        {0.001});
    // Three wires from one point.
    Wires tee(0,
              {{Vector3(0, 0, 0), Vector3(0.1, 0, 0)},
               {Vector3(0.1, 0, 0), Vector3(0.2, 0, 0)},
               {Vector3(0.1, 0, 0), Vector3(0.1, 0.1, 0)}},
              {0.001});
    // A vertical and a slanted wire standing on the ground.
    Wires vertical(1, {{Vector3(0, 0, 0), Vector3(0, 0, 0.1)}}, {0.001});
    Wires slanted(1, {{Vector3(0, 0, 0), Vector3(0.05, 0, 0.1)}}, {0.001});
    const ClassCase cases[] = {
        {"first of a straight wire", &straight, 1, kFree, kSmooth},
        {"middle of a straight wire", &straight, 2, kSmooth, kSmooth},
        {"last of a straight wire", &straight, 3, kSmooth, kFree},
        {"bend", &bend, 1, kFree, kOther},
        {"thin side of a radius step", &step, 1, kFree, kOther},
        // The relative step is taken in magnitude: a thinner neighbour is a
        // step as much as a thicker one (|a'/a - 1| = 0.5).
        {"thick side of a radius step", &step, 2, kOther, kFree},
        {"reversed neighbour", &reversed, 1, kFree, kSmooth},
        {"reversed neighbour, other side", &reversed, 2, kFree, kSmooth},
        {"three-wire junction", &tee, 2, kOther, kFree},
        {"vertical on the ground", &vertical, 1, kSmooth, kFree},
        {"slanted on the ground", &slanted, 1, kOther, kFree},
    };
    TestFieldStore store;
    for (const ClassCase& c : cases) {
        CSCPropagatorETW kernel(&store, &c.wires->structure);
        kernel.ClassifyEnds(*c.wires->structure.GetSegment(c.segment));
        EXPECT_EQ(kernel.End1Class(), c.end1) << c.name;
        EXPECT_EQ(kernel.End2Class(), c.end2) << c.name;
    }
}

TEST(ExtendedKernelEndsTest, ANewGroundContactIsSeenByTheNextField) {
    // The classes of one segment are kept between fields; a later connection
    // that puts its end on the ground must not leave them stale.
    InitConstants();
    TestFieldStore store;
    Wires monopole(0, {{Vector3(0, 0, 0), Vector3(0, 0, 0.1)}}, {0.001});
    NECSeg& segment = *monopole.structure.GetSegment(1);
    CSCPropagatorETW kernel(&store, &monopole.structure);
    kernel.ExactField(segment, 0.01, 0.0, 0)->Release();
    EXPECT_EQ(kernel.End1Class(), kFree);
    monopole.structure.Connect(1);
    kernel.ExactField(segment, 0.01, 0.0, 0)->Release();
    EXPECT_EQ(kernel.End1Class(), kSmooth);
}

// The field at (rho, 0, z) of a current spread evenly over the surface of a
// tube of radius a along z (the wire of a segment), as the mean of the
// fields of 64 filaments on its surface: axial and radial components.
std::pair<Cd, Cd> TubeField(double length, double radius, double rho, double z, int part) {
    const int filaments = 64;
    Cd axial;
    Cd radial;
    for (int i = 0; i < filaments; ++i) {
        const double angle = 2.0 * test::kPiD * (i + 0.5) / filaments;
        const Vec centre{radius * std::cos(angle), radius * std::sin(angle), 0.0};
        const CVec e = test::SegmentFieldByQuadrature(
            centre, Vec{0, 0, 1}, length, test::PartShape(part), Vec{rho, 0, z}, false, 2000);
        axial += e[2] / double(filaments);
        radial += e[0] / double(filaments);
    }
    return {axial, radial};
}

TEST(ExtendedKernelFieldTest, FieldIsThatOfATubularCurrent) {
    // A free 0.1 wavelength segment of radius 0.01 (both ends take the
    // extended terms), seen from outside and from inside its wire: the
    // extended kernel is the field of the tube to 2 %, closer than the
    // filament of the thin-wire kernel.
    InitConstants();
    TestFieldStore store;
    Wires wire(0, {{Vector3(0, 0, -0.05), Vector3(0, 0, 0.05)}}, {0.01});
    NECSeg& segment = *wire.structure.GetSegment(1);
    CSCPropagatorETW extended(&store, &wire.structure);
    CSCPropagatorTW thin(&store);
    const std::pair<double, double> points[] = {{0.03, 0.0}, {0.03, 0.03}, {0.05, 0.1},
                                                {0.1, 0.0},  {0.005, 0.0}, {0.005, 0.03}};
    for (const auto& [rho, z] : points) {
        for (int part = 1; part <= 3; ++part) {
            const auto [axial, radial] = TubeField(0.1, 0.01, rho, z, part);
            ElecField* e = extended.ThinWireField(segment, rho, z, 0);
            ElecField* t = thin.ThinWireField(segment, rho, z, 0);
            const double scale = std::abs(axial) + std::abs(radial);
            const double extendedError = std::abs(test::ToCd(e->E1Component(part)) - axial) +
                                         std::abs(test::ToCd(e->E2Component(part)) - radial);
            const double thinError = std::abs(test::ToCd(t->E1Component(part)) - axial) +
                                     std::abs(test::ToCd(t->E2Component(part)) - radial);
            EXPECT_LE(extendedError, 0.02 * scale)
                << "rho " << rho << " z " << z << " part " << part;
            EXPECT_LT(extendedError, thinError) << "rho " << rho << " z " << z << " part " << part;
            e->Release();
            t->Release();
        }
    }
    EXPECT_EQ(store.OnLoan(), 0);
}

TEST(ExtendedKernelFieldTest, OnTheAxisTheFieldIsAxialAndFinite) {
    // Observation radius 0 on the axis of a bent wire: the thin-wire end terms
    // of the bend would divide by rho; the radial field is 0 there by symmetry.
    InitConstants();
    TestFieldStore store;
    Wires bend(0,
               {{Vector3(0, 0, 0), Vector3(0, 0, 0.1)}, {Vector3(0, 0, 0.1), Vector3(0.1, 0, 0.1)}},
               {0.001});
    NECSeg& segment = *bend.structure.GetSegment(1);
    CSCPropagatorETW kernel(&store, &bend.structure);
    ElecField* field = kernel.ThinWireField(segment, 0.0, -0.2, 0);
    EXPECT_EQ(kernel.End2Class(), kOther);
    for (int part = 1; part <= 3; ++part) {
        EXPECT_TRUE(std::isfinite(field->E1Component(part).re));
        EXPECT_TRUE(std::isfinite(field->E1Component(part).im));
        EXPECT_EQ(field->E2Component(part), Complex());
    }
    field->Release();
    // At the bend itself, on the axis, the thin-wire end term is infinite.
    EXPECT_EQ(test::FatalText([&] { kernel.ThinWireField(segment, 0.0, 0.05, 0); }),
              "Propagator : Observation point on the current filament of segment 1, where its "
              "field is infinite");
}

TEST(ExtendedKernelFieldTest, KernelLines) {
    InitConstants();
    TestFieldStore store;
    NECSegST structure;
    CSCPropagatorETW kernel(&store, &structure);
    CapturedOutput output;
    kernel.PrintKernel();
    EXPECT_EQ(output.Text(),
              "\n\n\n\n                   APPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS MORE THAN "
              "   1.000 WAVELENGTHS APART\n"
              "\n                   THE EXTENDED THIN WIRE KERNEL WILL BE USED\n");
}

}  // namespace
}  // namespace orvo
