// The program-control cards of the model object: EX card groups, the load
// values refused at the card, the kernel cards, and the frequency sweep
// formed as the runs form it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CSCPropagatorETW.h"
#include "CSCPropagatorTW.h"
#include "Constants.h"
#include "DriverTestSupport.h"
#include "Excitation.h"
#include "FieldTestSupport.h"
#include "GndCliff.h"
#include "Interface.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PrintoutSupport.h"
#include "Propagator.h"
#include "SegmentSource.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::FatalText;
using test::OutputCapture;

// One wire of four 1 m segments along x, tag 1.
class ControlCardTest : public testing::Test {
protected:
    ControlCardTest() : model_(String(""), 1) {
        model_.GenerateWire(1, 4, 0, 0, 0, 4, 0, 0, 0.001, 1, 1, 0.001, 0.001);
        model_.EndGeometry();
    }

    // Runs one control card's operation under its name, as the reader does.
    template <typename Operation>
    void Card(const char* name, Operation operation) {
        model_.SetCard(++cardNumber_, String(name));
        operation(model_);
    }
    void VoltageSource(int segment) {
        Card("EX", [&](Interface& m) { m.AddVoltageSource(Complex(1, 0), 1, segment, 0, 0); });
    }
    void SlopeSource(int segment) {
        Card("EX", [&](Interface& m) { m.AddCSDVS(Complex(1, 0), 1, segment, 0, 0); });
    }

    // The driven segments of the AFVS list, then of the CSDVS list, negated.
    std::vector<int> Sources() const {
        const Excitation& excitation = *model_.GetExcitation();
        std::vector<int> segments;
        for (int i = 1; i <= excitation.GetAFVSCount(); ++i) {
            segments.push_back(excitation.GetAFVS(i)->GetSegmentNumber());
        }
        for (int i = 1; i <= excitation.GetCSDVSCount(); ++i) {
            segments.push_back(-excitation.GetCSDVS(i)->GetSegmentNumber());
        }
        return segments;
    }

    OutputCapture output_;
    Interface model_;
    int cardNumber_ = 0;
};

TEST_F(ControlCardTest, ConsecutiveSourceCardsAddUp) {
    VoltageSource(1);
    SlopeSource(2);
    VoltageSource(3);
    EXPECT_EQ(Sources(), (std::vector<int>{1, 3, -2}));
    EXPECT_EQ(model_.LastCardGroup(), Interface::kSourceGroup);
    EXPECT_EQ(model_.RightHandSides(), 1);
}

TEST_F(ControlCardTest, ANewSourceGroupReplacesTheSources) {
    struct Case {
        const char* between;
        void (*card)(Interface&);
    };
    const Case cases[] = {
        {"FR", [](Interface& m) { m.SetFrequency(100, 0, 0, 1); }},
        {"LD",
         [](Interface& m) {
             m.AddLoad(0, {50, 0, 0, 0, 0, 0, 0}, 1, 1, 1);
         }},
        {"PT", [](Interface& m) { m.SetPrintControl(1, -1, 0, 1, -1, 0); }},
        {"NT",
         [](Interface& m) {
             m.AddNetwork(1, 1, 1, 4, Complex(), Complex(), Complex(), Complex());
         }},
    };
    for (const Case& c : cases) {
        VoltageSource(1);
        SlopeSource(2);
        Card(c.between, c.card);
        VoltageSource(4);
        // PT is not a card group: the sources of the group before it stay.
        const std::vector<int> expected =
            std::string(c.between) == "PT" ? std::vector<int>{1, 4, -2} : std::vector<int>{4};
        EXPECT_EQ(Sources(), expected) << c.between;
        Card("FR", [](Interface& m) { m.SetFrequency(100, 0, 0, 1); });
    }
}

TEST_F(ControlCardTest, SourcesDriveTheSegmentTheCardNames) {
    Card("EX", [](Interface& m) { m.AddVoltageSource(Complex(1, 0), 0, 3, 1, 50.0); });
    const AFVS& source = *model_.GetExcitation()->GetAFVS(1);
    EXPECT_EQ(source.GetSegmentNumber(), 3);
    EXPECT_EQ(source.GetTag(), 0);
    EXPECT_EQ(FatalText([&] { VoltageSource(5); }),
              "SegStructure : No Segment has a tag of 1 at position 5: the tag has 4 segments on "
              "card NO. 2 EX");
}

