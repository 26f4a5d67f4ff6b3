#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HostConsoleCapture.h"
#include "String.h"

TEST(StringColumns, NumbersAreReadFromTheirColumns) {
    const String text("ab12.5cd");
    EXPECT_FLOAT_EQ(text.GetFloat(3, 6), 12.5f);
    EXPECT_EQ(String("  7x").GetInt(1, 3), 7);
    // A field of one column, and one that holds no number.
    EXPECT_EQ(String("  7x").GetInt(3, 3), 7);
    EXPECT_FLOAT_EQ(text.GetFloat(1, 2), 0.0f);
}

// A field that keeps its sign: the engine writes -123.45 right-aligned in
// "%9.2f", so the columns of the whole field hold the sign.
TEST(StringColumns, SignInTheFirstColumnOfTheFieldIsKept) {
    const String row("  -123.45  -99.99");
    EXPECT_FLOAT_EQ(row.GetFloat(1, 9), -123.45f);
    EXPECT_FLOAT_EQ(row.GetFloat(4, 9), 123.45f);
    EXPECT_FLOAT_EQ(row.GetFloat(10, 17), -99.99f);
}

TEST(StringColumns, ShortTextIsReportedAndItsColumnsConverted) {
    TakeHostOutput();
    EXPECT_FLOAT_EQ(String("   1.5").GetFloat(4, 10), 1.5f);
    EXPECT_EQ(TakeHostOutput(),
              "ERROR String : GetFloat using start=4 stop=10 and string (   1.5)\n");
    EXPECT_EQ(String("").GetInt(1, 5), 0);
    EXPECT_EQ(TakeHostOutput(), "ERROR String : GetInt using start=1 stop=5 and string ()\n");
    // Ending one column before stop is no error.
    EXPECT_EQ(String("1234").GetInt(1, 5), 1234);
    EXPECT_EQ(TakeHostOutput(), "");
}

// Integers saturate; a float field that is not a finite number (beyond
// the float range, nan, inf) is no number of a print-out and reads as 0,
// and in the results plug-in's build ScanFields does not convert it.
TEST(StringColumns, HugeNumbersSaturateAndNonFiniteOnesAreRefused) {
    EXPECT_EQ(String("99999999999").GetInt(1, 11), 2147483647);
    EXPECT_EQ(String("-99999999999").GetInt(1, 12), -2147483647 - 1);
    for (const char* field : {"1e99", "-1e99", "nan", "-NaN", "inf", "Infinity"}) {
        const String text(field);
        EXPECT_EQ(text.GetFloat(1, text.Length()), 0.0f) << field;
        float value = 7.0f;
        int count = 0;
        EXPECT_EQ(ScanFields((std::string("1 ") + field + " 2").c_str(), "%i %f %f",
                             {&count, &value, &value}),
                  1)
            << field;
        EXPECT_EQ(value, 7.0f) << field;
    }
    EXPECT_FLOAT_EQ(String("3.4e38").GetFloat(1, 6), 3.4e38f);
}

TEST(StringColumns, TrimLeadingRemovesBlanksOnly) {
    String text("   x y");
    EXPECT_EQ(text.TrimLeading(), 3);
    EXPECT_TRUE(text == "x y");
    String tabbed("\t x");
    EXPECT_EQ(tabbed.TrimLeading(), 0);
    String blanks("   ");
    EXPECT_EQ(blanks.TrimLeading(), 3);
    EXPECT_EQ(blanks.Length(), 0);
}

TEST(StringColumns, RemoveLeadingDropsCharacters) {
    String path("dir/run.out");
    path.RemoveLeading(4);
    EXPECT_TRUE(path == "run.out");
    path.RemoveLeading(100);
    EXPECT_TRUE(path == "");
}

TEST(StringColumns, ContainsACharacter) {
    EXPECT_TRUE(String("    1 *   6").Contains('*'));
    EXPECT_FALSE(String("    1     6").Contains('*'));
    EXPECT_FALSE(String("").Contains('*'));
}

TEST(StringColumns, AppendOperatorAcceptsTextAndItself) {
    String text("FREE");
    text += " SPACE";
    EXPECT_TRUE(text == "FREE SPACE");
    text += text;
    EXPECT_TRUE(text == "FREE SPACEFREE SPACE");
}
