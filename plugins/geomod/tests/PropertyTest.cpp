// Assembly properties: their values from MATLAB and back, and their
// structure-file records written and read back, old and damaged ones too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeckText.h"
#include "Property.h"
#include "ReportError.h"
#include "ScriptedHost.h"

namespace {

using geomod::Property;
using geomod::test::ReadText;
using geomod::test::ScratchPath;
using geomod::test::ScriptedHost;
using geomod::test::WriteText;
using plugin::MatlabValue;

// A 1 x 1 struct with the given fields and values.
MatlabValue Struct(const std::vector<std::pair<std::string, MatlabValue>>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    MatlabValue structure = MatlabValue::Structs({1, 1}, names);
    for (const auto& field : fields) structure.Field(0, field.first) = field.second;
    return structure;
}

// A rows x cols double matrix from its values row by row.
MatlabValue Matrix(std::size_t rows, std::size_t cols, const std::vector<double>& byRow,
                   const std::vector<double>& imaginaryByRow = {}) {
    std::vector<double> real(rows * cols);
    std::vector<double> imaginary(imaginaryByRow.empty() ? 0 : rows * cols);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            real[c * rows + r] = byRow[r * cols + c];
            if (!imaginary.empty()) imaginary[c * rows + r] = imaginaryByRow[r * cols + c];
        }
    }
    return MatlabValue::Doubles({rows, cols}, real, imaginary, false);
}

Property Made(const std::string& name, const MatlabValue& value) {
    return Property(Struct({{"name", MatlabValue::Text(name)}, {"value", value}}), 0);
}

// Both MATLAB values hold the same class, size and numbers.
void ExpectSameValue(const MatlabValue& actual, const MatlabValue& expected) {
    EXPECT_EQ(actual.GetKind(), expected.GetKind());
    EXPECT_EQ(actual.Dimensions(), expected.Dimensions());
    EXPECT_EQ(actual.RealPart(), expected.RealPart());
    EXPECT_EQ(actual.ImaginaryPart(), expected.ImaginaryPart());
    EXPECT_EQ(actual.Characters(), expected.Characters());
}

class PropertyTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }

    static std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const auto& dialog : ScriptedHost::Instance().Dialogs()) {
            EXPECT_EQ(dialog.title, "Property");
            messages.push_back(dialog.message);
        }
        return messages;
    }

    // The record of property, as written.
    static std::string Record(const Property& property) {
        const std::string path = ScratchPath("property.str");
        std::FILE* file = std::fopen(path.c_str(), "w");
        property.Write(file);
        std::fclose(file);
        return ReadText(path);
    }

    // Reads the property of record into target; Read's result.
    static int ReadInto(Property& target, const std::string& record) {
        const std::string path = ScratchPath("property-in.str");
        WriteText(path, record);
        std::FILE* file = std::fopen(path.c_str(), "r");
        const int result = target.Read(file);
        std::fclose(file);
        return result;
    }
};

TEST_F(PropertyTest, ValuesFromMatlabAreHeldRowByRow) {
    const Property symmetry = Made("useSymmetry", Matrix(1, 1, {1}));
    EXPECT_EQ(symmetry.GetType(), Property::kReal);
    EXPECT_EQ(symmetry.GetFloatValue(1, 1), 1.0f);

    const Property square = Made("square", Matrix(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(square.GetRows(), 2);
    EXPECT_EQ(square.GetCols(), 2);
    EXPECT_EQ(square.GetFloatValue(2, 1), 3.0f);
    EXPECT_EQ(square.GetFloatValue(1, 2), 2.0f);
    ExpectSameValue(square.GetMatlabValue(), Matrix(2, 2, {1, 2, 3, 4}));

    const MatlabValue complex = Matrix(2, 1, {1.5, -2}, {0.25, 4});
    ExpectSameValue(Made("z", complex).GetMatlabValue(), complex);
    ExpectSameValue(Made("file", MatlabValue::Text("my deck.nec")).GetMatlabValue(),
                    MatlabValue::Text("my deck.nec"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PropertyTest, StructFieldsOtherThanNameAndValueAreWarnedAbout) {
    const Property property(Struct({{"name", MatlabValue::Text("location")},
                                    {"value", Matrix(1, 3, {0, 0, 1.5})},
                                    {"comment", MatlabValue::Text("where")}}),
                            0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Not all fields will be set, setting 3 fields",
                                                    "Invalid field setting property <comment>"}));
    EXPECT_EQ(property.GetName(), "location");
    EXPECT_EQ(property.GetFloatValue(1, 3), 1.5f);
}

TEST_F(PropertyTest, WrongUseIsReportedAndChangesNothing) {
    Property row = Made("row", Matrix(1, 3, {1, 2, 3}));
    EXPECT_EQ(row.GetFloatValue(1, 4), 1.0f);
    row.SetFloatValue(0, 1, 9);
    Property text = Made("text", MatlabValue::Text("abc"));
    text.SetFloatValue(1, 1, 9);
    EXPECT_EQ(text.GetStringValue(), "abc");
    EXPECT_EQ(row.GetStringValue(), "");
    Property integers = Made("count", MatlabValue::Other({1, 1}, true, false, false));
    EXPECT_EQ(integers.GetType(), Property::kNoValue);
    Record(integers);
    Made("", MatlabValue());
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Trying to get a float value at position (1, 4) (maxValues = 1, 3)",
                              "Trying to set a float value at position (0, 1) (maxValues = 1, 3)",
                              "Trying to set a float value for a non-float property",
                              "Trying to set a string value for a non-string property",
                              "Saving unknown property type"}));
    EXPECT_EQ(text.GetType(), Property::kText);
    EXPECT_EQ(row.GetFloatValue(1, 1), 1.0f);
}

