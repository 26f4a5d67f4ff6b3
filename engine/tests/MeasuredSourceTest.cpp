// The measured source and its pattern: the lookup of a table (its start,
// its border, its cuts over phi, its turned frame), the field it radiates,
// the faults of its file and values, and a source read back from the
// print-out of a dipole run, which must give that dipole's pattern again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArrayComplex.h"
#include "Constants.h"
#include "FieldTestSupport.h"
#include "MeasuredSource.h"
#include "PrintoutSupport.h"
#include "RPData.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::FatalText;
using test::kPiD;
using test::ScratchDirectory;

constexpr double kDeg = kPiD / 180.0;

class MeasuredSourceTest : public testing::Test {
protected:
    MeasuredSourceTest() { InitConstants(); }

    // The table text written into the scratch directory; its path.
    String Table(const std::string& text) {
        return String(directory_.Write("table.txt", text).c_str());
    }
    // The theta gain the pattern gives for (theta, phi), degrees.
    static double ThetaGain(const RPData& pattern, double theta, double phi) {
        double thetaGain = 0.0;
        double phiGain = 0.0;
        pattern.GainAt(theta * kDeg, phi * kDeg, thetaGain, phiGain);
        return thetaGain;
    }

    ScratchDirectory directory_;
    test::TestFieldStore store_;
};

