// The excitation's lists of sources, its print blocks and its gain
// normalisation; the segment sources' rows, powers and input-impedance
// tables. Field sources are stood in for by a fake that logs what is asked.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ArrayComplex.h"
#include "Constants.h"
#include "Excitation.h"
#include "FieldTestSupport.h"
#include "IlluminatingSource.h"
#include "InputImpedanceTable.h"
#include "NECSegST.h"
#include "SegmentSource.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::AddWire;
using test::CapturedOutput;
using test::FatalText;

constexpr double kPi = 3.14159265358979323846;

// A field source that logs every call into a shared log.
class FakeFieldSource : public IlluminatingSource {
public:
    // The fake keeps the bare log pointer without owning it. The log must outlive the fake,
    // because even the destructor writes to it.
    FakeFieldSource(std::string name, std::vector<std::string>* log, double factor)
        : IlluminatingSource(nullptr, nullptr, nullptr),
          name_(std::move(name)),
          log_(log),
          factor_(factor) {}
    ~FakeFieldSource() override { log_->push_back(name_ + " deleted"); }

    // The cast drops any fraction, so 150.0 is logged as "150"; whole frequencies keep the
    // expected strings short.
    void SetFrequency(double frequency) override {
        log_->push_back(name_ + " at " + std::to_string(static_cast<int>(frequency)));
    }
    // Logs the right-hand side's first element as it finds it.
    void FillExcitationVector(ArrayComplex& rhs) override {
        // Rounding hides the last-digit errors of dividing by the segment length, so a value such
        // as -9.9999999 still logs as -10. The vector is left unchanged, and a field source that
        // runs later finds the same value.
        log_->push_back(name_ + " finds " + std::to_string(std::lround(rhs[1].re)));
    }
    // The two factors differ on purpose: a caller that swapped them, or filled both from one,
    // would fail the check for 7 and 14.
    void GetPower(int, double, double, double, double& patternFactor,
                  double& powerFactor) const override {
        patternFactor = factor_;
        powerFactor = 2.0 * factor_;
    }
    void Print(std::FILE* out) const override { std::fprintf(out, "   FAKE %s\n", name_.c_str()); }

    // From here on the overrides are stubs without a field, place or current to offer. The
    // pointers they return are null, so a test that leads into code using a field needs a fuller
    // fake.
    ElecField* Field(const Vector3&, double) override { return nullptr; }
    ElecField* FieldAlong(const Vector3&, const Vector3&, const Vector3&, double) override {
        return nullptr;
    }
    ElecField* ThinWireField(const Vector3&, double) override { return nullptr; }
    MagneticField* HField(const Vector3&, double) override { return nullptr; }
    FieldVector* FarField(double, double) override { return nullptr; }
    Vector3 Location() const override { return Vector3(); }
    Vector3 UnitVector() const override { return Vector3(); }
    double Length() const override { return 0.0; }
    void ReflectIn(const Surface&) override {}
    Current* GetCurrent() override { return nullptr; }
    Complex EvaluateG(Complex& result, double, double, double) override { return result; }

private:
    std::string name_;
    std::vector<std::string>* log_;
    double factor_;
};

// A structure of one straight wire of ten 0.1 m segments, numbered, in
// metres.
class ExcitationTest : public testing::Test {
protected:
    // The wire is 1 m long in ten equal parts, which gives the 0.1 m that the expected values
    // divide by. Numbering comes after the wire is added, so that there are segments to number.
    ExcitationTest() {
        InitConstants();
        AddWire(structure_, 1, 10, Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 1.0), 0.001);
        structure_.NumberSegments();
    }

    // With the defaults a source asks for no input-impedance table; a table of 1 turns it on, and
    // normalisation is then the factor its table divides by. The source receives the address of
    // structure_, while the caller owns the source until it is moved into excitation_.
    std::unique_ptr<AFVS> MakeAFVS(int segment, const Complex& voltage, int table = 0,
                                   double normalisation = 0.0) {
        return std::make_unique<AFVS>(nullptr, nullptr, &structure_, segment, 1, voltage, table,
                                      normalisation);
    }
    // Takes one more pointer than the AFVS, null here, and fixes the table arguments at 0, so
    // these sources ask for no impedance table.
    std::unique_ptr<CSDVS> MakeCSDVS(int segment, const Complex& voltage) {
        return std::make_unique<CSDVS>(nullptr, nullptr, &structure_, nullptr, segment, 1, voltage,
                                       0, 0.0);
    }
    // Fakes made here write to the same log_, so the order of calls across several sources can be
    // read from one list.
    std::unique_ptr<FakeFieldSource> MakeField(const std::string& name, double factor = 1.0) {
        return std::make_unique<FakeFieldSource>(name, &log_, factor);
    }

    // Members are destroyed in reverse order of declaration. Standing before excitation_, the
    // structure outlives the sources that were given its address.
    NECSegST structure_;
    // Before the excitation: its sources log their deletion.
    std::vector<std::string> log_;
    Excitation excitation_;
};

