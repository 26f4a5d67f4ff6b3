// The loads of the LD cards: their rows of the loading block, printed once
// until reset, and the shared ownership by reference count.

#include <gtest/gtest.h>

#include <string>

#include "Load.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::CountedLoad;

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The location columns of a load of tag 3 on segments 4 to 6.
const std::string kLocation = "  " + std::string("    3    4    6");

TEST(LoadDisplayTest, RowOfEachKind) {
    struct Case {
        const char* kind;
        Load* load;
        std::string row;
    };
    const std::string rlcValues = "   " + std::string("    1.000E+01    2.000E-06    3.000E-12");
    Case cases[] = {
        {"series", new SeriesLoad(3, 4, 6, 10.0, 3e-12, 2e-6),
         kLocation + rlcValues + Blanks(43) + "SERIES\n\n"},
        {"parallel", new ParallelLoad(3, 4, 6, 10.0, 3e-12, 2e-6),
         kLocation + rlcValues + Blanks(43) + "PARALLEL\n\n"},
        {"series per metre", new SeriesPerMeterLoad(3, 4, 6, 10.0, 3e-12, 2e-6),
         kLocation + rlcValues + Blanks(43) + "SERIES (PER METER)\n\n"},
        {"parallel per metre", new ParallelPerMeterLoad(3, 4, 6, 10.0, 3e-12, 2e-6),
         kLocation + rlcValues + Blanks(43) + "PARALLEL (PER METER)\n\n"},
        {"fixed impedance", new FixedImpedanceLoad(3, 4, 6, 50.0, -25.0),
         kLocation + Blanks(43) + "    5.000E+01   -2.500E+01" + Blanks(16) +
             "FIXED IMPEDANCE\n\n"},
        {"wire conductivity", new WireConductivityLoad(3, 4, 6, 5.8e7),
         kLocation + Blanks(69) + "    5.800E+07" + Blanks(3) + "WIRE\n\n"},
        // The coating row alone ends with a single line end.
        {"coating", new CoatedWireLoad(3, 4, 6, -0.5, 2.25, 0.0015),
         kLocation + Blanks(7) + "SIGMA= -0.5000, EPSILONR=  2.2500, RADIUS=  0.0015" + Blanks(30) +
             "WIRE DIELECTRIC COATING\n"},
    };
    for (Case& c : cases) {
        CapturedOutput output;
        c.load->Display(output.File());
        EXPECT_EQ(output.Text(), c.row) << c.kind;
        // Printed once until the mark is reset.
        c.load->Display(output.File());
        EXPECT_EQ(output.Text(), "") << c.kind;
        c.load->ResetPrinted();
        c.load->Display(output.File());
        EXPECT_EQ(output.Text(), c.row) << c.kind;
        delete c.load;
    }
}

TEST(LoadReleaseTest, LastReferenceDeletesTheLoad) {
    int destroyed = 0;
    Load* load = new CountedLoad(&destroyed);
    load->AddReference();
    load->AddReference();
    Load* holder1 = load;
    Load* holder2 = load;
    Load::Release(holder1);
    EXPECT_EQ(holder1, nullptr);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(load->ReferenceCount(), 1);
    Load::Release(holder2);
    EXPECT_EQ(destroyed, 1);
    Load* none = nullptr;
    Load::Release(none);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace orvo