TEST_F(ControlCardTest, LoadValuesWithoutAnImpedanceAreRefusedAtTheCard) {
    struct Case {
        int type;
        Interface::LoadValues values;
        const char* message;
    };
    const Case cases[] = {
        {1, {0, 0, 0, 0, 0, 0, 0}, "A parallel load needs a resistance, inductance or capacitance"},
        {3,
         {0, 0, 1e-21, 0, 0, 0, 0},
         "A parallel load needs a resistance, inductance or capacitance"},
        {5, {0, 0, 0, 0, 0, 0, 0}, "The wire conductivity must be greater than 0"},
        {5, {-1e6, 0, 0, 0, 0, 0, 0}, "The wire conductivity must be greater than 0"},
        {6, {0, 0, 0, 0, 0.01, 3, 0}, "The coating radius must be greater than 0"},
        {6, {0, 0, 0, 0, 0, 0, 0.002}, "A coating needs a relative permittivity or a conductivity"},
    };
    for (const Case& c : cases) {
        model_.SetCard(7, String("LD"));
        EXPECT_EQ(FatalText([&] { model_.AddLoad(c.type, c.values, 1, 1, 2); }),
                  std::string("Interface : ") + c.message + " on card NO. 7 LD")
            << "type " << c.type;
        for (int i = 1; i <= 4; ++i) EXPECT_FALSE(model_.Structure()->GetSegment(i)->HasLoads());
    }
    EXPECT_EQ(FatalText([&] { model_.AddLoad(7, {}, 1, 1, 2); }), "Interface : INVALID LOAD");
    // Any branch makes a parallel load: a capacitor alone, a resistor alone.
    Card("LD", [](Interface& m) { m.AddLoad(1, {0, 1e-12, 0, 0, 0, 0, 0}, 1, 1, 1); });
    Card("LD", [](Interface& m) { m.AddLoad(3, {10, 0, 0, 0, 0, 0, 0}, 1, 2, 2); });
    EXPECT_EQ(model_.Structure()->GetSegment(2)->LoadCount(), 1);
}

TEST_F(ControlCardTest, LoadsOfOneGroupSumOnTheirSegments) {
    // At 299.7925 MHz the 1 m segments are one wavelength long.
    Card("LD", [](Interface& m) { m.AddLoad(0, {50, 0, 0, 0, 0, 0, 0}, 1, 2, 2); });
    Card("LD", [](Interface& m) { m.AddLoad(4, {10, 0, 0, -20, 0, 0, 0}, 1, 2, 3); });
    const Complex z2 = model_.Structure()->GetSegment(2)->LoadImpedance();
    const Complex z3 = model_.Structure()->GetSegment(3)->LoadImpedance();
    EXPECT_DOUBLE_EQ(z2.re, 60.0);
    EXPECT_DOUBLE_EQ(z2.im, -20.0);
    EXPECT_DOUBLE_EQ(z3.re, 10.0);
    EXPECT_DOUBLE_EQ(z3.im, -20.0);
    Card("LD", [](Interface& m) { m.AddLoad(-1, {}, 0, 0, 0); });
    EXPECT_EQ(model_.Structure()->GetSegment(2)->LoadImpedance(), Complex());
}

TEST_F(ControlCardTest, KernelCardsMakeAndTuneTheKernel) {
    // KH before any EK is kept for the kernel made later.
    Card("KH", [](Interface& m) { m.SetApproximationDistance(0.25); });
    EXPECT_EQ(model_.GetKernel(), nullptr);
    Card("EK", [](Interface& m) { m.SelectKernel(-1); });
    Propagator* thinWire = model_.GetKernel();
    ASSERT_NE(dynamic_cast<CSCPropagatorTW*>(thinWire), nullptr);
    EXPECT_EQ(dynamic_cast<CSCPropagatorETW*>(thinWire), nullptr);
    EXPECT_EQ(thinWire->GetApproximationDistance(), 0.25);
    EXPECT_EQ(model_.Structure()->GetPropagator(), thinWire);
    EXPECT_NE(model_.Structure()->GetSegment(4)->GetCurrent(), nullptr);

    Card("EK", [](Interface& m) { m.SelectKernel(0); });
    Propagator* extended = model_.GetKernel();
    ASSERT_NE(dynamic_cast<CSCPropagatorETW*>(extended), nullptr);
    EXPECT_EQ(model_.Structure()->GetPropagator(), extended);
    EXPECT_EQ(extended->GetApproximationDistance(), 0.25);
    Card("KH", [](Interface& m) { m.SetApproximationDistance(2.0); });
    EXPECT_EQ(extended->GetApproximationDistance(), 2.0);
    EXPECT_EQ(model_.LastCardGroup(), Interface::kFrequencyGroup);

    EXPECT_EQ(FatalText([&] { Card("EK", [](Interface& m) { m.SelectKernel(1); }); }),
              "Interface : INVALID PROPAGATOR");
    EXPECT_EQ(model_.GetKernel(), extended);
}

