// orvres on the engine's print-out of a loaded dipole and a parasitic wire
// swept over three frequencies (data/sweep.nec): every answer equals the
// numbers as the engine printed them, rounded to the plug-in's floats.
#include <gtest/gtest.h>

#include <cmath>

#include "HostSession.h"

namespace orvres {
namespace test {
namespace {

using mexhost::CallResult;
using mexhost::FieldOf;
using mexhost::Matrix;
using mexhost::Number;
using mexhost::RealValues;
using mexhost::Text;

// Each test asks the plug-in one kind of question about the sweep and checks the answer against
// the same quantity read straight from the print-out text. The fixture extracts the print-out
// before a test runs, so the calls can name model 1, and keeps the summary beside an independent
// reader of the same text. Expected values come through headings, row positions and word
// positions, so the tests rest on the layout of the print-out. Answers are flat column-major
// arrays while the print-out is a list of rows, and much of the code is the index arithmetic
// between the two. Simulations count from 1 in the plug-in's arguments and from 0 in the text
// lookups.
constexpr int kSimulations = 3;

// GoogleTest builds a new fixture for each test, so the extraction is repeated and no test sees
// what another one asked for.
class SweepPrintout : public HostSession {
protected:
    // The base set-up has to be called by hand because this override replaces it, and it comes
    // first so that the session is ready before Extract uses it.
    void SetUp() override {
        HostSession::SetUp();
        summary_ = Extract("sweep.out");
    }

