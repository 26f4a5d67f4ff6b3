// Disks: frequency scaling, mirroring, moving and the empty surface test.

#include <gtest/gtest.h>

#include "Constants.h"
#include "Disk.h"
#include "ReportError.h"
#include "RotationMatrix.h"

namespace orvo {
namespace {

void ExpectPoint(const Vector3& expected, const Vector3& actual) {
    EXPECT_DOUBLE_EQ(expected.x, actual.x);
    EXPECT_DOUBLE_EQ(expected.y, actual.y);
    EXPECT_DOUBLE_EQ(expected.z, actual.z);
}

TEST(Disk, FrequencyScalesCentreAndLengthsNotDirection) {
    Disk disk(Vector3(1, -2, 3), Vector3(0, 0.6, 0.8), 0.5, 0.25, 4);
    disk.SetFrequency(2.0 * SPEED_OF_LIGHT);
    ExpectPoint(Vector3(2, -4, 6), disk.Centre());
    ExpectPoint(Vector3(0, 0.6, 0.8), disk.Direction());
    EXPECT_DOUBLE_EQ(1.0, disk.Length1());
    EXPECT_DOUBLE_EQ(0.5, disk.Length2());
    EXPECT_DOUBLE_EQ(1.0, disk.Wavelength());
    EXPECT_DOUBLE_EQ(2.0 * PI, disk.K());
    disk.SetFrequency(SPEED_OF_LIGHT / 2.0);
    ExpectPoint(Vector3(0.5, -1, 1.5), disk.Centre());
    EXPECT_DOUBLE_EQ(0.25, disk.Length1());
}

TEST(Disk, ReflectAlongAxis) {
    struct Case {
        Vector3 axis;
        Vector3 centre;
    };
    const Case cases[] = {
        {Vector3(1, 0, 0), Vector3(-1, 2, 3)},
        {Vector3(0, 1, 0), Vector3(1, -2, 3)},
        {Vector3(0, 0, 1), Vector3(1, 2, -3)},
        {Vector3(0.9999995, 0, 0), Vector3(-1, 2, 3)},
    };
    for (const Case& c : cases) {
        Disk disk(Vector3(1, 2, 3), Vector3(0, 0, 1), 1.0, 1.0, 2);
        Disk copy(disk);
        copy.ReflectAlongAxis(c.axis, 10);
        ExpectPoint(c.centre, copy.Centre());
        ExpectPoint(Vector3(0, 0, 1), copy.Direction());
        EXPECT_EQ(12, copy.Number());
        ExpectPoint(Vector3(1, 2, 3), disk.Centre());
    }
}

TEST(Disk, IllegalAxisIsFatalAndChangesNothing) {
    Disk disk(Vector3(1, 2, 3), Vector3(0, 0, 1), 1.0, 1.0, 2);
    try {
        disk.ReflectAlongAxis(Vector3(1, 1, 0), 10);
        ADD_FAILURE() << "an illegal axis was accepted";
    } catch (const FatalError& error) {
        EXPECT_EQ("Disk", error.Context());
        EXPECT_EQ("Illegal axis in ReflectAlongAxis", error.Message());
    }
    ExpectPoint(Vector3(1, 2, 3), disk.Centre());
    EXPECT_EQ(2, disk.Number());
}

TEST(Disk, MoveTranslatesRenumberAddsAndNothingLiesOnIt) {
    Disk disk(Vector3(1, 2, 3), Vector3(0, 0, 1), 1.0, 1.0, 2);
    disk.Move(RotationMatrix(), Vector3(0.5, 0, -1));
    ExpectPoint(Vector3(1.5, 2, 2), disk.Centre());
    disk.Renumber(3);
    EXPECT_EQ(5, disk.Number());
    EXPECT_EQ(0, disk.IsOnSurface(disk.Centre(), 1.0));
}

}  // namespace
}  // namespace orvo
