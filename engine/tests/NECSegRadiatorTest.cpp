// The wire segment as a radiator: frequency scaling, the kernel with its
// current, the spherical-wave description of its fields (finite at its own
// centre), and mirroring in a surface.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "CSCPropagatorTW.h"
#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "FieldTestSupport.h"
#include "Load.h"
#include "NECSeg.h"
#include "StructureFixtures.h"
#include "Surface.h"

namespace orvo {
namespace {

using test::ExpectNear;
using test::FatalMessage;

// A segment from (0, 0, 0) to (0, 0.3, 0.4) metres of radius 0.002, in
// wavelengths at 299.7925 MHz, with the thin-wire kernel.
class RadiatorTest : public testing::Test {
protected:
    RadiatorTest() : segment(&store, Vector3(0, 0, 0), Vector3(0, 0.3, 0.4), 0.002, 1) {
        InitConstants();
        segment.SetNumber(1);
        segment.ToWavelengths();
        segment.SetPropagator(&kernel);
    }

    FieldStoreCSC store;
    CSCPropagatorTW kernel{&store};
    NECSeg segment;
};

TEST_F(RadiatorTest, FrequencyRescalesCentreLengthAndRadius) {
    struct Step {
        double frequency;
        double scale;  // wavelengths per metre
    };
    const Step steps[] = {{599.585, 2.0}, {149.89625, 0.5}, {299.7925, 1.0}};
    for (const Step& step : steps) {
        segment.SetFrequency(step.frequency);
        EXPECT_DOUBLE_EQ(segment.GetFrequency(), step.frequency);
        // Rescaled by the ratio of frequencies: a rounding or two.
        ExpectNear(Vector3(0.0, 0.15, 0.2) * step.scale, segment.Location(), 4e-15);
        EXPECT_NEAR(segment.Length(), 0.5 * step.scale, 4e-15);
        EXPECT_NEAR(segment.GetRadius(), 0.002 * step.scale, 1e-18);
        // The ends stay in metres.
        ExpectNear(Vector3(0.0, 0.3, 0.4), segment.GetEnd2(), 0.0);
    }
}

TEST_F(RadiatorTest, AKernelBringsAFreshCurrentOfUnitParts) {
    auto& current = static_cast<CurrentCSC&>(*segment.GetCurrent());
    current = CurrentCSC(Complex(2, 1), Complex(0, 3), Complex(4, 0));
    segment.SetPropagator(&kernel);
    EXPECT_EQ(segment.GetPropagator(), &kernel);
    const auto& fresh = static_cast<const CurrentCSC&>(*segment.GetCurrent());
    for (const Complex& part : {fresh.A(), fresh.B(), fresh.C()}) {
        EXPECT_EQ(part.re, 1.0);
        EXPECT_EQ(part.im, 0.0);
    }
}

TEST_F(RadiatorTest, OnlySegmentsWithoutACurrentAreCopied) {
    EXPECT_EQ(FatalMessage([&] { NECSeg copy(segment); }),
              "NECSeg : Copy constructor called for copy with current");
    NECSeg bare(&store, Vector3(0, 0, 0), Vector3(1, 0, 0), 0.01, 2);
    NECSeg copy(bare);
    EXPECT_EQ(copy.GetCurrent(), nullptr);
    EXPECT_EQ(copy.GetPropagator(), nullptr);
}

// Every field is marked as a spherical wave from the centre: kind 2, both
// radii of curvature the distance, two unit axes across the direction of
// propagation. At the centre itself (the self term of the matrix fill) there
// is no direction: the description stays finite instead of dividing by 0.
TEST_F(RadiatorTest, FieldsAreDescribedAsSphericalWavesFromTheCentre) {
    struct Case {
        const char* name;
        Vector3 point;
        double radius;
    };
    const Vector3 centre = segment.Location();
    const Case cases[] = {
        {"off the wire", {0.3, 0.1, -0.2}, 0.0},
        {"straight above the centre", centre + Vector3(0.0, 0.0, 0.3), 0.0},
        {"along y from the centre", centre + Vector3(0.0, 0.25, 0.0), 0.0},
        {"the centre itself", centre, 0.002},
    };
    for (const Case& c : cases) {
        ElecField* field = segment.ThinWireField(c.point, c.radius);
        const double distance = (centre - c.point).Length();
        EXPECT_EQ(field->GetSourceKind(), 2) << c.name;
        EXPECT_DOUBLE_EQ(field->GetRadius1(), distance) << c.name;
        EXPECT_DOUBLE_EQ(field->GetRadius2(), distance) << c.name;
        ExpectNear(c.point, field->GetPoint(), 0.0);
        const Vector3 w = field->GetSourceAxis();
        const Vector3 v = field->GetSourcePoint();
        for (double value : {w.x, w.y, w.z, v.x, v.y, v.z})
            EXPECT_TRUE(std::isfinite(value)) << c.name;
        if (distance > 0.0) {
            const Vector3 u = (centre - c.point) / distance;
            // An orthonormal frame to a few roundings.
            EXPECT_NEAR(w.Length(), 1.0, 4e-15) << c.name;
            EXPECT_NEAR(v.Length(), 1.0, 4e-15) << c.name;
            EXPECT_NEAR(w.Dot(v), 0.0, 4e-15) << c.name;
            EXPECT_NEAR(u.Dot(v), 0.0, 4e-15) << c.name;
            EXPECT_NEAR(u.Dot(w), 0.0, 4e-15) << c.name;
        }
        const ComplexVector total = field->TotalVector();
        for (const Complex& component : {total.x, total.y, total.z}) {
            EXPECT_TRUE(std::isfinite(component.re) && std::isfinite(component.im)) << c.name;
        }
        field->Release();
    }
}

// The plane z = height.
class HorizontalPlane : public Surface {
public:
    explicit HorizontalPlane(double height) : height_(height) {}
    void Transform(const RotationMatrix&, const Vector3&) override {}
    Vector3 MirrorPoint(const Vector3& p) const override {
        return Vector3(p.x, p.y, 2.0 * height_ - p.z);
    }
    Vector3 MirrorDirection(const Vector3& d) const override { return Vector3(d.x, d.y, -d.z); }

private:
    double height_;
};

// Mirrored in a plane, the segment radiates as its image would: its field at
// a point equals the field of a segment built at the mirrored place. A second
// call restores it.
TEST_F(RadiatorTest, ReflectedSegmentRadiatesAsItsImage) {
    const HorizontalPlane plane(-0.1);
    NECSeg image(&store, Vector3(0, 0, -0.2), Vector3(0, 0.3, -0.6), 0.002, 2);
    image.SetNumber(2);
    image.ToWavelengths();
    image.SetPropagator(&kernel);

    const Vector3 point(0.2, 0.1, -0.3);
    segment.ReflectIn(plane);
    ExpectNear(image.Location(), segment.Location(), 4e-15);
    ExpectNear(image.UnitVector(), segment.UnitVector(), 4e-15);
    ElecField* mirrored = segment.ThinWireField(point, 0.0);
    ElecField* expected = image.ThinWireField(point, 0.0);
    for (int part = 1; part <= 3; ++part) {
        const ComplexVector& a = mirrored->PartVector(part);
        const ComplexVector& b = expected->PartVector(part);
        for (const auto& [x, y] :
             {std::make_pair(a.x, b.x), std::make_pair(a.y, b.y), std::make_pair(a.z, b.z)}) {
            // The geometry differs by roundings: so do the fields.
            EXPECT_NEAR(x.re, y.re, 1e-13 * (1.0 + Abs(y))) << "part " << part;
            EXPECT_NEAR(x.im, y.im, 1e-13 * (1.0 + Abs(y))) << "part " << part;
        }
    }
    mirrored->Release();
    expected->Release();

    segment.ReflectIn(plane);
    ExpectNear(Vector3(0.0, 0.15, 0.2), segment.Location(), 4e-15);
    ExpectNear(Vector3(0.0, 0.6, 0.8), segment.UnitVector(), 4e-15);
}

// The plane through point with the unit normal, tilted against every axis:
// its mirror images round.
class TiltedPlane : public Surface {
public:
    TiltedPlane(const Vector3& point, const Vector3& normal)
        : point_(point), normal_(normal.Normalized()) {}
    void Transform(const RotationMatrix&, const Vector3&) override {}
    Vector3 MirrorPoint(const Vector3& p) const override {
        return p + normal_ * (2.0 * (point_ - p).Dot(normal_));
    }
    Vector3 MirrorDirection(const Vector3& d) const override {
        return d - normal_ * (2.0 * d.Dot(normal_));
    }

private:
    Vector3 point_;
    Vector3 normal_;
};

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A thread of the fill evaluates a source through a radiator copy with its
// own kernel: the copy radiates the segment's field bit for bit, lent from
// the kernel's pool, takes no reference to the segment's shared loads (its
// threads would race on the count), and mirroring it leaves the segment
// where it is; RestorePlacement puts it back exactly, where two mirrorings
// in a tilted plane restore only to rounding.
TEST_F(RadiatorTest, ARadiatorCopyRadiatesAsTheSegmentAndMirrorsAlone) {
    auto* load = new SeriesLoad(1, 1, 1, 50.0, 0.0, 1e-7);
    segment.AddLoad(load);
    test::TestFieldStore pool;
    const std::unique_ptr<Propagator> threadKernel = kernel.Clone(&pool);
    const Vector3 centre = segment.Location();
    const Vector3 direction = segment.UnitVector();
    {
        NECSeg copy(segment, threadKernel.get());
        EXPECT_EQ(copy.GetPropagator(), threadKernel.get());
        EXPECT_EQ(copy.GetNumber(), segment.GetNumber());
        EXPECT_FALSE(copy.HasLoads());
        EXPECT_EQ(load->ReferenceCount(), 1);
        for (const Vector3& point : {centre, Vector3(0.3, 0.1, -0.2), Vector3(0.0, 2.0, 1.5)}) {
            ElecField* own = segment.ThinWireField(point, 0.002);
            ElecField* copied = copy.ThinWireField(point, 0.002);
            EXPECT_EQ(pool.OnLoan(), 1);
            for (int part = 1; part <= 3; ++part) {
                const ComplexVector& a = own->PartVector(part);
                const ComplexVector& b = copied->PartVector(part);
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "part " << part;
            }
            own->Release();
            copied->Release();
        }
        const TiltedPlane plane(Vector3(0.1, -0.2, 0.05), Vector3(0.3, -0.7, 0.6));
        copy.ReflectIn(plane);
        EXPECT_TRUE(SameBits(segment.Location(), centre));
        EXPECT_TRUE(SameBits(segment.UnitVector(), direction));
        copy.ReflectIn(plane);
        // Restored by the second mirroring to a few roundings.
        ExpectNear(centre, copy.Location(), 4e-16);
        copy.RestorePlacement(segment);
        EXPECT_TRUE(SameBits(copy.Location(), centre));
        EXPECT_TRUE(SameBits(copy.UnitVector(), direction));
    }
    // The copy let go of nothing it did not hold.
    EXPECT_EQ(load->ReferenceCount(), 1);
}

}  // namespace
}  // namespace orvo
