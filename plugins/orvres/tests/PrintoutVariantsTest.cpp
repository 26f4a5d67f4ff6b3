// The reader on variants of the engine's print-outs, driven without a host:
// blocks that the engine of this build does not print yet (plates,
// cylinders, field sources) inserted in the engine's layout, a request card
// numbered above 99, and a banner that moves the columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

#include "ExtractionUtility.h"
#include "GroupRecords.h"
#include "HostStub.h"
#include "PrintoutText.h"
#include "ReportError.h"

namespace orvres {
namespace test {
namespace {

std::string PrintoutPath(const std::string& name) {
    return std::string(ORVRES_PRINTOUTS) + "/" + name;
}

MatlabValue Text(const std::string& text) { return MatlabValue::Text(text); }
MatlabValue Number(double value) { return MatlabValue::Scalar(value); }

// Lines inserted after the line (0-based) of the print-out that after gives.
struct Insertion {
    std::function<std::size_t(const PrintoutText&)> after;
    std::vector<std::string> lines;
};

// After the heading's two lines below it (the empty line and COORDINATES IN
// METERS) and the empty line after them.
std::function<std::size_t(const PrintoutText&)> BelowHeading(const std::string& heading) {
    return [heading](const PrintoutText& text) { return text.After(heading, 0) + 2; };
}

class PrintoutVariants : public testing::Test {
protected:
    void TearDown() override {
        for (const std::string& path : written_) std::remove(path.c_str());
    }

    // The engine's print-out name with the insertions; the path of the file
    // written.
    std::string Variant(const std::string& name, const std::string& suffix,
                        const std::vector<Insertion>& insertions) {
        const PrintoutText text(PrintoutPath(name));
        std::vector<std::size_t> places;
        for (const Insertion& insertion : insertions) places.push_back(insertion.after(text));
        const std::string path = testing::TempDir() + "orvres_variant_" + suffix;
        std::ofstream out(path);
        for (std::size_t i = 0; i < text.LineCount(); ++i) {
            out << text.Lines()[i] << "\n";
            for (std::size_t k = 0; k < insertions.size(); ++k) {
                if (places[k] != i) continue;
                for (const std::string& line : insertions[k].lines) out << line << "\n";
            }
        }
        written_.push_back(path);
        return path;
    }

    MatlabValue Run(const std::vector<MatlabValue>& arguments) { return *utility_.Run(arguments); }

