/*
 * Checks the 32-bit integer array: growth, assignment between different sizes, and binary files.
 * Assignment can enlarge the target but does not shrink it, and a file carries no element count,
 * so the size of the array decides how much is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "ArrayInt.h"
#include "ExpectFatalError.h"

namespace {

// Starts at element 1; the array must already have room for the values, or access would grow it
// past their number.
void Fill(ArrayInt& array, const std::vector<std::int32_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) array[i + 1] = values[i];
}

// Reads the raw block, so looking at the contents cannot grow the array.
std::vector<std::int32_t> Contents(const ArrayInt& array) {
    return std::vector<std::int32_t>(array.Data(), array.Data() + array.Size());
}

TEST(ArrayInt, GrowsOnceAndReportsWithoutTheIndex) {
    ArrayInt array(4);
    array[5] = 7;
    EXPECT_EQ(array.Size(), 7u);
    EXPECT_EQ(Contents(array), std::vector<std::int32_t>({0, 0, 0, 0, 7, 0, 0}));
    // The expected text ends after "location " for both indices, unlike the float and complex
    // arrays, which add the number.
    ExpectFatalError([&] { array[20]; }, "ArrayInt", "Invalid array location ");
    ExpectFatalError([&] { array[0]; }, "ArrayInt", "Invalid array location ");
}

TEST(ArrayInt, AssignmentKeepsTheLargerSize) {
    const struct {
        std::vector<std::int32_t> target;
        std::vector<std::int32_t> source;
        std::vector<std::int32_t> expected;
    } cases[] = {
        // A smaller source: its elements to the front, the rest zeroed.
        {{9, 9, 9, 9, 9}, {1, 2, 3}, {1, 2, 3, 0, 0}},
        // A larger source: the target grows to it.
        {{9, 9, 9}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {{9, 9}, {1, 2}, {1, 2}},
        {{9, 9}, {}, {0, 0}},
    };
    for (const auto& c : cases) {
        ArrayInt target(c.target.size());
        Fill(target, c.target);
        ArrayInt source(c.source.size());
        Fill(source, c.source);
        target = source;
        EXPECT_EQ(Contents(target), c.expected);
        // The source keeps its own size and elements, whichever side is larger.
        EXPECT_EQ(Contents(source), c.source);
    }
    ArrayInt self(2);
    Fill(self, {4, 5});
    ArrayInt& alias = self;
    // Self-assignment: clearing or replacing the target's storage before copying would lose the 4
    // and the 5.
    self = alias;
    EXPECT_EQ(Contents(self), std::vector<std::int32_t>({4, 5}));
}

TEST(ArrayInt, BinaryFileHoldsFourBytesPerElementWithoutHeader) {
    ArrayInt written(3);
    Fill(written, {1, -2, 0x01020304});
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(written.BinaryWrite(stream));
    // Three elements of four bytes each.
    EXPECT_EQ(std::ftell(stream), 12);

    std::rewind(stream);
    std::int32_t raw[3];
    ASSERT_EQ(std::fread(raw, 4, 3, stream), 3u);
    EXPECT_EQ(raw[1], -2);
    EXPECT_EQ(raw[2], 0x01020304);

    std::rewind(stream);
    ArrayInt read(3);
    EXPECT_TRUE(read.BinaryRead(stream));
    EXPECT_EQ(Contents(read), Contents(written));
    // A file shorter than the array is reported, not taken as complete.
    ArrayInt tooLong(4);
    std::rewind(stream);
    // Four elements need 16 bytes and the file has 12, so the read returns false and raises no
    // fatal error.
    EXPECT_FALSE(tooLong.BinaryRead(stream));
    std::fclose(stream);
}

TEST(ArrayInt, ZeroClearsEveryElement) {
    ArrayInt array(3);
    Fill(array, {5, -6, 7});
    array.Zero();
    EXPECT_EQ(Contents(array), std::vector<std::int32_t>({0, 0, 0}));
}

}  // namespace
