#include <gtest/gtest.h>

#include "ArrayDouble.h"
#include "ExpectFatalError.h"

namespace {

// Doubles are kept to the last bit; growth and the fatal index are those of
// every numeric array, reported under the class's own name.
TEST(ArrayDouble, KeepsDoublesGrowsAndNamesItselfInErrors) {
    ArrayDouble array(4);
    array[2] = 1.0 / 3.0;
    EXPECT_EQ(array[2], 1.0 / 3.0);
    EXPECT_EQ(array[5], 0.0);
    EXPECT_EQ(array.Size(), 7u);
    ExpectFatalError([&] { array[12]; }, "ArrayDouble", "Invalid array location 12");
}

}  // namespace
