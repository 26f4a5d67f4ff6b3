#include <gtest/gtest.h>

#include "ArrayFloat.h"
#include "HostConsoleCapture.h"

TEST(ArrayFloatContains, FindsExactValuesOnly) {
    ArrayFloat frequencies(2);
    frequencies[1] = 299.8f;
    frequencies[2] = 300.0f;
    EXPECT_TRUE(frequencies.Contains(299.8f));
    EXPECT_FALSE(frequencies.Contains(299.80001f));
    EXPECT_FALSE(ArrayFloat(0).Contains(1.0f));
}

// 0 marks unused elements: searching for it is reported, and the search goes
// on.
TEST(ArrayFloatContains, ZeroIsReportedAndSearched) {
    TakeHostOutput();
    ArrayFloat values(1);
    EXPECT_TRUE(values.Contains(0.0f));
    EXPECT_EQ(TakeHostOutput(), "ERROR ArrayFloat : Searching for an illegal element\n");
}
