// The field-component switches of the FC cards: the orders of multiple plate
// reflections that the reflection-order word asks for, and the cylinder-rim
// word that no card sets.

#include <gtest/gtest.h>

#include "UTDFieldComponents.h"

namespace orvo {
namespace {

TEST(UTDFieldComponentsTest, HigherReflectionOrders) {
    struct Case {
        int word;
        int first;
        int last;
    };
    // Orders above 2 only: order 2 is the double-reflection word's; an empty
    // range has first above last.
    const Case cases[] = {{0, 3, 2}, {1, 3, 3},  {2, 3, 2},  {3, 3, 3},  {4, 3, 4},
                          {7, 3, 7}, {-1, 3, 2}, {-2, 3, 2}, {-3, 3, 3}, {-5, 5, 5}};
    for (const Case& c : cases) {
        UTDFieldComponents components;
        UTDFieldComponents::Words words{};
        words[20] = c.word;
        components.Set(words);
        const UTDFieldComponents::ReflectionOrders orders = components.HigherReflectionOrders();
        EXPECT_EQ(c.first, orders.first) << c.word;
        EXPECT_EQ(c.last, orders.last) << c.word;
    }
    // The default asks for none.
    const UTDFieldComponents::ReflectionOrders none = UTDFieldComponents().HigherReflectionOrders();
    EXPECT_GT(none.first, none.last);
}

TEST(UTDFieldComponentsTest, TheCylinderRimWordStaysOff) {
    UTDFieldComponents components;
    EXPECT_FALSE(components.IsOn(20));
    UTDFieldComponents::Words words;
    words.fill(3);
    components.Set(words);
    EXPECT_FALSE(components.IsOn(20));
    EXPECT_TRUE(components.IsOn(19));
    EXPECT_EQ(3, components.Word(21));
}

}  // namespace
}  // namespace orvo
