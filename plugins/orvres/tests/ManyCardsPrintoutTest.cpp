// orvres on the engine's print-out of a deck of more than a hundred control
// cards (data/many_cards.nec): the requests are echoed as "NO.104" and
// later, the number joined to its word.
#include <gtest/gtest.h>

#include "HostSession.h"

namespace orvres {
namespace test {
namespace {

using mexhost::CallResult;
using mexhost::FieldOf;
using mexhost::Number;
using mexhost::RealValues;
using mexhost::Text;

using ManyCardsPrintout = HostSession;

TEST_F(ManyCardsPrintout, RequestsOfCardsNumberedAboveNinetyNine) {
    const PrintoutText text(PrintoutPath("many_cards.out"));
    ASSERT_EQ(text.Count("***** DATA CARD NO.104   RP"), 1)
        << "the deck no longer numbers its RP card 104";
    const CallResult summary = Extract("many_cards.out");
    const mxArray* model = FieldOf(summary.Answer(), "model");
    // NE 0 1 1 3 0.2 0 -0.2 0 0 0.2 and NH 0 1 1 2 0.2 0 0 0 0 0.1.
    const std::vector<double> neare = RealValues(FieldOf(model, "neare"));
    const std::vector<double> nearh = RealValues(FieldOf(model, "nearh"));
    const double expectedE[11] = {1, 0, 0.2, 0, 1, 0, 0, 1, -0.2, 0.2, 3};
    const double expectedH[11] = {1, 0, 0.2, 0, 1, 0, 0, 1, 0, 0.1, 2};
    ASSERT_EQ(neare.size(), 11u);
    ASSERT_EQ(nearh.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(static_cast<float>(neare[i]), static_cast<float>(expectedE[i])) << i;
        EXPECT_EQ(static_cast<float>(nearh[i]), static_cast<float>(expectedH[i])) << i;
    }
    const CallResult fields = Call(Text("nearEField"), Number(1));
    ASSERT_FALSE(fields.Failed()) << fields.error;
    const std::vector<Words> rows = text.Table("- - - NEAR ELECTRIC FIELDS - - -", 0, 9);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<double> z = RealValues(FieldOf(fields.Answer(), "z"));
    ASSERT_EQ(z.size(), 3u);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(static_cast<float>(z[c]), Printed(rows[c][2]));
    const CallResult pattern = Call(Text("rpGains"), Number(1));
    ASSERT_FALSE(pattern.Failed()) << pattern.error;
    EXPECT_EQ(RealValues(FieldOf(pattern.Answer(), "theta")), (std::vector<double>{30, 60, 90}));
    EXPECT_EQ(RealValues(FieldOf(pattern.Answer(), "phi")), (std::vector<double>{0, 90}));
    const Words frequency = text.LineAfter("- - - - - - FREQUENCY - - - - - -", 0, "FREQUENCY=");
    EXPECT_EQ(static_cast<float>(RealValues(FieldOf(model, "frequency"))[0]),
              Printed(frequency[1]));
}

}  // namespace
}  // namespace test
}  // namespace orvres
