#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "MagnitudeHeapSort.h"

namespace {

TEST(MagnitudeHeapSort, SmallExample) {
    ArrayComplex values(3);
    ArrayInt companion(3);
    const double reals[] = {3.0, -5.0, 1.0};
    for (std::size_t i = 1; i <= 3; ++i) {
        values[i] = Complex(reals[i - 1], 0.0);
        companion[i] = static_cast<std::int32_t>(i);
    }
    MagnitudeHeapSort(values, companion, 3);
    EXPECT_EQ(values[1], Complex(1.0, 0.0));
    EXPECT_EQ(values[2], Complex(3.0, 0.0));
    EXPECT_EQ(values[3], Complex(-5.0, 0.0));
    EXPECT_EQ(companion[1], 3);
    EXPECT_EQ(companion[2], 1);
    EXPECT_EQ(companion[3], 2);
}

TEST(MagnitudeHeapSort, SortsAPrefixAndCarriesTheCompanion) {
    constexpr std::size_t kCount = 200;
    ArrayComplex original(kCount + 5);
    std::srand(7);
    for (std::size_t i = 1; i <= kCount + 5; ++i) {
        original[i] = Complex(static_cast<double>(std::rand() % 1000) - 500.0,
                              static_cast<double>(std::rand() % 1000) - 500.0);
    }
    ArrayComplex values(original);
    ArrayInt companion(kCount + 5);
    for (std::size_t i = 1; i <= kCount + 5; ++i) companion[i] = static_cast<std::int32_t>(i);
    MagnitudeHeapSort(values, companion, kCount);
    for (std::size_t i = 1; i <= kCount; ++i) {
        if (i > 1) {
            EXPECT_LE(Abs(values[i - 1]), Abs(values[i])) << i;
        }
        EXPECT_EQ(values[i], original[static_cast<std::size_t>(companion[i])]) << i;
    }
    // Elements past n are untouched.
    for (std::size_t i = kCount + 1; i <= kCount + 5; ++i) {
        EXPECT_EQ(values[i], original[i]);
        EXPECT_EQ(companion[i], static_cast<std::int32_t>(i));
    }
    // Every index appears once.
    std::vector<int> seen(kCount + 1, 0);
    for (std::size_t i = 1; i <= kCount; ++i) ++seen[static_cast<std::size_t>(companion[i])];
    for (std::size_t i = 1; i <= kCount; ++i) EXPECT_EQ(seen[i], 1);
}

TEST(MagnitudeHeapSort, EmptyAndSingle) {
    ArrayComplex values(1);
    ArrayInt companion(1);
    values[1] = Complex(2.0, 2.0);
    companion[1] = 9;
    MagnitudeHeapSort(values, companion, 0);
    MagnitudeHeapSort(values, companion, 1);
    EXPECT_EQ(values[1], Complex(2.0, 2.0));
    EXPECT_EQ(companion[1], 9);
}

}  // namespace