TEST_F(ControlCardTest, SweepIsCheckedAsTheRunsStepIt) {
    // 1.9000000000000004 - 19 x 0.1 is above 0, but 19 steps of -0.1 end at
    // -1.9e-16 MHz.
    EXPECT_EQ(FatalText([&] {
                  Card("FR", [](Interface& m) { m.SetFrequency(1.9000000000000004, -0.1, 0, 20); });
              }),
              "Interface : Every frequency must be greater than 0 MHz on card NO. 1 FR");
    // 0.30000000000000004 - 3 x 0.1 is 0, but the steps end at 2.8e-17 MHz:
    // every frequency the runs reach is positive.
    Card("FR", [](Interface& m) { m.SetFrequency(0.30000000000000004, -0.1, 0, 4); });
    EXPECT_EQ(model_.FrequencyCount(), 4);
}

// A result that is not a finite number ends the run at the first print that
// would show it, naming it, instead of being printed (with exit code 0, as
// runs once did): the currents of a solution, a far field, a near field. The
// deck refuses the values that made such results; this stands behind any
// fault that still might. A voltage and a dipole moment that are no number
// stand for such a fault here.
TEST(ResultGuard, ResultsThatAreNoNumbersAreNotPrinted) {
    InitConstants();
    const OutputCapture output;
    const double notANumber = std::nan("");
    Interface dipole(String(""), 1);
    dipole.GenerateWire(1, 5, 0, 0, -0.25, 0, 0, 0.25, 0.001, 1, 1, 0.001, 0.001);
    dipole.EndGeometry();
    dipole.SetCard(1, String("EX"));
    dipole.AddVoltageSource(Complex(notANumber, 0), 1, 3, 0, 0);
    EXPECT_EQ(FatalText([&] { dipole.Execute(); }),
              "MOMBase : The solution at 299.793 MHz gives segment 1 a current that is not a "
              "finite number");

    // A plate lit by a dipole, without wires: the pattern and the near field
    // come from the source and the rays alone.
    const auto litPlate = [notANumber](Interface& model) {
        model.SetCard(1, String("PL"));
        model.AddPlate(1, 0, {}, {{-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}});
        model.EndGeometry();
        model.SetCard(1, String("EX"));
        model.AddIdealDipole(0, 0, 1, 90, 0, notANumber);
    };
    Interface pattern(String(""), 1);
    litPlate(pattern);
    EXPECT_EQ(FatalText([&] {
                  pattern.RequestRadiationPattern(1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  GndCliff::kCardShape);
              }),
              "RadPat : The far field at theta 0.00, phi 0.00 degrees is not a finite number");
    Interface nearField(String(""), 1);
    litPlate(nearField);
    EXPECT_EQ(FatalText([&] { nearField.RequestNearEField(0, 1, 1, 1, 0.5, 0.5, 0.5, 0, 0, 0); }),
              "NearFieldRequest : The field at (0.5, 0.5, 0.5) m is not a finite number");
}

// Currents beyond 1e154 A are finite, but the powers and gains formed from
// their squares are not (a near-singular solve once gave 1e270 A and printed
// RADIATED POWER= -NAN and infinite gains with exit code 0). The budget of an
// unloaded wire loses nothing whatever its current; a budget or a gain that
// is not a finite number ends the run. Voltages past the card's range stand
// for such a solve.
TEST(ResultGuard, PowersAndGainsOfHugeCurrentsAreFiniteOrNotPrinted) {
    InitConstants();
    const struct {
        double voltage;
        const char* error;
        const char* budget;
    } cases[] = {
        // I = V / 106 ohm = 4.7e152 A: V I / 2 = 1.2e307 W, but |I|^2
        // and |E|^2 (E about 72 I V/m at 1 m) overflow.
        {5e154, "RadPat : The far field at theta 90.00, phi 0.00 degrees is not a finite number",
         "STRUCTURE LOSS=  0.0000E+00 WATTS"},
        // V I / 2 = 7e597 W.
        {1e300,
         "NECSegST : The power budget at 299.793 MHz is not a finite number: input power inf W, "
         "structure loss 0 W, network loss 0 W",
         nullptr},
    };
    for (const auto& c : cases) {
        test::CapturedOutput output;
        Interface dipole(String(""), 1);
        dipole.GenerateWire(1, 5, 0, 0, -0.25, 0, 0, 0.25, 0.001, 1, 1, 0.001, 0.001);
        dipole.EndGeometry();
        dipole.SetCard(1, String("EX"));
        dipole.AddVoltageSource(Complex(c.voltage, 0), 1, 3, 0, 0);
        dipole.SetCard(2, String("RP"));
        EXPECT_EQ(FatalText([&] {
                      dipole.RequestRadiationPattern(1, 1, 1, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0,
                                                     GndCliff::kCardShape);
                  }),
                  c.error)
            << c.voltage;
        const std::string printed = output.Text();
        EXPECT_EQ(printed.find("NAN"), std::string::npos) << printed;
        if (c.budget == nullptr) continue;
        EXPECT_NE(printed.find(c.budget), std::string::npos) << printed;
        // Three-digit exponents keep the blanks between the columns.
        EXPECT_EQ(test::InputParameters(printed).size(), 1u) << printed;
    }
}

}  // namespace
}  // namespace orvo
