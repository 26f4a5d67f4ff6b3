// The path finder with plates and cylinders: a plate or cylinder between
// source and observer blocks the direct field and one beside the path lets
// it be; a plate on the path to the ground's reflection point drops the
// ground's field; every direct path passes the field through the
// transparent plates it crosses, with the slab's transmission at normal
// incidence (the Airy formula); the debug labels; and the pool in the steady
// state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Cylinder.h"
#include "ElecField.h"
#include "FieldVector.h"
#include "GndFinite.h"
#include "Propagator.h"
#include "RayTestSupport.h"
#include "RunOutput.h"
#include "ThreadFieldContext.h"
#include "UTDFieldComponents.h"

namespace orvo {
namespace {

using test::Cd;
using test::CVec;
using test::HorizontalPlate;
using test::HybridModel;
using test::Norm;
using test::Total;

const double kPiD = test::kPiD;

// A short segment (0.02 wavelength, along x) at (0, 0, h) with a constant
// current.
void AddSource(HybridModel& model, double height) {
    model.AddWire(1, 1, Vector3(-0.01, 0, height), Vector3(0.01, 0, height), 0.001);
}

void FinishWithCurrent(HybridModel& model) {
    model.Finish();
    model.SetCurrents(Cd(1.0, 0.5), Cd(0.0, 0.0), Cd(0.2, -0.3));
}

// ---- blockage ---------------------------------------------------------------------------

// A perfectly conducting plate (2 x 2 in z = 0) under the source at height 1:
// an observer below it is in its shadow and receives nothing (the reflection
// stays above the plate); one below but beside it receives the free-space
// field. The same for far-field directions.
TEST(HybridPlateTest, PlateBetweenSourceAndObserverBlocksTheDirectField) {
    HybridModel model;
    AddSource(model, 1.0);
    model.AddPlate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
    FinishWithCurrent(model);
    NECSeg& source = model.Segment(1);
    struct PointCase {
        Vector3 point;
        bool shadowed;
    };
    for (const PointCase& c :
         {PointCase{{0.3, 0.2, -1.0}, true}, PointCase{{3.0, 0.0, -1.0}, false},
          PointCase{{-0.5, 2.5, -0.5}, false}}) {
        const CVec field = Total(model.Finder().EField(source, c.point, 0.0));
        const CVec free = Total(source.ThinWireField(c.point, 0.0));
        test::ExpectFieldNear(c.shadowed ? CVec{} : free, field, 0.0, 0.0,
                              "near x " + std::to_string(c.point.x));
    }
    struct DirectionCase {
        double thetaDegrees;
        bool shadowed;
    };
    // Straight down through the plate at 170 degrees; beside it at 120.
    for (const DirectionCase& c : {DirectionCase{170.0, true}, DirectionCase{120.0, false}}) {
        const double theta = c.thetaDegrees * kPiD / 180.0;
        const CVec far = Total(model.Finder().FarField(source, theta, 0.0));
        const CVec free = Total(source.FarField(theta, 0.0));
        test::ExpectFieldNear(c.shadowed ? CVec{} : free, far, 0.0, 0.0,
                              "far theta " + std::to_string(c.thetaDegrees));
    }
}

// A cylinder (radius 0.3, length 1, axis z) between source and observer
// blocks the direct field; the observer moved out of its shadow gets it
// back.
TEST(HybridPlateTest, CylinderBetweenSourceAndObserverBlocksTheDirectField) {
    HybridModel model;
    model.AddWire(1, 1, Vector3(-1.0, -0.01, 0.0), Vector3(-1.0, 0.01, 0.0), 0.001);
    model.AddCylinder(new Cylinder(1, Vector3(), 1.0, 0.3, 0.3, 0.0, 0.0, 1, 1));
    FinishWithCurrent(model);
    // The direct field alone: the cylinder's own rays (the creeping waves
    // that reach the hidden observer) are switched off.
    {
        test::CapturedOutput output;
        model.UTD().SetFieldComponents(UTDFieldComponents::Words{});
    }
    NECSeg& source = model.Segment(1);
    const Vector3 hidden(1.0, 0.0, 0.0), seen(1.0, 0.0, 2.0);
    EXPECT_EQ(0.0, Norm(Total(model.Finder().EField(source, hidden, 0.0))));
    test::ExpectFieldNear(Total(source.ThinWireField(seen, 0.0)),
                          Total(model.Finder().EField(source, seen, 0.0)), 0.0, 0.0, "seen");
}

// Over a perfect ground (with the ground's plate in z = 0) a small plate at
// height 0.2 lies on the path from the source to the reflection point of
// an observer at the source's height: the ground's field is dropped, the
// direct field stays. Moved aside, the plate lets both through. An observer
// below the ground gets neither: the ground's plate blocks the direct path
// and offers no reflection point.
TEST(HybridPlateTest, PlateOnTheWayToTheGroundDropsTheGroundsField) {
    const Vector3 observer(2.0, 0.0, 1.0);
    struct Case {
        const char* name;
        double plateX;
        Vector3 observer;
        bool direct;
        bool ground;
    };
    const Case cases[] = {
        {"plate on the path", 0.7, observer, true, false},
        {"plate aside", 2.7, observer, true, true},
        {"observer below the ground", 2.7, Vector3(2.0, 0.0, -1.0), false, false},
    };
    for (const Case& c : cases) {
        HybridModel model;
        AddSource(model, 1.0);
        model.AddPlate(HorizontalPlate(1, c.plateX, c.plateX + 0.2, -0.1, 0.1, 0.2));
        model.UTD().SetGroundPlate(test::GroundPlate());
        model.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
        FinishWithCurrent(model);
        NECSeg& source = model.Segment(1);
        CVec expected{};
        if (c.direct) expected = test::Sum(expected, Total(source.ThinWireField(c.observer, 0.0)));
        if (c.ground) {
            expected =
                test::Sum(expected, Total(model.Grounds().FindEField(source, c.observer, 0.0)));
        }
        // The same fields summed in the same order: exact.
        test::ExpectFieldNear(expected, Total(model.Finder().EField(source, c.observer, 0.0)), 0.0,
                              0.0, c.name);
    }
}

// ---- transmission on every direct path ------------------------------------------------

// A lossless slab (relative permittivity 4, 0.1 thick) in z = 0 between the
// source at height 2 and the observer straight below it. At normal incidence
// its transmission from face to face is the Airy formula t = (1 - r^2)
// e^{-j d} / (1 - r^2 e^{-2j d}), r = (1 - n) / (1 + n), d = n k thickness;
// against the free-space wave, which crosses the same thickness, it is t
// e^{jk thickness}. That factor multiplies every field the direct path
// carries, near and far, electric and magnetic.
TEST(HybridPlateTest, EveryDirectPathPassesTheFieldThroughTheSlab) {
    HybridModel slab;
    AddSource(slab, 2.0);
    slab.AddPlate(HorizontalPlate(1, -20, 20, -20, 20, 0.0, {{0.1, 0.0, 4.0, 1.0}}, 1));
    FinishWithCurrent(slab);
    HybridModel free;
    AddSource(free, 2.0);
    FinishWithCurrent(free);

    const double n = 2.0, delta = n * test::kWaveNumberD * 0.1;
    const double r = (1.0 - n) / (1.0 + n);
    const Cd j(0.0, 1.0);
    const Cd airy = (1.0 - r * r) * std::exp(-j * delta) /
                    (1.0 - r * r * std::exp(-2.0 * j * delta)) *
                    std::exp(j * test::kWaveNumberD * 0.1);
    const Vector3 below(0.0, 0.0, -2.0);

    struct Operation {
        const char* name;
        std::function<CVec(HybridModel&)> field;
        // Far fields: only the transverse x and y components (the radiator's
        // own far field has a radial part).
        bool far;
        // The structure's far field with plates is formed at the observer
        // 10000 wavelengths away, where the kernel takes the segment's
        // point-dipole form: (kL)^2 / 24 = 6.6e-4. The others: roundings.
        double tolerance;
    };
    const Operation operations[] = {
        {"EField",
         [&](HybridModel& m) { return Total(m.Finder().EField(m.Segment(1), below, 0.0)); }, false,
         1e-13},
        {"StructureEField",
         [&](HybridModel& m) { return Total(m.Finder().StructureEField(below)); }, false, 1e-13},
        {"StructureHField",
         [&](HybridModel& m) { return Total(m.Finder().StructureHField(below)); }, false, 1e-13},
        {"FarField",
         [&](HybridModel& m) { return Total(m.Finder().FarField(m.Segment(1), kPiD, 0.0)); }, true,
         1e-13},
        {"StructureFarField",
         [&](HybridModel& m) { return Total(m.Finder().StructureFarField(kPiD, 0.0)); }, true,
         1e-3},
    };
    for (const Operation& op : operations) {
        CVec through = op.field(slab);
        CVec expected = test::Times(op.field(free), airy);
        if (op.far) through[2] = expected[2] = Cd();
        // The formula's phase and the engine's agree to roundings.
        test::ExpectFieldNear(expected, through, op.tolerance + 1e-12, 0.0, op.name);
    }
}

// ---- debug labels -------------------------------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The magnitudes of the four pairs "(%9.6e  % 8.3f)" after a label.
std::vector<double> LabelMagnitudes(const std::string& line, std::size_t labelLength) {
    std::vector<double> magnitudes;
    const char* at = line.c_str() + labelLength;
    double magnitude = 0.0, phase = 0.0;
    int used = 0;
    while (std::sscanf(at, " (%lf %lf)%n", &magnitude, &phase, &used) == 2) {
        magnitudes.push_back(magnitude);
        at += used;
    }
    return magnitudes;
}

// Restores the verbose flag of the DB card when the test ends.
struct VerboseRun {
    VerboseRun() { SetVerbose(1); }
    ~VerboseRun() { SetVerbose(0); }
};

// With the verbose flag each path writes its label and its field's constant
// part in magnitude and phase: the direct path "DF" with 0, 0, 0 and the
// reflection "RP" with the plate's number. The magnitudes are those of the
// path's field (to the printed seven digits). The magnetic field writes no
// direct-path line.
TEST(HybridPlateTest, VerboseFlagWritesTheRayLabels) {
    HybridModel model;
    AddSource(model, 0.5);
    model.AddPlate(HorizontalPlate(3, -5, 5, -5, 5, 0.0));
    FinishWithCurrent(model);
    NECSeg& source = model.Segment(1);
    const Vector3 point(0.7, 0.2, 0.9);
    ElecField* reflected = model.UTD().EField(source, point, 0.0);
    const ComplexVector rp = reflected->PartVector(1);
    reflected->Release();
    ElecField* direct = source.ThinWireField(point, 0.0);
    const ComplexVector df = direct->PartVector(1);
    direct->Release();

    test::CapturedOutput output;
    const VerboseRun verbose;
    model.Finder().EField(source, point, 0.0)->Release();
    const std::vector<std::string> lines = Lines(output.Text());
    ASSERT_EQ(2u, lines.size());
    const std::string rpLabel = "RP      (3, 0, 0)  ";
    const std::string dfLabel = "DF      (0, 0, 0)  ";
    ASSERT_EQ(rpLabel, lines[0].substr(0, rpLabel.size()));
    ASSERT_EQ(dfLabel, lines[1].substr(0, dfLabel.size()));
    const struct {
        std::vector<double> printed;
        ComplexVector field;
    } rows[] = {{LabelMagnitudes(lines[0], rpLabel.size()), rp},
                {LabelMagnitudes(lines[1], dfLabel.size()), df}};
    for (const auto& row : rows) {
        ASSERT_EQ(4u, row.printed.size());
        const double parts[] = {Abs(row.field.x), Abs(row.field.y), Abs(row.field.z)};
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(parts[k], row.printed[k], 1e-6 * parts[k]);
    }

    model.Finder().StructureHField(point)->Release();
    EXPECT_EQ(std::string::npos, output.Text().find("DF "));
}

// ---- threads -----------------------------------------------------------------------------

// Threads that evaluate the fields of their own radiators at once, each with
// its own pool and kernel as the parallel fill gives them, share the model's
// plates, slab and ground and write nothing of them: every thread gets, bit
// for bit, what one thread gets alone, however often the radiators were
// evaluated before.
TEST(HybridPlateTest, ThreadsEvaluatingTheirOwnRadiatorsAgreeWithOneThread) {
    HybridModel model;
    model.AddWire(1, 4, Vector3(-0.3, 0, 0.3), Vector3(0.1, 0.1, 0.5), 0.001);
    model.AddPlate(HorizontalPlate(1, -2, 2, -2, 2, 0.0));
    model.AddPlate(test::MakePlate(
        2, {Vector3(0.2, -2, 0.05), Vector3(0.2, 2, 0.05), Vector3(0.2, 2, 2), Vector3(0.2, -2, 2)},
        {{0.1, 0.0, 4.0, 1.0}}, 1));
    model.UTD().SetGroundPlate(test::GroundPlate());
    model.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
    FinishWithCurrent(model);
    const int segments = 4;
    // The segments' centres, read before any thread starts: the ground
    // mirrors a thread's radiator in place while it takes its image.
    std::vector<Vector3> centres;
    for (int o = 1; o <= segments; ++o) centres.push_back(model.Segment(o).Location());
    // The field of segment s at every segment's centre, 50 times over.
    const auto fieldsOf = [&](int s) {
        std::vector<CVec> fields;
        for (int pass = 0; pass < 50; ++pass) {
            for (const Vector3& centre : centres) {
                fields.push_back(Total(model.Finder().EField(model.Segment(s), centre, 0.001)));
            }
        }
        return fields;
    };
    std::vector<std::vector<CVec>> alone;
    for (int s = 1; s <= segments; ++s) alone.push_back(fieldsOf(s));
    std::vector<std::vector<CVec>> together(segments);
    std::vector<std::thread> threads;
    for (int s = 1; s <= segments; ++s) {
        threads.emplace_back([&, s] {
            FieldStoreCSC pool;
            const std::unique_ptr<Propagator> kernel =
                model.Segment(s).GetPropagator()->Clone(&pool);
            const ThreadFieldContext context(&pool, kernel.get());
            together[static_cast<std::size_t>(s - 1)] = fieldsOf(s);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t s = 0; s < alone.size(); ++s) {
        EXPECT_TRUE(together[s] == alone[s]) << "segment " << s + 1;
        // Every pass the same: nothing drifts.
        EXPECT_TRUE(
            std::equal(alone[s].begin(), alone[s].begin() + segments, alone[s].end() - segments))
            << "segment " << s + 1;
    }
}

// A thread keeps its ray objects from one request to the next (and makes
// them anew for other slope and corner switches): a request with every
// plate path on gives, bit for bit, on a thread that has served other
// points, other radiators and another model, what it gives as a fresh
// thread's first request.
TEST(HybridPlateTest, ARequestDoesNotDependOnTheThreadsEarlierRequests) {
    test::CapturedOutput output;
    const auto build = [](HybridModel& model, bool edgeTerms) {
        model.AddWire(1, 3, Vector3(-0.3, 0, 0.3), Vector3(0.3, 0.1, 0.5), 0.001);
        model.AddPlate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
        model.AddPlate(test::MakePlate(2, {Vector3(0.6, -1, 0.1), Vector3(0.6, 1, 0.1),
                                           Vector3(0.6, 1, 1.5), Vector3(0.6, -1, 1.5)}));
        UTDFieldComponents::Words words{};
        words.fill(1);
        words[20] = 3;  // reflections up to the third order
        if (!edgeTerms) words[2] = words[3] = 0;
        model.UseComponents(words);
        FinishWithCurrent(model);
    };
    HybridModel model;
    build(model, true);
    HybridModel other;
    build(other, false);
    const Vector3 point = model.Segment(3).Location();
    const auto request = [&] { return Total(model.UTD().EField(model.Segment(1), point, 0.001)); };
    CVec fresh;
    std::thread([&] { fresh = request(); }).join();
    for (int s = 1; s <= 3; ++s) {
        other.UTD().EField(other.Segment(s), Vector3(0.1, 0.5, 0.9), 0.0)->Release();
        model.UTD().EField(model.Segment(s), Vector3(-0.4, 0.3, 0.6), 0.0)->Release();
    }
    EXPECT_TRUE(request() == fresh);
}

// ---- the pool -------------------------------------------------------------------------------

// Every field of a model with a reflecting plate, a slab, a cylinder and a
// ground, twice over: the pool never grows and nothing is left on loan.
TEST(HybridPlateTest, RepeatedRequestsNeitherGrowThePoolNorLeak) {
    test::CapturedOutput output;
    testing::internal::CaptureStdout();
    {
        HybridModel model;
        model.AddWire(1, 5, Vector3(0, 0, 0.3), Vector3(0, 0, 0.8), 0.001);
        model.AddWire(2, 3, Vector3(0.4, 0, 0.5), Vector3(0.4, 0.2, 0.6), 0.001);
        model.AddPlate(HorizontalPlate(1, -2, 2, -2, 2, 0.1));
        model.AddPlate(test::MakePlate(
            2,
            {Vector3(0.2, -2, 0.2), Vector3(0.2, 2, 0.2), Vector3(0.2, 2, 2), Vector3(0.2, -2, 2)},
            {{0.1, 0.0, 4.0, 1.0}}, 1));
        model.AddCylinder(new Cylinder(1, Vector3(-1, 0, 0.5), 0.6, 0.1, 0.2, 0.0, 0.0, 1, 1));
        model.UTD().SetGroundPlate(test::GroundPlate());
        model.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
        model.Finish();
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 1; i <= 8; ++i) {
                for (int k = 1; k <= 8; ++k) {
                    NECSeg& observer = model.Segment(i);
                    model.Finder()
                        .EField(model.Segment(k), observer.Location(), observer.GetRadius())
                        ->Release();
                }
            }
            model.Finder().StructureEField(Vector3(0.6, 0.1, 0.7))->Release();
            model.Finder().StructureHField(Vector3(0.6, 0.1, 0.7))->Release();
            model.Finder().StructureFarField(0.5, 1.0)->Release();
            model.Finder().FarField(model.Segment(3), 2.0, 1.0)->Release();
        }
        EXPECT_EQ(model.Store().ElecFieldCount(), 12);
        EXPECT_EQ(model.Store().MagneticFieldCount(), 12);
        EXPECT_EQ(model.Store().FieldVectorCount(), 12);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(output.Text(), "");
}

}  // namespace
}  // namespace orvo
