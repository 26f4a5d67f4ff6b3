// Pattern and near-field requests: their rows for the settings editor, their
// cards and their structure-file records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeckText.h"
#include "NearField.h"
#include "ORVOFile.h"
#include "RadiationPattern.h"
#include "ScriptedHost.h"

namespace {

using geomod::NearField;
using geomod::ORVOFile;
using geomod::RadiationPattern;
using geomod::test::CardsOf;
using geomod::test::RecordInput;
using geomod::test::RecordOf;
using geomod::test::ScriptedHost;

// The scripted host is one shared instance, so it is reset before each test; otherwise dialogs
// recorded by an earlier test would upset the checks on their number.
class FieldRequestTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }
};

TEST_F(FieldRequestTest, PatternRowAndCard) {
    // Seven integers, then six reals; the row for the editor is the same 13 values in the same
    // order.
    const RadiationPattern pattern({0, 19, 37, 1, 0, 0, 0}, {0, 0, 5, 10, 0, 0});
    EXPECT_EQ(pattern.GetMatlabValues().RealPart(),
              (std::vector<double>{0, 19, 37, 1, 0, 0, 0, 0, 0, 5, 10, 0, 0}));
    // The last four integers are packed as decimal digits into one field of the card: 1, 0, 0, 0
    // become 1000.
    EXPECT_EQ(CardsOf([&](ORVOFile& d) { pattern.WriteCard(d); }),
              "RP  0   19   37 1000  0.000000  0.000000  5.000000  10.00000  0.000000  0.000000\n");
    // The digits 0, 2, 0, 1 make 0201, which is printed as a number and so appears as 201 after
    // padding.
    const RadiationPattern digits({1, 2, 3, 0, 2, 0, 1}, {90, 0, 0, 0, 100, 0});
    EXPECT_EQ(CardsOf([&](ORVOFile& d) { digits.WriteCard(d); }).substr(0, 20),
              "RP  1    2    3  201");
}

TEST_F(FieldRequestTest, NearFieldRowCodeAndCard) {
    // The code is 1 + 2 x magnetic + spherical for flags of 0 and 1, so a magnetic request that is
    // not spherical gives 3. On the card the magnetic flag picks NE or NH and the spherical flag
    // becomes the first integer.
    const struct {
        int magnetic;
        int spherical;
        double code;
        const char* card;
    } cases[] = {{0, 0, 1, "NE  0"}, {0, 1, 2, "NE  1"}, {1, 0, 3, "NH  0"}, {1, 1, 4, "NH  1"}};
    for (const auto& c : cases) {
        const NearField request(c.magnetic, c.spherical, {2, 3, 4}, {1, 2, 3, 0.5f, 0.25f, 1e-3f});
        const std::vector<double> row = request.GetMatlabValues().RealPart();
        // The last value is written 1e-3f because the request holds floats: widened to double, it
        // is not equal to 1e-3.
        EXPECT_EQ(row, (std::vector<double>{c.code, 2, 3, 4, 1, 2, 3, 0.5, 0.25, 1e-3f}));
        EXPECT_EQ(
            CardsOf([&](ORVOFile& d) { request.WriteCard(d); }),
            std::string(c.card) +
                "    2    3    4  1.000000  2.000000  3.000000  0.500000  0.250000  0.001000\n");
    }
    EXPECT_TRUE(ScriptedHost::Instance().Dialogs().empty());
}

TEST_F(FieldRequestTest, NearFieldWithoutCodeWarns) {
    // A magnetic flag of 2 fits none of the four codes. The row is still returned, with 0 in place
    // of the code, and one dialog reports the problem.
    const NearField request(2, 0, {1, 1, 1}, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(request.GetMatlabValues().RealPart()[0], 0.0);
    ASSERT_EQ(ScriptedHost::Instance().Dialogs().size(), 1u);
    EXPECT_EQ(ScriptedHost::Instance().Dialogs()[0].title, "NearField");
    EXPECT_EQ(ScriptedHost::Instance().Dialogs()[0].message, "Problem with GetMatlabvalues");
    // Any magnetic flag but 0 asks for the magnetic field.
    EXPECT_EQ(CardsOf([&](ORVOFile& d) { request.WriteCard(d); }).substr(0, 5), "NH  0");
}

TEST_F(FieldRequestTest, RecordsReadBackEqual) {
    // Very small, very large and many-digit values are used because the rows are compared exactly:
    // a record printed with too few digits would not give the same floats back.
    const RadiationPattern pattern({4, 91, 361, 1, 2, 1, 1},
                                   {1e-12f, -3.25e17f, 123456.789f, 0.5f, 1e4f, -2.5f});
    const std::string patternRecord = RecordOf([&](std::FILE* f) { pattern.Write(f); });
    // The first 21 characters are the line holding 1 and the line with the seven integers; the
    // reals come after them.
    EXPECT_EQ(patternRecord.substr(0, 21), "1 \n4 91 361 1 2 1 1 \n");
    RecordInput patternInput(patternRecord);
    const RadiationPattern patternRead(patternInput.File());
    EXPECT_EQ(patternRead.IsComplete(), 1);
    EXPECT_EQ(patternRead.GetMatlabValues().RealPart(), pattern.GetMatlabValues().RealPart());

    const NearField near(1, 1, {5, 6, 7}, {1e-12f, -3.25e17f, 123456.789f, 0, 7e-5f, 90});
    const std::string nearRecord = RecordOf([&](std::FILE* f) { near.Write(f); });
    EXPECT_EQ(nearRecord.substr(0, 14), "1 \n1 1 5 6 7 \n");
    RecordInput nearInput(nearRecord);
    const NearField nearRead(nearInput.File());
    EXPECT_EQ(nearRead.IsComplete(), 1);
    EXPECT_EQ(nearRead.GetMatlabValues().RealPart(), near.GetMatlabValues().RealPart());
}

TEST_F(FieldRequestTest, RecordsThatEndEarlyChangeNothing) {
    // The records are empty, two integers short, one real short, and with a letter where the sixth
    // integer should be. Read must return 0 and leave the old values whole, so nothing may be
    // stored before the full record has been read.
    for (const char* record : {"", "1 \n0 19 37 1 0\n", "1 \n0 19 37 1 0 0 0 \n0 0 5 10 0\n",
                               "1 \n0 19 37 1 x 0 0 \n"}) {
        RecordInput input(record);
        RadiationPattern pattern({0, 1, 1, 1, 0, 0, 0}, {1, 2, 3, 4, 5, 6});
        EXPECT_EQ(pattern.Read(input.File()), 0) << record;
        EXPECT_EQ(pattern.GetMatlabValues().RealPart(),
                  (std::vector<double>{0, 1, 1, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6}));
    }
    // The first record lacks the fifth integer and the second the sixth real. The expected row
    // starts with code 1, from the flags 0 and 0 set before the read.
    for (const char* record : {"1 \n0 1 2 2\n", "1 \n0 1 2 2 2 \n0 0 0 1 1\n"}) {
        RecordInput input(record);
        NearField near(0, 0, {1, 1, 1}, {1, 2, 3, 4, 5, 6});
        EXPECT_EQ(near.Read(input.File()), 0) << record;
        EXPECT_EQ(near.GetMatlabValues().RealPart(),
                  (std::vector<double>{1, 1, 1, 1, 1, 2, 3, 4, 5, 6}));
    }
}

}  // namespace