TEST_F(PropertyTest, NameOfEmptyValueIsRefused) {
    Property property = Made("kept", Matrix(1, 1, {2}));
    property.SetName(MatlabValue());
    EXPECT_EQ(property.GetName(), "kept");
    EXPECT_EQ(Messages(), std::vector<std::string>{"No value given for name in SetName"});
}

TEST_F(PropertyTest, RecordLayout) {
    EXPECT_EQ(Record(Made("location", Matrix(1, 3, {0, 0, 1.5}))),
              "2\nlocation\n1\n1 3\n0.000000 0.000000 1.500000 \n");
    EXPECT_EQ(Record(Made("fileName", MatlabValue::Text("my deck.nec"))),
              "2\nfileName\n3\n0 0\n11\nmy deck.nec\n");
    EXPECT_EQ(Record(Made("z", Matrix(1, 1, {0.5}, {-2}))), "2\nz\n2\n1 1\n0.500000 -2.000000 \n");
}

TEST_F(PropertyTest, RecordsReadBackEqual) {
    const std::vector<std::pair<std::string, MatlabValue>> values = {
        {"awkward", Matrix(2, 3, {1e-12, -3.25e17, 123456.789, 0, -0.1, 7e-5})},
        {"complex", Matrix(1, 2, {1e-12, 123456.789}, {-3.25e17, 2.5e-7})},
        {"fileName", MatlabValue::Text("my deck.nec")},
        {"leading", MatlabValue::Text("  two  blanks ")},
        {"empty", MatlabValue::Text("")},
        {"name with blanks", Matrix(0, 0, {})},
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.first);
        const Property written = Made(value.first, value.second);
        Property read = Made("other", Matrix(1, 1, {9}));
        ASSERT_EQ(ReadInto(read, Record(written)), 1);
        EXPECT_EQ(read.GetName(), written.GetName());
        EXPECT_EQ(read.GetType(), written.GetType());
        ExpectSameValue(read.GetMatlabValue(), written.GetMatlabValue());
        // MATLAB's doubles are kept in single precision.
        if (value.first == "awkward") {
            EXPECT_EQ(read.GetFloatValue(1, 1), 1e-12f);
            EXPECT_EQ(read.GetFloatValue(1, 2), -3.25e17f);
            EXPECT_EQ(read.GetFloatValue(1, 3), 123456.789f);
        }
        const Property copy(read);
        ExpectSameValue(copy.GetMatlabValue(), written.GetMatlabValue());
    }
}

// The record holds the name as a line of its own of at most 4096
// characters: the longest reads back equal, a name the record cannot hold
// is refused when it is given.
TEST_F(PropertyTest, NamesAreThoseTheRecordReadsBack) {
    const Property longest = Made(std::string(4096, 'n'), Matrix(1, 1, {1}));
    Property read = Made("other", Matrix(1, 1, {9}));
    ASSERT_EQ(ReadInto(read, Record(longest)), 1);
    EXPECT_EQ(read.GetName(), longest.GetName());
    for (const std::string& name :
         {std::string(4097, 'n'), std::string("two\nlines"), std::string("ends\r")}) {
        EXPECT_THROW(Made(name, Matrix(1, 1, {1})), HostCallError) << name.size();
    }
}

TEST_F(PropertyTest, OldRecordsRead) {
    Property row = Made("x", Matrix(1, 1, {0}));
    ASSERT_EQ(ReadInto(row, "1\nlength\n3 0.5 1 2\n"), 1);
    EXPECT_EQ(row.GetName(), "length");
    EXPECT_EQ(row.GetRows(), 1);
    EXPECT_EQ(row.GetCols(), 3);
    EXPECT_EQ(row.GetFloatValue(1, 3), 2.0f);
    Property text = Made("x", Matrix(1, 1, {0}));
    ASSERT_EQ(ReadInto(text, "1\nfileName\n0\n11\nmy deck.nec\n"), 1);
    EXPECT_EQ(text.GetType(), Property::kText);
    EXPECT_EQ(text.GetStringValue(), "my deck.nec");
}

TEST_F(PropertyTest, DamagedRecordsLeaveThePropertyAsItWas) {
    const std::vector<std::string> records = {
        "",
        "2\n",
        "2\nx\n1\n2 2\n1 2 3\n",
        "2\nx\n2\n1 1\n0.5\n",
        "2\nx\n1\n-1 2\n",
        "2\nx\n1\n100000 100000\n",
        "2\nx\n3\n0 0\n20\nshort\n",
        "2\nx\n3\n0 0\n-4\n\n",
        "2\nx\n1\n1 1\nabc\n",
        "7\nx\n",
    };
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        Property property = Made("kept", Matrix(1, 2, {4, 5}));
        EXPECT_EQ(ReadInto(property, record), 0);
        EXPECT_EQ(property.GetName(), "kept");
        ExpectSameValue(property.GetMatlabValue(), Matrix(1, 2, {4, 5}));
    }
    const std::string path = ScratchPath("property-short.str");
    WriteText(path, "2\nx\n1\n1 2\n3\n");
    std::FILE* file = std::fopen(path.c_str(), "r");
    EXPECT_EQ(Property(file).IsComplete(), 0);
    std::fclose(file);
}

}  // namespace