// Rows from theta 10 by 10 degrees, gain = the row's theta / 10 dB: the
// nearest row wins (a half step rounds up), the table's start is honoured,
// and a direction beyond either end takes the row at that end.
TEST_F(MeasuredSourceTest, LookupTakesTheNearestRowWithinTheTable) {
    const RPData pattern(Table("10 0 1 0\n20 0 2 0\n30 0 3 0\n40 0 4 0\n50 0 5 0\n"), 2, 1, 0.5, 0,
                         0, 0);
    ASSERT_TRUE(pattern.IsValid());
    const double cases[][2] = {{14, 1.5}, {16, 2.5}, {0, 1.5}, {170, 5.5}, {44, 4.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ThetaGain(pattern, c[0], 0.0), c[1]) << c[0];
}

// Two cuts, at phi 0 and 90: a direction takes the nearest cut, phi 350 the
// one at 0 (a full turn away).
TEST_F(MeasuredSourceTest, LookupTakesTheNearestCutOverPhi) {
    const RPData pattern(Table("0 0 1 0\n10 0 1 0\n20 0 1 0\n0 90 7 0\n10 90 7 0\n20 90 7 0\n"), 2,
                         1, 0.0, 0, 0, 0);
    ASSERT_TRUE(pattern.IsValid());
    EXPECT_DOUBLE_EQ(ThetaGain(pattern, 10.0, 80.0), 7.0);
    EXPECT_DOUBLE_EQ(ThetaGain(pattern, 10.0, 30.0), 1.0);
    EXPECT_DOUBLE_EQ(ThetaGain(pattern, 10.0, 350.0), 1.0);
    // A single row answers every direction.
    const RPData single(Table("45 0 3 -2\n"), 2, 1, 1.0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(ThetaGain(single, 170.0, 200.0), 4.0);
}

// The pattern turns with the source: the direction of the source's turned z
// axis reads the row of theta 0 (rotation 30 degrees about y).
TEST_F(MeasuredSourceTest, LookupIsInTheSourcesTurnedFrame) {
    const RPData pattern(Table("0 0 0 0\n30 0 3 0\n60 0 6 0\n90 0 9 0\n"), 2, 1, 0.0, 0, 30, 0);
    const Vector3 z = pattern.ZAxis();
    const double theta = std::acos(z.z) / kDeg;
    const double phi = std::atan2(z.y, z.x) / kDeg;
    EXPECT_NEAR(theta, 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(ThetaGain(pattern, theta, phi), 0.0);
    EXPECT_DOUBLE_EQ(ThetaGain(pattern, 0.0, 0.0), 3.0);
}

TEST_F(MeasuredSourceTest, FaultsOfTheFileAndTheValuesAreNamed) {
    const String missing((directory_.Path() / "none.txt").string().c_str());
    EXPECT_EQ(FatalText([&] { RPData(missing, 2, 1, 0.0, 0, 0, 0); }),
              "RPData : Cannot open the pattern file <" + std::string(missing.Text()) + ">");
    const String repeated = Table("10 0 1 0\n10 0 2 0\n");
    EXPECT_EQ(FatalText([&] { RPData(repeated, 2, 1, 0.0, 0, 0, 0); }),
              "RPData : The pattern in <" + std::string(repeated.Text()) +
                  "> repeats a direction: no step between its rows");
    const String endless = Table(std::string(5000, '1'));
    EXPECT_EQ(FatalText([&] { RPData(endless, 2, 1, 0.0, 0, 0, 0); }),
              "RPData : A line of the pattern file <" + std::string(endless.Text()) +
                  "> is longer than 4096 characters");
    const String empty = Table("theta phi gain\n");
    EXPECT_EQ(FatalText([&] { RPData(empty, 2, 1, 0.0, 0, 0, 0); }),
              "MeasuredSource : Number of radiation pattern points = 0");
    const String table = Table("0 0 0 0\n");
    EXPECT_EQ(FatalText([&] {
                  MeasuredSource(nullptr, nullptr, &store_, table, 2, 1, -1.0, 0.0, Vector3(), 0, 0,
                                 0);
              }),
              "MeasuredSource : The input power -1 W on the EF card must not be negative");
    const String printout = Table("- - - RADIATION PATTERNS - - -\n - - ANGLES - -\n\n\n");
    EXPECT_EQ(FatalText([&] { RPData(printout, 1, 2, 0.0, 0, 0, 0); }),
              "RPData : Radiation pattern 2 not found");
    // A directory opens as a stream but reads as no line at all.
    const String folder(directory_.Path().string().c_str());
    EXPECT_EQ(FatalText([&] { RPData(folder, 2, 1, 0.0, 0, 0, 0); }),
              "RPData : The pattern file <" + std::string(folder.Text()) +
                  "> is a directory, not a file");
    // A device never ends: its lines were read until the memory ran out.
    EXPECT_EQ(FatalText([&] { RPData(String("/dev/urandom"), 2, 1, 0.0, 0, 0, 0); }),
              "RPData : The pattern file </dev/urandom> is not a regular file");
    // Gains whose power is past the doubles' range once gave fields that
    // were not numbers.
    const String huge = Table("0 0 1e38 0\n10 0 0 0\n");
    EXPECT_EQ(FatalText([&] { RPData(huge, 2, 1, 0.0, 0, 0, 0); }),
              "RPData : The pattern in <" + std::string(huge.Text()) +
                  "> reaches a gain of 1e+38 dB with its offset of 0 dB: a source's gains must "
                  "not exceed 1000 dB");
    const String plain = Table("0 0 -3 0\n10 0 0 -1\n");
    EXPECT_EQ(FatalText([&] { RPData(plain, 2, 1, 1e38, 0, 0, 0); }),
              "RPData : The pattern in <" + std::string(plain.Text()) +
                  "> reaches a gain of 1e+38 dB with its offset of 1e+38 dB: a source's gains "
                  "must not exceed 1000 dB");
    // An input power that is there but is no number is refused, not taken
    // for a missing one (1 W).
    const String notANumber = Table(
        "- - - POWER BUDGET - - -\n\n INPUT POWER   = nan WATTS\n"
        "- - - RADIATION PATTERNS - - -\n - - ANGLES - -\n\n\n 0 0 0 0 0\n 10 0 1 1 1\n");
    EXPECT_EQ(FatalText([&] { RPData(notANumber, 1, 1, 0.0, 0, 0, 0); }),
              "RPData : The input power nan of the power budget in <" +
                  std::string(notANumber.Text()) + "> is not a number");
}

// A gain of 0 dB for 1 W (a table's power when the card gives 0) is the
// field of an isotropic radiator, |r E| = sqrt(eta0 / 2 pi) volts with r in
// metres, at every frequency; the source stands 0.05 m above the location.
TEST_F(MeasuredSourceTest, FieldIsThatOfTheGainAndInputPower) {
    MeasuredSource source(nullptr, nullptr, &store_, Table("0 0 0 -999\n"), 2, 1, 0.0, 0.0,
                          Vector3(0.0, 0.0, 1.0), 0, 0, 0);
    ASSERT_TRUE(source.IsValid());
    EXPECT_DOUBLE_EQ(source.InputPower(), 1.0);
    for (double frequency : {299.7925, 599.585}) {
        source.SetFrequency(frequency);
        const double wavelength = SPEED_OF_LIGHT / frequency;
        EXPECT_NEAR(source.Location().z * wavelength, 1.05, 1e-12);
        const double distanceMetres = 3.0;
        const Vector3 point = source.Location() + Vector3(distanceMetres / wavelength, 0.0, 0.0);
        const LentField<ElecField> field(source.ThinWireField(point, 0.0));
        const ComplexVector e = field->TotalVector();
        const double magnitude = std::sqrt(std::norm(test::ToCd(e.x)) + std::norm(test::ToCd(e.y)) +
                                           std::norm(test::ToCd(e.z)));
        EXPECT_NEAR(magnitude * distanceMetres, std::sqrt(376.73 / (2.0 * kPiD)), 1e-9)
            << frequency;
    }
    // The highest gain a pattern may hold, 1000 dB, still gives a field of
    // 1e50 times the isotropic one (the doubles' range holds its square).
    MeasuredSource loudest(nullptr, nullptr, &store_, Table("0 0 1000 -999\n"), 2, 1, 0.0, 0.0,
                           Vector3(0.0, 0.0, 1.0), 0, 0, 0);
    ASSERT_TRUE(loudest.IsValid());
    const LentField<ElecField> loud(
        loudest.ThinWireField(loudest.Location() + Vector3(3.0, 0.0, 0.0), 0.0));
    const ComplexVector e = loud->TotalVector();
    const double loudness = std::sqrt(std::norm(test::ToCd(e.x)) + std::norm(test::ToCd(e.y)) +
                                      std::norm(test::ToCd(e.z)));
    EXPECT_NEAR(loudness * 3.0 / std::sqrt(376.73 / (2.0 * kPiD)), 1e50, 1e41);
    ArrayComplex rhs(1);
    EXPECT_EQ(FatalText([&] { source.FillExcitationVector(rhs); }),
              "MeasuredSource : Calling FillExcitationVector");
    EXPECT_EQ(FatalText([&] { source.UnitVector(); }), "MeasuredSource : Getting unit vector");
}

// A pattern cannot drive wires: the right-hand side of a wire structure
// lit by a measured source ends the run.
TEST_F(MeasuredSourceTest, CannotDriveWires) {
    directory_.Write("table.txt", "0 0 0 0\n");
    directory_.Write("wire.nec",
                     "CM wire\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\n"
                     "EX 6 0 0 0 0 0 0 0 0 0\nEF 0 2 1 0 table.txt 1 0\nXQ\nEN\n");
    const auto run = test::RunEngine(directory_.Path(), "wire.nec wire.out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.console.find("ERROR MeasuredSource : Calling FillExcitationVector"),
              std::string::npos)
        << run.console;
}

// A source read back from the print-out of a half-wave dipole run gives the
// dipole's pattern again, also turned 90 degrees about y (the dipole then
// lies along x: the gain at theta is the dipole's at |90 - theta|).
TEST_F(MeasuredSourceTest, PrintoutOfADipoleRunGivesItsPatternAgain) {
    const std::string grid = "RP 0 37 1 1000 0 0 5 0\n";
    directory_.Write("dipole.nec",
                     "CM dipole\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\n"
                     "EX 0 1 6 0 1 0\n" +
                         grid + "EN\n");
    ASSERT_EQ(test::RunEngine(directory_.Path(), "dipole.nec dipole.out").exitCode, 0);
    const auto dipole =
        test::BlockRows(test::ReadFile(directory_.Path() / "dipole.out"), "RADIATION PATTERNS");
    ASSERT_EQ(dipole.size(), 37u);
    for (double rotation : {0.0, 90.0}) {
        directory_.Write("source.nec", "CM source\nCE\nGE\nEX 6 0 0 0 0 0 0 0 " +
                                           std::to_string(rotation) +
                                           " 0\nEF 0 1 1 0 dipole.out 0 0\n" + grid + "EN\n");
        const auto run = test::RunEngine(directory_.Path(), "source.nec source.out");
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const std::string output = test::ReadFile(directory_.Path() / "source.out");
        EXPECT_NE(output.find("   SIMULATED SOURCE : File dipole.out"), std::string::npos);
        const auto rows = test::BlockRows(output, "RADIATION PATTERNS");
        ASSERT_EQ(rows.size(), 37u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::size_t k =
                rotation == 0.0 ? i : static_cast<std::size_t>(std::abs(18 - static_cast<int>(i)));
            if (dipole[k][2] < -100.0) continue;
            // 0.2 dB, the agreement asked of a measured source; the rows
            // here are the table's own, so only the print's 0.01 dB remain.
            EXPECT_NEAR(rows[i][2], dipole[k][2], 0.2) << "theta " << rows[i][0];
            // The far field r|E| follows from the gain and the run's input
            // power: 1 % (five printed digits, and the power's four).
            EXPECT_NEAR(rows[i][7], dipole[k][7], 0.01 * dipole[k][7]) << "theta " << rows[i][0];
        }
    }
}

}  // namespace
}  // namespace orvo
