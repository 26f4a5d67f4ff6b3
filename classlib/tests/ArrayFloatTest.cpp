/*
 * Checks the float array through its growth rule, its read-only access, removal and clearing.
 * Writable access above the size enlarges the array once, even for a mere read, and an index still
 * outside after that is fatal. The stored elements are therefore inspected through the raw data,
 * which leaves the size alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ArrayFloat.h"
#include "ExpectFatalError.h"

namespace {

// Sets elements 1.. to values.
void Fill(ArrayFloat& array, const std::vector<float>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) array[i + 1] = values[i];
}

// Copies the raw block, so element 1 of the array is at position 0 of the result.
std::vector<float> Contents(const ArrayFloat& array) {
    return std::vector<float>(array.Data(), array.Data() + array.Size());
}

TEST(ArrayFloat, StartsZeroAndIsOneBased) {
    ArrayFloat array(3);
    EXPECT_EQ(Contents(array), std::vector<float>({0.0f, 0.0f, 0.0f}));
    array[1] = 1.5f;
    array[3] = -2.0f;
    EXPECT_EQ(Contents(array), std::vector<float>({1.5f, 0.0f, -2.0f}));
}

TEST(ArrayFloat, AccessAboveTheSizeGrowsOnceByHalfPlusOne) {
    const struct {
        std::size_t size;
        std::size_t index;
        std::size_t grownSize;
    } cases[] = {
        {0, 1, 1}, {1, 2, 2}, {2, 3, 4}, {4, 5, 7}, {7, 8, 11}, {11, 17, 17}, {4, 4, 4}, {4, 1, 4},
    };
    // An index above the size gives size + size / 2 + 1 with integer division: 7 becomes 7 + 3 + 1
    // = 11. From 11 the new size is 17, so index 17 is the last that one growth can reach.
    for (const auto& c : cases) {
        ArrayFloat array(c.size);
        for (std::size_t i = 1; i <= c.size; ++i) array[i] = static_cast<float>(i);
        // This read is the access that triggers the growth, so it has to come before the size
        // check.
        EXPECT_EQ(array[c.index], c.index <= c.size ? static_cast<float>(c.index) : 0.0f);
        EXPECT_EQ(array.Size(), c.grownSize) << "size " << c.size << " index " << c.index;
        // The old elements are kept, the new ones are zero.
        for (std::size_t i = 1; i <= array.Size(); ++i) {
            EXPECT_EQ(array.Data()[i - 1], i <= c.size ? static_cast<float>(i) : 0.0f);
        }
    }
}

TEST(ArrayFloat, IndexStillOutsideAfterOneGrowthIsFatal) {
    ArrayFloat array(4);
    ExpectFatalError([&] { array[9]; }, "ArrayFloat", "Invalid array location 9");
    // The growth from 4 to 7 came before the error and stays in force after it.
    EXPECT_EQ(array.Size(), 7u);
    ExpectFatalError([&] { array[0]; }, "ArrayFloat", "Invalid array location 0");
    // A negative int from a caller is named as such.
    ExpectFatalError([&] { array[static_cast<std::size_t>(-1)]; }, "ArrayFloat",
                     "Invalid array location -1");
}

TEST(ArrayFloat, ReadOnlyAccessChecksWithoutGrowing) {
    ArrayFloat array(4);
    array[4] = 3.0f;
    const ArrayFloat& readOnly = array;
    EXPECT_EQ(readOnly[4], 3.0f);
    ExpectFatalError([&] { readOnly[5]; }, "ArrayFloat", "Invalid array location 5");
    EXPECT_EQ(array.Size(), 4u);
}

TEST(ArrayFloat, GrowToAGivenSizeKeepsTheElements) {
    ArrayFloat array(2);
    Fill(array, {1.0f, 2.0f});
    // Grow takes the size as given: 2 becomes 5, where access to element 3 would have made it 4.
    array.Grow(5);
    EXPECT_EQ(Contents(array), std::vector<float>({1.0f, 2.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(ArrayFloat, RemoveShiftsTheLaterElementsDown) {
    const struct {
        std::size_t position;
        std::vector<float> expected;
    } cases[] = {
        {1, {2.0f, 3.0f, 4.0f, 0.0f}},
        {2, {1.0f, 3.0f, 4.0f, 0.0f}},
        {4, {1.0f, 2.0f, 3.0f, 0.0f}},
        {5, {1.0f, 2.0f, 3.0f, 4.0f}},
    };
    // Removal keeps the size at 4 and fills the freed last place with zero. Position 5, one past
    // the end, changes nothing.
    for (const auto& c : cases) {
        ArrayFloat array(4);
        Fill(array, {1.0f, 2.0f, 3.0f, 4.0f});
        array.Remove(c.position);
        EXPECT_EQ(Contents(array), c.expected) << "Remove(" << c.position << ")";
    }
    ArrayFloat array(2);
    Fill(array, {1.0f, 2.0f});
    // Position 0 is fatal, and the elements must be untouched afterwards.
    ExpectFatalError([&] { array.Remove(0); }, "ArrayFloat", "Trying to remove elem outside array");
    EXPECT_EQ(Contents(array), std::vector<float>({1.0f, 2.0f}));
}

TEST(ArrayFloat, ZeroClearsEveryElement) {
    ArrayFloat array(3);
    Fill(array, {1.0f, -2.0f, 3.0f});
    array.Zero();
    EXPECT_EQ(Contents(array), std::vector<float>({0.0f, 0.0f, 0.0f}));
}

}  // namespace
