#include <gtest/gtest.h>

#include "ExpectFatalError.h"
#include "IVector.h"
#include "Vector3.h"

namespace {

TEST(IVector, GrowsByHalfPlusOneFromOne) {
    const struct {
        std::size_t capacity;
        std::int64_t index;
        std::size_t grown;
    } cases[] = {
        {0, 0, 1},
        {1, 1, 2},
        {2, 2, 4},
        {4, 4, 7},
        {7, 7, 11},
        {11, 11, 17},
        {4, 3, 4},
        // Beyond even the grown capacity: the rule repeats until the index fits.
        {0, 3, 4},
    };
    for (const auto& c : cases) {
        IVector<int> vector(c.capacity);
        for (std::size_t i = 0; i < c.capacity; ++i) vector[i] = static_cast<int>(i) + 100;
        vector[c.index];
        EXPECT_EQ(vector.Capacity(), c.grown) << "capacity " << c.capacity << " index " << c.index;
        for (std::size_t i = 0; i < vector.Capacity(); ++i) {
            EXPECT_EQ(vector[i], i < c.capacity ? static_cast<int>(i) + 100 : 0);
        }
    }
}

TEST(IVector, NewPointsAreTheZeroVector) {
    IVector<Vector3> points(0);
    EXPECT_TRUE(points[0] == Vector3());
    EXPECT_EQ(points.Capacity(), 1u);
    points[1] = Vector3(1.0f, 2.0f, 3.0f);
    points[2] = Vector3(4.0f, 5.0f, 6.0f);
    EXPECT_TRUE(points[1] == Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(points[2] == Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(points[3] == Vector3());
}

TEST(IVector, NegativeIndexIsFatalWithItsContext) {
    IVector<int> vector(2);
    ExpectFatalError([&] { vector[-1]; }, "IVector", "Operator[] - index less than zero");
    EXPECT_EQ(vector.Capacity(), 2u);
}

}  // namespace