TEST_F(ExcitationTest, AppliedFieldSpreadsTheVoltageOverTheSegmentLength) {
    // 1 V on a 0.1 m segment: -10 V/m; 2 + j V: -20 - j10.
    excitation_.AddAFVS(MakeAFVS(3, Complex(1.0, 0.0)));
    excitation_.AddAFVS(MakeAFVS(7, Complex(2.0, 1.0)));
    // Ten elements, one for each segment, addressed from 1 to 10 like the segments.
    ArrayComplex rhs(10);
    excitation_.FillExcitationVector(rhs);
    for (int i = 1; i <= 10; ++i) {
        const Complex expected =
            i == 3 ? Complex(-10.0, 0.0) : (i == 7 ? Complex(-20.0, -10.0) : Complex());
        // V over a length of 0.1: a few roundings.
        EXPECT_NEAR(rhs[i].re, expected.re, 1e-13) << i;
        // The imaginary part is checked as well, because the second source has a complex voltage:
        // -(2 + j) / 0.1 = -20 - j10. Segments without a source must stay at zero.
        EXPECT_NEAR(rhs[i].im, expected.im, 1e-13) << i;
    }
}

TEST_F(ExcitationTest, SourcesRunInListOrderSegmentSourcesFirst) {
    excitation_.AddFieldSource(MakeField("wave"));
    // Added between the two field sources, yet its share must be in the vector before either of
    // them runs.
    excitation_.AddAFVS(MakeAFVS(1, Complex(1.0, 0.0)));
    excitation_.AddFieldSource(MakeField("dipole"));
    // Segment lengths in wavelengths at 150 MHz, as during a run.
    structure_.SetFrequency(150.0);
    // The structure and the excitation each hold a frequency, so both are set. The wavelength is
    // about 2 m here and a segment about 0.05 wavelengths; the expected -10 shows that the voltage
    // is still divided by metres, as 1 / 0.05 would give -20.
    excitation_.SetFrequency(150.0);
    EXPECT_EQ(excitation_.GetAFVS(1)->GetFrequency(), 150.0);
    ArrayComplex rhs(10);
    excitation_.FillExcitationVector(rhs);
    // The field sources find the AFVS's share already in the vector.
    const std::vector<std::string> expected = {"wave at 150", "dipole at 150", "wave finds -10",
                                               "dipole finds -10"};
    // Compared while the excitation still holds its sources, so no "deleted" entries have joined
    // the log yet.
    EXPECT_EQ(log_, expected);
}

TEST_F(ExcitationTest, ClearDeletesEverySource) {
    excitation_.AddAFVS(MakeAFVS(1, Complex(1.0, 0.0)));
    excitation_.AddCSDVS(MakeCSDVS(2, Complex(1.0, 0.0)));
    excitation_.AddFieldSource(MakeField("first"));
    excitation_.AddFieldSource(MakeField("second"));
    excitation_.Clear();
    EXPECT_EQ(excitation_.GetSegmentSourceCount(), 0);
    EXPECT_EQ(excitation_.GetFieldSourceCount(), 0);
    // The field sources go from last to first. The segment sources leave no trace in the log; the
    // count of zero covers them.
    const std::vector<std::string> expected = {"second deleted", "first deleted"};
    EXPECT_EQ(log_, expected);
    // Sources are numbered from 1, so even the first is out of range once the list is empty, and
    // the request ends in the fatal message.
    EXPECT_EQ(FatalText([&] { excitation_.GetAFVS(1); }),
              "Excitation : Source 1 requested, the list holds 0");
}

TEST_F(ExcitationTest, GainNormalizationPrefersAFieldSource) {
    double pattern = 0.0;
    double power = 0.0;
    // With neither kind of source there is nothing to normalise to, which is a fatal error rather
    // than a factor of zero.
    EXPECT_EQ(
        FatalText([&] { excitation_.GetGainNormalization(0, 1.0, 1.0, 0.0, pattern, power); }),
        "Excitation : NO SOURCES ON THIS STRUCTURE");

    // A segment source alone: 2 pi lambda^2 / (376.73 P_in); with the
    // directive flag and half the power lost, the pattern factor doubles.
    excitation_.AddCSDVS(MakeCSDVS(2, Complex(1.0, 0.0)));
    const double lambda = 2.0;
    const double inputPower = 0.5;
    // The numbers give 2 pi x 4 / (376.73 x 0.5), about 0.1334. With the flag at 0 the loss of
    // 0.25 must change neither factor.
    excitation_.GetGainNormalization(0, lambda, inputPower, 0.25, pattern, power);
    const double expected = 2.0 * kPi * lambda * lambda / (376.73 * inputPower);
    EXPECT_DOUBLE_EQ(power, expected);
    EXPECT_DOUBLE_EQ(pattern, expected);
    // The flag takes the loss off the input power: 0.5 - 0.25 = 0.25 W, so the pattern factor
    // rises to about 0.2669 while the power factor stays at 0.1334.
    excitation_.GetGainNormalization(1, lambda, inputPower, 0.25, pattern, power);
    EXPECT_DOUBLE_EQ(power, expected);
    EXPECT_DOUBLE_EQ(pattern, 2.0 * expected);

    // The segment source is still in the list, but the factors now come from the field source: 7
    // and twice 7, whatever the wavelength and input power.
    excitation_.AddFieldSource(MakeField("wave", 7.0));
    excitation_.GetGainNormalization(0, lambda, inputPower, 0.0, pattern, power);
    EXPECT_EQ(pattern, 7.0);
    EXPECT_EQ(power, 14.0);
}

