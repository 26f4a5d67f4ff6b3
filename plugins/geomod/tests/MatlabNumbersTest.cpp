// The model editor's number readers of the MATLAB bridge, with their warning
// dialogs shown through the scripted host and their MATLAB errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// One field value read by both readers: the value each gives and the dialog
// each shows (empty when none).
struct NumberCase {
    const char* what;
    MatlabValue field;
    float floatValue;
    const char* floatDialog;
    Complex complexValue;
    const char* complexDialog;
};

class MatlabNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }

    static std::string LastDialog(const char* title) {
        const auto& dialogs = ScriptedHost::Instance().Dialogs();
        if (dialogs.empty()) return std::string();
        EXPECT_EQ(dialogs.back().title, title);
        return dialogs.back().message;
    }
};

TEST_F(MatlabNumbersTest, ReadersTakeTheFirstValueAndWarnAboutClassAndCount) {
    const std::string single = "Extracting single entry from a double array : fieldName = v";
    const std::string singleComplex =
        "Extracting single entry from a complex array : fieldName = v";
    const std::vector<NumberCase> cases = {
        {"scalar", Row({2.5}), 2.5f, "", Complex(2.5, 0.0), ""},
        {"complex scalar", Row({1.5}, {-3.0}), 1.5f, "", Complex(1.5, -3.0), ""},
        {"row", Row({1, 2, 3}), 1.0f, single.c_str(), Complex(1.0, 0.0), singleComplex.c_str()},
        {"complex row", Row({2, 3}, {4, 5}), 2.0f, single.c_str(), Complex(2.0, 4.0),
         singleComplex.c_str()},
        {"empty", MatlabValue(), 0.0f, single.c_str(), Complex(), singleComplex.c_str()},
        {"text", MatlabValue::Text("abc"), 0.0f,
         "Trying to extract float from non-float data : fieldName = v", Complex(),
         "Trying to extract complex from non-complex data : fieldName = v"},
        {"int32", MatlabValue::Other({1, 1}, true, false, false), 0.0f,
         "Trying to extract float from non-float data : fieldName = v", Complex(),
         "Trying to extract complex from non-complex data : fieldName = v"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MatlabValue structure = StructWith("v", c.field);
        ScriptedHost::Instance().Reset();
        EXPECT_EQ(plugin::ExtractFloat(structure, "v"), c.floatValue);
        EXPECT_EQ(LastDialog("ExtractFloat"), c.floatDialog);
        ScriptedHost::Instance().Reset();
        EXPECT_TRUE(plugin::ExtractComplex(structure, "v") == c.complexValue);
        EXPECT_EQ(LastDialog("ExtractComplex"), c.complexDialog);
    }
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