    // The expected numbers come from here and not from the plug-in, so a parsing mistake in the
    // plug-in can't also appear on the expected side.
    const PrintoutText text_{PrintoutPath("sweep.out")};
    CallResult summary_;
};

// The printed frequency of simulation k (0-based).
float FrequencyOf(const PrintoutText& text, int k) {
    // The label is word 0 of the line and the number is word 1; k picks the k-th frequency heading
    // of the print-out.
    return Printed(text.LineAfter("- - - - - - FREQUENCY - - - - - -", k, "FREQUENCY=")[1]);
}

// The sweep must come out as one model with three frequencies, not as three models. Fields for
// things this deck doesn't have are checked too: they have to exist and be empty.
TEST_F(SweepPrintout, SummaryDescribesTheModel) {
    const mxArray* model = FieldOf(summary_.Answer(), "model");
    ASSERT_EQ(mxGetNumberOfElements(model), 1u);
    EXPECT_EQ(mexhost::CharRows(FieldOf(summary_.Answer(), "source"))[0],
              PrintoutPath("sweep.out"));
    const std::vector<std::string> description = mexhost::CharRows(FieldOf(model, "description"));
    ASSERT_EQ(description.size(), 3u);
    // Only the first 31 characters are compared: the file name, a separator and the start of the
    // comment text. The rest of the row may change without breaking the test.
    EXPECT_EQ(description[0].substr(0, 31), "sweep.out : A loaded dipole bes");
    const std::vector<double> frequencies = RealValues(FieldOf(model, "frequency"));
    ASSERT_EQ(frequencies.size(), 3u);
    for (int k = 0; k < kSimulations; ++k)
        EXPECT_EQ(static_cast<float>(frequencies[k]), FrequencyOf(text_, k));
    // These are simulation numbers counted from 1, so the lists say that currents and charges were
    // found for all three frequencies.
    EXPECT_EQ(RealValues(FieldOf(model, "currents")), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(RealValues(FieldOf(model, "charges")), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(IsEmpty(FieldOf(model, "coupling")));
    EXPECT_TRUE(IsEmpty(FieldOf(model, "gndpats")));
    EXPECT_EQ(mxGetNumberOfElements(FieldOf(model, "tagnames")), 0u);
}

// The same two sources drive all three simulations: one group each, in the
// order of the input-parameter rows, the second marked '*' (type 5).
TEST_F(SweepPrintout, SummaryGroupsTheSourcesOfTheSweep) {
    const mxArray* excitations = FieldOf(FieldOf(summary_.Answer(), "model"), "excitations");
    ASSERT_EQ(mxGetNumberOfElements(excitations), 2u);
    const std::vector<Words> rows = text_.Table("- - - ANTENNA INPUT PARAMETERS - - -", 0, 10);
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t g = 0; g < 2; ++g) {
        // The star is a word of its own, so every value after it moves one word to the right. The
        // voltage pair then starts at word 3 instead of 2, and the segment number before it is at
        // word 2 instead of 1.
        const bool slope = rows[g][1] == "*";
        const std::size_t v = slope ? 3 : 2;
        EXPECT_EQ(RealValues(FieldOf(excitations, "sim", g)), (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(RealValues(FieldOf(excitations, "type", g)),
                  std::vector<double>{slope ? 5.0 : 0.0});
        // Seven values per source: the tag and segment from the row, then the voltage's real and
        // imaginary parts. The whole numbers compare exactly, while the voltages are first
        // narrowed to float, the precision of the printed side.
        const std::vector<double> parameters = RealValues(FieldOf(excitations, "parameters", g));
        ASSERT_EQ(parameters.size(), 7u);
        EXPECT_EQ(parameters[0], std::stod(rows[g][0]));
        EXPECT_EQ(parameters[1], std::stod(rows[g][v - 1]));
        EXPECT_EQ(static_cast<float>(parameters[2]), Printed(rows[g][v]));
        EXPECT_EQ(static_cast<float>(parameters[3]), Printed(rows[g][v + 1]));
        EXPECT_EQ(parameters[6], -999.0);
    }
}

TEST_F(SweepPrintout, CurrentsAndChargesEqualThePrintedTables) {
    struct Case {
        const char* command;
        const char* heading;
    };
    // The command's name is also the name of the answer's field, so one string serves both the
    // call and the lookup.
    for (const Case c : {Case{"currents", "- - - CURRENTS AND LOCATION - - -"},
                         Case{"charges", "- - - CHARGE DENSITIES - - -"}}) {
        const CallResult result = Call(Text(c.command), Number(1));
        ASSERT_FALSE(result.Failed()) << result.error;
        const mxArray* values = FieldOf(result.Answer(), c.command);
        const std::vector<double> real = RealValues(values);
        const std::vector<double> imaginary = mexhost::ImaginaryValues(values);
        // The segment count is taken from the answer and then checked against the printed table,
        // so a lost or extra row stops the test before any value is indexed.
        const std::size_t segments = mxGetM(values);
        ASSERT_EQ(mxGetN(values), static_cast<std::size_t>(kSimulations));
        for (int k = 0; k < kSimulations; ++k) {
            const std::vector<Words> rows = text_.Table(c.heading, k, 10);
            ASSERT_EQ(rows.size(), segments) << c.command;
            for (std::size_t s = 0; s < segments; ++s) {
                // One column per simulation: segment s of simulation k is at s + k * segments.
                // With 10 segments, segment 2 of simulation 1 would be element 12. Words 6 and 7
                // of the row are the real and imaginary parts.
                EXPECT_EQ(static_cast<float>(real[s + k * segments]), Printed(rows[s][6]))
                    << c.command;
                EXPECT_EQ(static_cast<float>(imaginary[s + k * segments]), Printed(rows[s][7]))
                    << c.command;
            }
            EXPECT_EQ(static_cast<float>(RealValues(FieldOf(result.Answer(), "freq"))[k]),
                      FrequencyOf(text_, k));
        }
    }
}

// Simulation numbers pick and order the simulations; a column of numbers
// counts all its entries.
TEST_F(SweepPrintout, SimulationNumbersPickTheSimulations) {
    // Simulation 9 doesn't exist and is dropped without failing the call. The two that remain keep
    // the order asked for, 3 before 1, which is why the frequencies below are those of k = 2 and
    // then k = 0.
    const CallResult result = Call(Text("currents"), Number(1), Matrix(3, 1, {3, 9, 1}));
    ASSERT_FALSE(result.Failed()) << result.error;
    const std::vector<double> frequencies = RealValues(FieldOf(result.Answer(), "freq"));
    ASSERT_EQ(frequencies.size(), 2u);
    EXPECT_EQ(static_cast<float>(frequencies[0]), FrequencyOf(text_, 2));
    EXPECT_EQ(static_cast<float>(frequencies[1]), FrequencyOf(text_, 0));
}

// The source number counts from 1 in the order of the printed input rows, so source 2 is row 1 of
// each table, the one marked with a star.
TEST_F(SweepPrintout, ImpedanceOfEachSourceEqualsThePrintedRows) {
    for (int source = 1; source <= 2; ++source) {
        const CallResult result = Call(Text("impedance"), Number(1), Number(source));
        ASSERT_FALSE(result.Failed()) << result.error;
        const mxArray* impedance = FieldOf(result.Answer(), "impedance");
        ASSERT_EQ(mxGetNumberOfElements(impedance), static_cast<std::size_t>(kSimulations));
        for (int k = 0; k < kSimulations; ++k) {
            const Words row =
                text_.Table("- - - ANTENNA INPUT PARAMETERS - - -", k, 10)[source - 1];
            // The star shifts the row by one word here as well, so the impedance pair is at words
            // 7 and 8 instead of 6 and 7.
            const std::size_t z = row[1] == "*" ? 7 : 6;
            EXPECT_EQ(static_cast<float>(RealValues(impedance)[k]), Printed(row[z]));
            EXPECT_EQ(static_cast<float>(mexhost::ImaginaryValues(impedance)[k]),
                      Printed(row[z + 1]));
        }
    }
}

TEST_F(SweepPrintout, PowerBudgetsEqualThePrintedOnes) {
    const CallResult result = Call(Text("power"), Number(1));
    ASSERT_FALSE(result.Failed()) << result.error;
    struct Field {
        const char* name;
        const char* label;
        std::size_t word;
    };
    // The word index depends on how the label is printed. In "RADIATED POWER=" the equals sign is
    // joined to the label and the value is word 2; after "INPUT POWER" it stands alone and the
    // value is word 3.
    const Field fields[] = {{"inputPower", "INPUT POWER", 3},
                            {"radiatedPower", "RADIATED POWER=", 2},
                            {"structureLoss", "STRUCTURE LOSS=", 2},
                            {"networkLoss", "NETWORK LOSS", 3},
                            {"efficiency", "EFFICIENCY", 2}};
    for (const Field& field : fields) {
        const std::vector<double> values = RealValues(FieldOf(result.Answer(), field.name));
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kSimulations));
        for (int k = 0; k < kSimulations; ++k) {
            const Words line = text_.LineAfter("- - - POWER BUDGET - - -", k, field.label);
            EXPECT_EQ(static_cast<float>(values[k]), Printed(line[field.word])) << field.name;
        }
    }
}

// The three patterns share their grid: one struct element, the gains and
// fields of pattern k at (phi p, theta t) from printed row t + p nTheta.
// E(phi) phases below -100 degrees fill the first column of their field and
// keep their sign.
TEST_F(SweepPrintout, PatternGainsAndFieldsEqualThePrintedRows) {
    const CallResult gains = Call(Text("rpGains"), Number(1));
    const CallResult fields = Call(Text("rpFields"), Number(1));
    ASSERT_FALSE(gains.Failed() || fields.Failed()) << gains.error << fields.error;
    ASSERT_EQ(mxGetNumberOfElements(gains.Answer()), 1u);
    const std::vector<std::size_t> dimensions =
        mexhost::DimensionsOf(FieldOf(gains.Answer(), "gain"));
    // The dimensions are phi, theta, gain component and simulation. The index formulas below hold
    // only for this order, so a mismatch ends the test here.
    ASSERT_EQ(dimensions, (std::vector<std::size_t>{4, 5, 3, 3}));
    const std::vector<double> gain = RealValues(FieldOf(gains.Answer(), "gain"));
    const std::vector<double> field = RealValues(FieldOf(fields.Answer(), "field"));
    const std::size_t nPhi = 4;
    const std::size_t nTheta = 5;
    int phasesBelowMinus100 = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::vector<Words> rows =
            text_.Table("- - - RADIATION PATTERNS - - -", static_cast<int>(k), 12);
        ASSERT_EQ(rows.size(), nPhi * nTheta);
        for (std::size_t p = 0; p < nPhi; ++p) {
            for (std::size_t t = 0; t < nTheta; ++t) {
                const Words& row = rows[t + p * nTheta];
                for (std::size_t c = 0; c < 3; ++c) {
                    // Phi runs fastest in the answer but theta runs fastest in the print-out. For
                    // p = 1, t = 0, c = 2, k = 1 the element is 1 + 4 * (0 + 5 * (2 + 3)) = 101,
                    // and the printed row is 0 + 1 * 5 = 5.
                    const double value = gain[p + nPhi * (t + nTheta * (c + 3 * k))];
                    EXPECT_EQ(static_cast<float>(value), Printed(row[2 + c]));
                }
                // Planes: E(theta) magnitude and phase, E(phi) magnitude and
                // phase, axial ratio, tilt.
                const std::size_t words[6] = {8, 9, 10, 11, 5, 6};
                // The fields have six planes per simulation, so k steps by 6 where the gains step
                // by 3. The word table is needed because the axial ratio and tilt are printed
                // before the field values but come last in the answer.
                for (std::size_t c = 0; c < 6; ++c) {
                    const double value = field[p + nPhi * (t + nTheta * (c + 6 * k))];
                    EXPECT_EQ(static_cast<float>(value), Printed(row[words[c]]));
                }
                phasesBelowMinus100 += Printed(row[11]) <= -100.0f ? 1 : 0;
            }
        }
    }
    // Without such a phase in the deck the comparisons above would still pass, but the case of a
    // number filling its column would no longer be tested.
    EXPECT_GT(phasesBelowMinus100, 0) << "the deck no longer prints a phase below -100 degrees";
    EXPECT_EQ(RealValues(FieldOf(gains.Answer(), "theta")),
              (std::vector<double>{10, 50, 90, 130, 170}));
    EXPECT_EQ(RealValues(FieldOf(gains.Answer(), "phi")), (std::vector<double>{20, 110, 200, 290}));
    for (int k = 0; k < kSimulations; ++k) {
        EXPECT_EQ(static_cast<float>(RealValues(FieldOf(gains.Answer(), "freq"))[k]),
                  FrequencyOf(text_, k));
    }
}

// A pattern asked for by its simulation and number, and the patterns of
// given frequencies.
TEST_F(SweepPrintout, PatternsBySimulationAndByFrequency) {
    // The arguments are model 1, simulation 2 and pattern 1 of that simulation, so the expected
    // frequency is the one at k = 1.
    const CallResult byNo = Call(Text("rpGainsByNo"), Number(1), Number(2), Number(1));
    ASSERT_FALSE(byNo.Failed()) << byNo.error;
    EXPECT_EQ(static_cast<float>(RealValues(FieldOf(byNo.Answer(), "freq"))[0]),
              FrequencyOf(text_, 1));
    const std::vector<Words> second = text_.Table("- - - RADIATION PATTERNS - - -", 1, 12);
    // Element 41 is phi index 1, theta index 0 in the third gain plane: 1 + 4 * (0 + 5 * 2). The
    // matching printed row is 0 + 1 * 5 = 5, and its word 4 is the total gain.
    EXPECT_EQ(static_cast<float>(RealValues(FieldOf(byNo.Answer(), "gain"))[2 * 4 * 5 + 1]),
              Printed(second[5][4]))
        << "total gain at phi 110, theta 10";
    // The frequencies are given in reverse, third before first, so an answer that merely followed
    // the request would fail the order check below.
    const double frequencies[2] = {FrequencyOf(text_, 2), FrequencyOf(text_, 0)};
    const CallResult byFrequency =
        Call(Text("rpGainsByFreq"), Number(1), Matrix(1, 2, {frequencies[0], frequencies[1]}));
    ASSERT_FALSE(byFrequency.Failed()) << byFrequency.error;
    EXPECT_EQ(RealValues(FieldOf(byFrequency.Answer(), "freq")),
              (std::vector<double>{static_cast<float>(frequencies[1]),
                                   static_cast<float>(frequencies[0])}))
        << "simulations in order";
}

TEST_F(SweepPrintout, AveragePowerByFrequencyIsSorted) {
    // The request order is third, first, second, so neither keeping nor reversing it gives the
    // expected order.
    const double frequencies[3] = {FrequencyOf(text_, 2), FrequencyOf(text_, 0),
                                   FrequencyOf(text_, 1)};
    const CallResult result = Call(Text("ARPower"), Number(1),
                                   Matrix(1, 3, {frequencies[0], frequencies[1], frequencies[2]}));
    ASSERT_FALSE(result.Failed()) << result.error;
    const std::vector<double> sorted = RealValues(FieldOf(result.Answer(), "freq"));
    const std::vector<double> averages = RealValues(FieldOf(result.Answer(), "averagePower"));
    ASSERT_EQ(averages.size(), 3u);
    for (int k = 0; k < kSimulations; ++k) {
        EXPECT_EQ(static_cast<float>(sorted[k]), FrequencyOf(text_, k));
        const Words line =
            text_.LineAfter("- - - RADIATION PATTERNS - - -", k, "AVERAGE POWER GAIN=");
        // Checking each average beside its frequency shows that the two lists were reordered
        // together.
        EXPECT_EQ(static_cast<float>(averages[k]), Printed(line[3]));
    }
}

// NE 1 2 3 2 0.5 0 0 0.5 60 90: two radii, three phi values, two theta
// values from the pole. The engine prints the points in x, y, z; the answer
// holds r, phi and theta, phi taken from the plane off the pole.
TEST_F(SweepPrintout, NearElectricFieldsOnASphere) {
    const CallResult result = Call(Text("nearEField"), Number(1));
    ASSERT_FALSE(result.Failed()) << result.error;
    const mxArray* fields = result.Answer();
    EXPECT_EQ(mexhost::CharRows(FieldOf(fields, "coords"))[0], "spherical");
    EXPECT_EQ(mexhost::CharRows(FieldOf(fields, "type"))[0], "electric");
    // On a sphere the fields named x, y and z hold the radii, phi and theta.
    EXPECT_EQ(RealValues(FieldOf(fields, "x")), (std::vector<double>{0.5, 1.0}));
    const std::vector<double> phi = RealValues(FieldOf(fields, "y"));
    ASSERT_EQ(phi.size(), 3u);
    // The printed points have four decimals (0.2500, 0.4330): their angles
    // are 60 and 120 degrees to 0.01 degree.
    const double expected[3] = {0.0, 60.0, 120.0};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(phi[i], expected[i], 0.01);
    EXPECT_EQ(RealValues(FieldOf(fields, "z")), (std::vector<double>{0.0, 90.0}));
    const std::vector<double> data = RealValues(FieldOf(fields, "data"));
    ASSERT_EQ(mexhost::DimensionsOf(FieldOf(fields, "data")),
              (std::vector<std::size_t>{2, 3, 2, 6}));
    const std::vector<Words> rows = text_.Table("- - - NEAR ELECTRIC FIELDS - - -", 0, 9);
    ASSERT_EQ(rows.size(), 12u);
    // The print-out runs through the radii first, then phi, then theta, which is also the
    // column-major order of the answer, so the row number is the index within a plane. Radius 1,
    // phi 0, theta 1 is 1 + 2 * (0 + 3 * 1) = row 7. Each plane has 2 * 3 * 2 = 12 points, and
    // words 0 to 2 are the coordinates.
    for (std::size_t row = 0; row < 12; ++row) {
        for (std::size_t p = 0; p < 6; ++p)
            EXPECT_EQ(static_cast<float>(data[row + 12 * p]), Printed(rows[row][3 + p]));
    }
}

TEST_F(SweepPrintout, NearMagneticFieldsOnAGrid) {
    const CallResult result = Call(Text("nearHField"), Number(1), Number(1));
    ASSERT_FALSE(result.Failed()) << result.error;
    const mxArray* fields = result.Answer();
    EXPECT_EQ(mexhost::CharRows(FieldOf(fields, "coords"))[0], "rectangular");
    EXPECT_EQ(mexhost::CharRows(FieldOf(fields, "type"))[0], "magnetic");
    const std::vector<Words> rows = text_.Table("- - - NEAR MAGNETIC FIELDS - - -", 0, 9);
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<double> x = RealValues(FieldOf(fields, "x"));
    const std::vector<double> y = RealValues(FieldOf(fields, "y"));
    ASSERT_EQ(x.size(), 3u);
    ASSERT_EQ(y.size(), 2u);
    // x changes with every printed row and y after three of them, so the x values are read from
    // rows 0 to 2 and the y values from rows 0 and 3.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(static_cast<float>(x[i]), Printed(rows[i][0]));
    for (std::size_t j = 0; j < 2; ++j)
        EXPECT_EQ(static_cast<float>(y[j]), Printed(rows[3 * j][1]));
    EXPECT_EQ(static_cast<float>(RealValues(FieldOf(fields, "z"))[0]), Printed(rows[0][2]));
    const std::vector<double> data = RealValues(FieldOf(fields, "data"));
    // With 3 * 2 * 1 points a plane has six elements, and the printed row number again serves as
    // the index within it.
    for (std::size_t row = 0; row < 6; ++row) {
        for (std::size_t p = 0; p < 6; ++p)
            EXPECT_EQ(static_cast<float>(data[row + 6 * p]), Printed(rows[row][3 + p]));
    }
}

TEST_F(SweepPrintout, SummaryRowsOfPatternsAndNearFields) {
    const mxArray* model = FieldOf(summary_.Answer(), "model");
    const std::vector<double> patterns = RealValues(FieldOf(model, "radpats"));
    ASSERT_EQ(patterns.size(), 3u * 8u);
    // Row k: simulation, phi0, dPhi, nPhi, theta0, dTheta, nTheta, average.
    const double row[7] = {20, 90, 4, 10, 40, 5, 1};
    // The table has one row per simulation, so column c + 1 of row k is at k + 3 * (c + 1). The
    // numbers agree with the axes in the pattern test: phi ends at 20 + 3 * 90 = 290 and theta at
    // 10 + 4 * 40 = 170.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(patterns[k], k + 1.0);
        for (std::size_t c = 0; c < 7; ++c) EXPECT_EQ(patterns[k + 3 * (c + 1)], row[c]);
    }
    // The card lists its counts, starts and steps in groups, but the summary goes axis by axis as
    // start, step, count: radius 0.5, 0.5, 2, then phi 0, 60, 3, then theta 0, 90, 2.
    EXPECT_EQ(RealValues(FieldOf(model, "neare")),
              (std::vector<double>{3, 1, 0.5, 0.5, 2, 0, 60, 3, 0, 90, 2}));
    const std::vector<double> nearh = RealValues(FieldOf(model, "nearh"));
    const std::vector<double> expected = {3, 0, 0.1, 0.2, 3, -0.2, 0.4, 2, 0.3, 0, 1};
    ASSERT_EQ(nearh.size(), expected.size());
    // Values such as 0.1 have no exact binary form and differ between float and double, so both
    // sides are narrowed to float. The electric row above needs no such step because its numbers
    // are exact in both.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<float>(nearh[i]), static_cast<float>(expected[i]));
}

}  // namespace
}  // namespace test
}  // namespace orvres