    ExtractionUtility utility_;
    std::vector<std::string> written_;
};

TEST_F(PrintoutVariants, PlatesAndCylindersInTheStructure) {
    const std::vector<std::string> plates = {
        "\t\tPlate 1 has 4 edges and 2 dielectric layers ",
        "\t\tPlate transparent : TRUE ",
        "",
        "\t\t\tDielectric layer number : 1",
        "\t\t\tThickness                      = 0.010000 ",
        "\t\t\tConductivity                   = 0.001000 ",
        "\t\t\tRelative permittivity          = 4.000000 ",
        "\t\t\tRelative permeability          = 1.000000 ",
        "",
        "\t\t\tDielectric layer number : 2",
        "\t\t\tThickness                      = 0.020000 ",
        "\t\t\tConductivity                   = 0.000000 ",
        "\t\t\tRelative permittivity          = 2.500000 ",
        "\t\t\tRelative permeability          = 1.000000 ",
        "",
        "\t\tCoordinates of corner 1 :   0.00   0.00   0.00  active",
        "\t\tCoordinates of corner 2 :   1.00   0.00   0.00  inactive",
        "\t\tCoordinates of corner 3 :   1.00   1.00  -0.50  active",
        "\t\tCoordinates of corner 4 :   0.00   1.00  -0.50  active",
        "",
        "\t\tPlate 2 has 3 edges and 0 dielectric layers ",
        "\t\tCoordinates of corner 1 :   2.00   0.00   0.00  active",
        "\t\tCoordinates of corner 2 :   3.00   0.00   0.00  active",
        "\t\tCoordinates of corner 3 :   2.00   1.00   0.00  inactive",
        "",
    };
    const std::vector<std::string> cylinders = {
        "\t\tCylinder 1 ",
        "\t\tLocation           :  1.00   2.00   3.00  ",
        "\t\tLength             :  2.00 m ",
        "\t\tRadius (X)         :  0.50 m ",
        "\t\tRadius (Y)         :  0.25 m ",
        "\t\tTop diffraction    : TRUE ",
        "\t\tBottom diffraction : FALSE ",
        "\t\tElevation of end 1 : 90.00 degrees ",
        "\t\tElevation of end 2 : 80.00 degrees ",
        "\t\tOrientation (deg)  : 10.00  20.00  30.00  degrees ",
        "",
    };
    const std::string path = Variant("sweep.out", "plates.out",
                                     {{BelowHeading("- - - - PLATE DATA - - - -"), plates},
                                      {BelowHeading("- - - - CYLINDER DATA - - - -"), cylinders}});
    Run({Text("extract"), Text(path)});
    const MatlabValue structure = Run({Text("structure"), Number(1)});
    const MatlabValue& plateArray = structure.Field(0, "gtdplate");
    ASSERT_EQ(plateArray.Count(), 2u);
    const MatlabValue& layer = plateArray.Field(0, "layer");
    EXPECT_EQ(layer.Field(0, "thickness").RealPart(), (std::vector<double>{0.01f, 0.02f}));
    EXPECT_EQ(layer.Field(0, "permittivity").RealPart(), (std::vector<double>{4.0, 2.5}));
    const MatlabValue& vertex = plateArray.Field(0, "vertex");
    EXPECT_EQ(vertex.Dimensions(), (std::vector<std::size_t>{4, 3}));
    EXPECT_EQ(vertex.RealPart(), (std::vector<double>{0, 1, 1, 0, 0, 0, 1, 1, 0, 0, -0.5, -0.5}));
    EXPECT_EQ(plateArray.Field(0, "active").RealPart(), (std::vector<double>{1, 0, 1, 1}));
    // Without layers: four empty layer columns.
    EXPECT_EQ(plateArray.Field(1, "layer").Field(0, "conductivity").Dimensions(),
              (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(plateArray.Field(1, "active").RealPart(), (std::vector<double>{1, 1, 0}));
    // radius x, radius y, length, elevations, diffractions, location,
    // orientation.
    EXPECT_EQ(structure.Field(0, "gtdcyl").RealPart(),
              (std::vector<double>{0.5, 0.25, 2, 90, 80, 1, 0, 1, 2, 3, 10, 20, 30}));
    EXPECT_EQ(structure.Field(0, "momsegments").Rows(), 20u) << "the wires are read as before";
}

// One EXCITATION block holding two plane waves, a current source and a
// measured source, in the engine's layout of field sources: each becomes a
// source of the simulation (the block once kept only its first).
TEST_F(PrintoutVariants, ExcitationBlockWithSeveralFieldSources) {
    const std::vector<std::string> block = {
        "",
        "",
        "",
        "                                       - - - EXCITATION - - -",
        "",
        "   PLANE WAVE    THETA=  45.00 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
        "AXIAL RATIO=  0.000 ",
        "   PLANE WAVE    THETA= -120.00 DEG,  PHI= 190.00 DEG,  ETA=  10.00 DEG,  TYPE -RIGHT    "
        "AXIAL RATIO= 0.500 ",
        "                              POSITION (METERS)              ORIENTATION (DEG) ",
        "                           X            Y            Z          ALPHA     BETA    DIPOLE "
        "MOMENT ",
        "",
        "   CURRENT SOURCE       0.10000      0.20000      0.30000      30.00     45.00       "
        "1.500 ",
        "   SIMULATED SOURCE : File pattern.out",
        "                      Pattern number 2",
        "                      Location ( 0.00,  0.00,  0.00) ",
        "                      Orientation : x-axis ( 0.00 deg.) ",
        "                                    y-axis ( 0.00 deg.) ",
        "                                    z-axis ( 0.00 deg.) ",
        "                      Gain offset = 0.000000 ",
        "                      Input power = 1.000000e+00 ",
        "",
        "",
    };
    // After the frequency block of the second structure's simulation.
    const std::string path =
        Variant("structures.out", "excitation.out",
                {{[](const PrintoutText& text) {
                      return text.After("- - - - - - FREQUENCY - - - - - -", 4) + 2;
                  },
                  block}});
    HostOutput().clear();
    const MatlabValue summary = Run({Text("extract"), Text(path)});
    EXPECT_EQ(HostOutput(), "") << "no warning";
    const MatlabValue& excitations = summary.Field(0, "model").Field(1, "excitations");
    ASSERT_EQ(excitations.Count(), 4u);
    const double types[4] = {1, 2, 4, 0};
    const std::vector<double> parameters[4] = {
        {45, 30, 0, 0, -999, -999, -999},
        {-120, 190, 10, 0.5, -999, -999, -999},
        {0.1f, 0.2f, 0.3f, 0, 60, 45, 1.5},
        {1, 1, 1, 0, -999, -999, -999},
    };
    for (std::size_t g = 0; g < 4; ++g) {
        EXPECT_EQ(excitations.Field(g, "type").Real(0), types[g]) << g;
        EXPECT_EQ(excitations.Field(g, "parameters").RealPart(), parameters[g]) << g;
        EXPECT_EQ(excitations.Field(g, "sim").RealPart(), std::vector<double>{1}) << g;
    }
}

// A simulation that starts at another heading takes its frequency from an
// FR echo; from card 100 on the number joins its word ("NO.100"), which
// once left the frequency unread.
TEST_F(PrintoutVariants, FrequencyFromACardNumberedAboveNinetyNine) {
    const std::vector<std::string> block = {
        "***** DATA CARD NO. 99   EK   0     0     0     0  0.00000E+00 0.00000E+00 0.00000E+00 "
        "0.00000E+00 0.00000E+00 0.00000E+00   ",
        "                               - - - MATRIX TIMING - - -",
        "***** DATA CARD NO.100   FR   0     1     0     0  1.23450E+02 0.00000E+00 0.00000E+00 "
        "0.00000E+00 0.00000E+00 0.00000E+00   ",
    };
    // Before the second structure's EN echo.
    const std::string path =
        Variant("structures.out", "fr100.out",
                {{[](const PrintoutText& text) { return text.After("EN   0", 0) - 2; }, block}});
    const MatlabValue summary = Run({Text("extract"), Text(path)});
    const std::vector<double>& frequencies =
        summary.Field(0, "model").Field(1, "frequency").RealPart();
    ASSERT_EQ(frequencies.size(), 2u);
    EXPECT_EQ(frequencies[1], 123.45f);
}

// A banner with 37 leading blanks and no word ORVANE moves every column two
// to the right: rows moved with it read as before.
TEST_F(PrintoutVariants, ColumnsFollowTheBanner) {
    const PrintoutText text(PrintoutPath("sweep.out"));
    const std::string path = testing::TempDir() + "orvres_variant_moved.out";
    {
        std::ofstream out(path);
        for (const std::string& line : text.Lines()) {
            if (line.find("ORVANE NUMERICAL ELECTROMAGNETICS CODE") != std::string::npos) {
                out << std::string(37, ' ') << "NUMERICAL ELECTROMAGNETICS CODE\n";
            } else {
                out << "  " << line << "\n";
            }
        }
    }
    written_.push_back(path);
    Run({Text("extract"), Text(PrintoutPath("sweep.out"))});
    Run({Text("extract"), Text(path)});
    for (const char* command : {"rpFields", "currents"}) {
        const MatlabValue original = Run({Text(command), Number(1)});
        const MatlabValue moved = Run({Text(command), Number(2)});
        const std::string field = std::string(command) == "rpFields" ? "field" : "currents";
        EXPECT_EQ(moved.Field(0, field).RealPart(), original.Field(0, field).RealPart()) << command;
    }
    const MatlabValue original = Run({Text("impedance"), Number(1), Number(2)});
    const MatlabValue moved = Run({Text("impedance"), Number(2), Number(2)});
    EXPECT_EQ(moved.Field(0, "impedance").RealPart(), original.Field(0, "impedance").RealPart());
    EXPECT_EQ(moved.Field(0, "impedance").ImaginaryPart(),
              original.Field(0, "impedance").ImaginaryPart());
}

// The engine writes the symmetry line with four leading blanks, two more
// than the columns of the counts expect (which read the flag as 0 and the
// cell as empty): the counts are read after their equals signs.
TEST(ResultsStore, SymmetryOfTheStructure) {
    struct Case {
        const char* printout;
        const char* symmetry;
        int cell;
        int segments;
    };
    for (const Case c :
         {Case{"symmetry.out", "ROTATIONAL", 3, 12}, Case{"sweep.out", "NONE", 20, 20}}) {
        ResultsDatabase database;
        ASSERT_TRUE(database.ExtractFile(PrintoutPath(c.printout).c_str()));
        const StructureData* structure = database.GetStructure(1);
        ASSERT_NE(structure, nullptr);
        EXPECT_STREQ(structure->GetSymmetry().Text(), c.symmetry);
        EXPECT_EQ(structure->GetSegmentsInCell(), c.cell);
        EXPECT_EQ(structure->GetSegmentCount(), c.segments);
    }
}

// A comment line of 256 characters or more once ended the reading there,
// losing the rest of the print-out: it is read in pieces now.
TEST_F(PrintoutVariants, LongCommentLineIsReadInPieces) {
    const std::string path = Variant(
        "sweep.out", "long.out",
        {{[](const PrintoutText& text) { return text.After("- - - - COMMENTS - - - -", 0) + 2; },
          {std::string(24, ' ') + std::string(300, 'c')}}});
    const MatlabValue summary = Run({Text("extract"), Text(path)});
    const MatlabValue& model = summary.Field(0, "model");
    EXPECT_EQ(model.Field(0, "frequency").Count(), 3u);
    EXPECT_EQ(model.Field(0, "description").Rows(), 5u)
        << "the long line in two pieces, then the three comments";
    EXPECT_EQ(Run({Text("currents"), Number(1)}).Field(0, "currents").Columns(), 3u);
}

// Grouping once left a group empty when its opener was not equal to itself
// (a voltage or a grid angle that was not a number), and the answer then
// read the first item of the empty group: the opener always heads its
// group.
TEST(Grouping, EveryItemHeadsOrJoinsAGroup) {
    const std::vector<double> items = {1.0, std::nan(""), 2.0, 1.0, std::nan(""), 2.0};
    const auto groups = GroupIndices(
        items.size(), [&items](std::size_t i, std::size_t j) { return items[i] == items[j]; });
    const std::vector<std::vector<std::size_t>> expected = {{0, 3}, {1}, {2, 5}, {4}};
    EXPECT_EQ(groups, expected);
}

TEST_F(PrintoutVariants, ExitCallsPauseAndAnswersNothing) {
    HostFunctionsCalled().clear();
    EXPECT_FALSE(utility_.Run({Text("Exit")}).has_value());
    EXPECT_EQ(HostFunctionsCalled(), std::vector<std::string>{"pause"});
}

}  // namespace
}  // namespace test
}  // namespace orvres