TEST_F(ExcitationTest, InputPowerSumsTheSegmentSourcesOnly) {
    excitation_.AddAFVS(MakeAFVS(1, Complex(2.0, 0.0)));
    excitation_.AddCSDVS(MakeCSDVS(2, Complex(0.0, 1.0)));
    excitation_.AddFieldSource(MakeField("wave"));
    // Before a solution has set the currents, the sources count as carrying none, so the sum is
    // exactly zero.
    EXPECT_EQ(excitation_.TotalInputPower(), 0.0);
    // 0.5 Re(V conj I): 0.5 x 2 x 0.1 and 0.5 x 1 x 0.3.
    excitation_.GetAFVS(1)->SetCurrent(Complex(0.1, 5.0));
    // The parts 5.0 and 7.0 are in quadrature with their voltages and carry no real power. For
    // this source, j x (7 - j0.3) = 0.3 + j7, of which half the real part is 0.15. A missing
    // conjugate would turn the sign.
    excitation_.GetCSDVS(1)->SetCurrent(Complex(7.0, 0.3));
    EXPECT_DOUBLE_EQ(excitation_.TotalInputPower(), 0.1 + 0.15);
}

TEST_F(ExcitationTest, AntennaInputParametersBlock) {
    CapturedOutput output;
    // Without segment sources even the titles are left out. The capture goes on collecting, so the
    // later comparison also covers this call.
    excitation_.PrintAntennaInputParameters(output.File());
    EXPECT_EQ(output.Text(), "");

    // V = 1, I = 0.01 - j 0.005: Z = 80 + j40, Y = I, P = 0.005.
    excitation_.AddCSDVS(MakeCSDVS(4, Complex(1.0, 0.0)));
    // Added after the CSDVS but expected on the first row: the block lists the AFVS group first,
    // then the CSDVS rows, which carry an asterisk before the segment number.
    excitation_.AddAFVS(MakeAFVS(3, Complex(1.0, 0.0)));
    excitation_.GetAFVS(1)->SetCurrent(Complex(0.01, -0.005));
    excitation_.GetCSDVS(1)->SetCurrent(Complex(0.01, -0.005));
    excitation_.PrintAntennaInputParameters(output.File());
    // Both sources have the same voltage and current, so one string serves both rows, and these
    // differ only in the segment number and the asterisk.
    const std::string values =
        "  1.0000E+00  0.0000E+00  1.0000E-02 -5.0000E-03  8.0000E+01  4.0000E+01  1.0000E-02 "
        "-5.0000E-03  5.0000E-03 \n";
    EXPECT_EQ(
        output.Text(),
        "\n\n\n                                         - - - ANTENNA INPUT PARAMETERS - - -\n"
        "\n  TAG   SEG.    VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)  "
        "      ADMITTANCE (MHOS)      POWER\n"
        "  NO.   NO.    REAL        IMAG.       REAL        IMAG.       REAL        IMAG.  "
        "     REAL        IMAG.     (WATTS)\n"
        "    1     3" +
            values + "    1 *   4" + values + "\n\n");
}

TEST_F(ExcitationTest, ExcitationBlockListsTheFieldSources) {
    CapturedOutput output;
    excitation_.AddAFVS(MakeAFVS(3, Complex(1.0, 0.0)));
    // A segment source alone prints nothing here, not even the title.
    excitation_.PrintExcitation(output.File());
    EXPECT_EQ(output.Text(), "");
    excitation_.AddFieldSource(MakeField("wave"));
    excitation_.AddFieldSource(MakeField("dipole"));
    excitation_.PrintExcitation(output.File());
    EXPECT_EQ(output.Text(),
              "\n\n\n                                       - - - EXCITATION - - -\n\n"
              "   FAKE wave\n   FAKE dipole\n\n\n");
}

