#include <gtest/gtest.h>

#include "DataCard.h"

namespace orvres {
namespace {

// The engine's echo "***** DATA CARD NO.%3i   %2s %3i %5i %5i %5i  %11.5E ...":
// from card 100 on the number joins the word NO.
TEST(DataCard, DecodesTheEchoWhateverTheNumbersWidth) {
    struct Case {
        const char* line;
        int number;
    };
    const Case cases[] = {
        {"***** DATA CARD NO.  7   RP   0     5     4  1501  1.00000E+01 2.00000E+01 4.00000E+01 "
         "9.00000E+01 0.00000E+00 -1.50000E+00   ",
         7},
        {"***** DATA CARD NO.104   RP   0     5     4  1501  1.00000E+01 2.00000E+01 4.00000E+01 "
         "9.00000E+01 0.00000E+00 -1.50000E+00   ",
         104},
        {"***** DATA CARD NO.12345   RP   0     5     4  1501  1.00000E+01 2.00000E+01 4.00000E+01 "
         "9.00000E+01 0.00000E+00 -1.50000E+00   ",
         12345},
    };
    for (const Case& c : cases) {
        const DataCard card = DataCard::Decode(c.line);
        EXPECT_EQ(card.number, c.number);
        EXPECT_TRUE(card.name == "RP");
        EXPECT_EQ(card.numberCount, 10);
        EXPECT_EQ(card.integers[1], 5);
        EXPECT_EQ(card.integers[3], 1501);
        EXPECT_EQ(card.reals[0], 10.0f);
        EXPECT_EQ(card.reals[5], -1.5f);
    }
}

TEST(DataCard, LineThatIsNoCardDecodesNothing) {
    EXPECT_EQ(DataCard::Decode("").numberCount, 0);
    EXPECT_EQ(DataCard::Decode("***** DATA CARD NO.  1   FR   x").numberCount, 0);
}

}  // namespace
}  // namespace orvres
