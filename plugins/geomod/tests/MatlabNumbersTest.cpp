// The model editor's number readers of the MATLAB bridge, with their warning
// dialogs shown through the scripted host and their MATLAB errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "MatlabNumbers.h"
#include "ReportError.h"
#include "ScriptedHost.h"

namespace {

using geomod::test::ScriptedHost;
using plugin::MatlabValue;

MatlabValue Row(const std::vector<double>& values, const std::vector<double>& imaginary = {}) {
    return MatlabValue::Doubles({1, values.size()}, values, imaginary, false);
}

MatlabValue StructWith(const std::string& name, const MatlabValue& value) {
    MatlabValue structure = MatlabValue::Structs({1, 1}, {name});
    structure.Field(0, name) = value;
    return structure;
}

class MatlabNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }
};

std::ostream& operator<<(std::ostream& out, const Complex& value) {
    return out << value.Real() << (value.Imag() < 0 ? "" : "+") << value.Imag() << "i";
}

// What a reader gives for a field: its value, or the MATLAB error that ends
// the call.
template <typename Read>
std::string Outcome(Read read) {
    try {
        std::ostringstream text;
        text << read();
        return text.str();
    } catch (const HostCallError& error) {
        return std::string("error: ") + error.what();
    }
}

// Each reader takes one finite number of its kind and refuses everything
// else, naming the field and what it holds: the editor wrote NaN and Inf to
// its decks as NAN and INF, took text and [] as 0, [1 2] as 1 and 2.5 as
// the segment 2, each after a warning at most.
TEST_F(MatlabNumbersTest, ReadersTakeOneFiniteNumberOfTheirKindAndRefuseTheRest) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const std::string real = "error: Field 'v' must hold one finite real number: it holds ";
    const std::string whole = "error: Field 'v' must hold one whole number: it holds ";
    const std::string number = "error: Field 'v' must hold one finite number: it holds ";
    struct Case {
        const char* what;
        MatlabValue field;
        std::string asFloat;
        std::string asInteger;
        std::string asComplex;
    };
    const std::vector<Case> cases = {
        {"whole", Row({7}), "7", "7", "7+0i"},
        {"negative whole", Row({-3}), "-3", "-3", "-3+0i"},
        {"fraction", Row({2.5}), "2.5", whole + "2.5", "2.5+0i"},
        {"complex", Row({1.5}, {-3.0}), real + "1.5-3i", whole + "1.5-3i", "1.5-3i"},
        {"row", Row({1, 2}), real + "2 values", whole + "2 values", number + "2 values"},
        {"empty", MatlabValue(), real + "0 values", whole + "0 values", number + "0 values"},
        {"text", MatlabValue::Text("1"), real + "text", whole + "text", number + "text"},
        {"int32", MatlabValue::Other({1, 1}, true, false, false),
         real + "a value of a class other than double",
         whole + "a value of a class other than double",
         number + "a value of a class other than double"},
        {"cell", MatlabValue::Cells({1, 1}), real + "a cell array", whole + "a cell array",
         number + "a cell array"},
        {"NaN", Row({nan}), real + "NaN", whole + "NaN", number + "NaN"},
        {"Inf", Row({inf}), real + "Inf", whole + "Inf", number + "Inf"},
        {"-Inf", Row({-inf}), real + "-Inf", whole + "-Inf", number + "-Inf"},
        {"NaN imaginary part", Row({1}, {nan}), real + "NaN", whole + "NaN", number + "NaN"},
        // Single precision is what the decks hold: 3.4e38 is its largest.
        {"beyond single", Row({1e39}), real + "1e+39", whole + "1e+39", number + "1e+39"},
        {"beyond int", Row({3e9}), "3e+09", whole + "3e+09", "3e+09+0i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MatlabValue structure = StructWith("v", c.field);
        EXPECT_EQ(Outcome([&] { return plugin::ExtractFloat(structure, "v"); }), c.asFloat);
        EXPECT_EQ(Outcome([&] { return plugin::ExtractInteger(structure, "v"); }), c.asInteger);
        EXPECT_EQ(Outcome([&] { return plugin::ExtractComplex(structure, "v"); }), c.asComplex);
    }
    EXPECT_TRUE(ScriptedHost::Instance().Dialogs().empty());
}

// Where the caller says what the struct describes, the error names it.
TEST_F(MatlabNumbersTest, RefusalNamesTheStruct) {
    const MatlabValue structure = StructWith("voltage", Row({std::nan("")}));
    EXPECT_EQ(Outcome([&] { return plugin::ExtractComplex(structure, "voltage", "AFVS source"); }),
              "error: The AFVS source struct's field 'voltage' must hold one finite number: it "
              "holds NaN");
}

// A missing field ends the call naming the field, for a complex value too
// (whose message once named none), and the struct where the caller says
// what it describes.
TEST_F(MatlabNumbersTest, MissingFieldEndsTheCallNamingIt) {
    const MatlabValue structure = StructWith("v", Row({1}));
    const struct {
        const char* use;
        const char* floatError;
        const char* complexError;
    } cases[] = {
        {"", "Trying to extract float from nonexistant field in struct : fieldName = w",
         "Trying to extract complex from nonexistant field in struct : fieldName = w"},
        {"SeriesRLC load",
         "Trying to extract float from nonexistant field in struct : fieldName = w (the "
         "SeriesRLC load struct needs the field 'w')",
         "Trying to extract complex from nonexistant field in struct : fieldName = w (the "
         "SeriesRLC load struct needs the field 'w')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use);
        try {
            plugin::ExtractFloat(structure, "w", c.use);
            ADD_FAILURE() << "no MATLAB error";
        } catch (const HostCallError& error) {
            EXPECT_STREQ(error.what(), c.floatError);
        }
        try {
            plugin::ExtractComplex(structure, "w", c.use);
            ADD_FAILURE() << "no MATLAB error";
        } catch (const HostCallError& error) {
            EXPECT_STREQ(error.what(), c.complexError);
        }
    }
    try {
        plugin::ExtractComplex(MatlabValue(), "v");
        FAIL() << "no MATLAB error";
    } catch (const HostCallError& error) {
        EXPECT_STREQ(error.what(),
                     "Trying to extract complex from nonexistant field in struct : fieldName = v");
    }
    EXPECT_TRUE(ScriptedHost::Instance().Dialogs().empty());
}

TEST_F(MatlabNumbersTest, ComplexScalarKeepsBothParts) {
    const MatlabValue value = plugin::CreateMatlabComplex(Complex(1.5, -2.25e-9));
    ASSERT_EQ(value.Rows(), 1u);
    ASSERT_EQ(value.Columns(), 1u);
    ASSERT_TRUE(value.IsComplex());
    EXPECT_EQ(value.Real(0), 1.5);
    EXPECT_EQ(value.ImaginaryPart()[0], -2.25e-9);
}

// Counts and indices come as doubles: truncated toward zero, and held
// within int where a plain conversion would overflow.
TEST(TruncatedIntTest, TruncatesTowardZeroWithinInt) {
    struct Case {
        double value;
        int expected;
    };
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{0.0, 0}, Case{1e30, most},
                          Case{-1e30, least}, Case{std::numeric_limits<double>::infinity(), most},
                          Case{std::nan(""), 0}, Case{2147483647.5, most}}) {
        EXPECT_EQ(plugin::TruncatedInt(c.value), c.expected) << c.value;
    }
}

}  // namespace