TEST_F(ExcitationTest, SourcesRecordTheirImpedanceAtEverySolvedFrequency) {
    CapturedOutput output;
    excitation_.AddAFVS(MakeAFVS(3, Complex(1.0, 0.0)));
    // This source asks for a table, normalised to 50 ohms; the one on segment 3 does not, and must
    // not appear in the output.
    excitation_.AddAFVS(MakeAFVS(5, Complex(2.0, 0.0), 1, 50.0));
    // No frequency has been solved yet, so the requested table is still empty and nothing is
    // printed.
    excitation_.PrintInputImpedance(output.File());
    EXPECT_EQ(output.Text(), "");
    // The frequency is set before the currents, so that the impedance they give is entered under
    // 100 MHz.
    excitation_.SetFrequency(100.0);
    excitation_.GetAFVS(1)->SetCurrent(Complex(0.01, 0.0));
    // Z = 2 / (0.02 - j 0.02) = 50 + j 50.
    excitation_.GetAFVS(2)->SetCurrent(Complex(0.02, -0.02));
    excitation_.PrintInputImpedance(output.File());
    const std::string text = output.Text();
    EXPECT_NE(text.find("SOURCE SEGMENT NO.   5\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("SOURCE SEGMENT NO.   3"), std::string::npos) << text;
    // Magnitude and phase follow from 50 + j50: 50 times the square root of 2 is 70.7107, at 45
    // degrees.
    EXPECT_NE(text.find("    100.000      5.00000E+01   5.00000E+01    7.07107E+01   45.00"),
              std::string::npos)
        << text;
}

TEST(InputImpedanceTableTest, LayoutOfTheTable) {
    InputImpedanceTable table(5, 50.0);
    CapturedOutput output;
    table.Print(output.File());
    EXPECT_EQ(output.Text(), "");
    table.AddPoint(100.0, Complex(50.0, 50.0));
    // A negative real impedance tests the phase, which must print as 180 degrees and not 0, and
    // the larger frequency tests the column width. Divided by 50 it becomes -0.5 with magnitude
    // 0.5; a positive factor leaves the phase alone.
    table.AddPoint(1234.5, Complex(-25.0, 0.0));
    table.Print(output.File());
    EXPECT_EQ(
        output.Text(),
        "                                   - - - INPUT IMPEDANCE DATA - - -\n"
        "                                            SOURCE SEGMENT NO.   5\n"
        "                                            NORMALIZATION FACTOR= 5.0000E+01\n\n"
        "      FREQ.             -  -  UNNORMALIZED IMPEDANCE  -  -                     -  -  "
        "NORMALIZED IMPEDANCE  -  -\n"
        "                  RESISTANCE    REACTANCE      MAGNITUDE    PHASE       RESISTANCE    "
        "REACTANCE      MAGNITUDE    PHASE\n"
        "       MHZ           OHMS          OHMS           OHMS     DEGREES                     "
        "                          DEGREES\n\n"
        "    100.000      5.00000E+01   5.00000E+01    7.07107E+01   45.00      1.00000E+00   "
        "1.00000E+00    1.41421E+00   45.00\n"
        "   1234.500     -2.50000E+01   0.00000E+00    2.50000E+01  180.00     -5.00000E-01   "
        "0.00000E+00    5.00000E-01  180.00\n"
        "\n\n\n\n");
}

TEST(InputImpedanceTableTest, NormalizationFollowsTheLargestImpedanceWhenGivenZero) {
    struct Case {
        double factor;
        double expected;
    };
    // A factor of 0 leaves the choice to the table; 50 must be kept although two of the impedances
    // are larger.
    for (const Case& c : {Case{0.0, 73.0}, Case{50.0, 50.0}}) {
        InputImpedanceTable table(1, c.factor);
        table.AddPoint(1.0, Complex(50.0, 0.0));
        // The largest magnitude stands in the middle and is purely reactive, so taking the first
        // point, the last point or the largest resistance would not give 73.
        table.AddPoint(2.0, Complex(0.0, 73.0));
        table.AddPoint(3.0, Complex(36.0, -48.0));
        EXPECT_EQ(table.GetNormalisation(), c.expected);
        CapturedOutput output;
        table.Print(output.File());
        const std::string text = output.Text();
        if (c.factor == 0.0) {
            // |Z| of 50, 73 and 60 normalise to 0.685, 1 and 0.822.
            EXPECT_NE(text.find("NORMALIZATION FACTOR= 7.3000E+01"), std::string::npos);
            EXPECT_NE(text.find("6.84932E-01"), std::string::npos) << text;
            // The point that sets the factor normalises to exactly 1 and keeps its phase of 90
            // degrees.
            EXPECT_NE(text.find("1.00000E+00   90.00"), std::string::npos) << text;
            EXPECT_NE(text.find("8.21918E-01"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace orvo
