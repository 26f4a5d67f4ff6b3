#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ReportError.h"
#include "String.h"

namespace {

// A stream holding content, positioned at its start; closed by the caller.
std::FILE* StreamWith(const std::string& content) {
    std::FILE* stream = std::tmpfile();
    std::fputs(content.c_str(), stream);
    std::rewind(stream);
    return stream;
}

TEST(String, AppendFillsInPlaceWhileTheCapacityAllows) {
    String text(10);
    EXPECT_EQ(text.Append("%d", 42), 2);
    EXPECT_TRUE(text == "42");
    EXPECT_EQ(text.Capacity(), 10);
    const char* before = text.Text();
    EXPECT_EQ(text.Append("%s", "abcdef"), 6);
    EXPECT_EQ(text.Text(), before);
    EXPECT_EQ(text.Capacity(), 10);
    // New length 10 is not below the capacity 10: reallocated to exactly 10.
    EXPECT_EQ(text.Append("%s", "gh"), 2);
    EXPECT_TRUE(text == "42abcdefgh");
    EXPECT_EQ(text.Capacity(), 10);
    EXPECT_EQ(text.Append("-%03i", 7), 4);
    EXPECT_TRUE(text == "42abcdefgh-007");
    EXPECT_EQ(text.Capacity(), 14);
}

TEST(String, AppendRefusesAPieceOfTheWorkBufferLengthWithoutOverrun) {
    String text("start");
    const std::string limit(255, 'a');
    EXPECT_EQ(text.Append("%s", limit.c_str()), 255);
    EXPECT_EQ(text.Length(), 260);
    for (std::size_t length : {std::size_t{256}, std::size_t{300}, std::size_t{5000}}) {
        const std::string piece(length, 'b');
        testing::internal::CaptureStderr();
        EXPECT_THROW(text.Append("%s", piece.c_str()), FatalError) << length;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR String : Increase STRING_BUFFER_LENGTH for Append function\n");
        EXPECT_EQ(text.Length(), 260);
    }
}

TEST(String, ConcatenateAndAssignReallocateExactly) {
    String text(50);
    text.Concatenate("abc");
    EXPECT_EQ(text.Capacity(), 3);
    text.Concatenate("");
    EXPECT_TRUE(text == "abc");
    String copy(text);
    copy = "longer text";
    EXPECT_TRUE(text == "abc");
    EXPECT_EQ(copy.Capacity(), 11);
    copy = copy;
    EXPECT_TRUE(copy == "longer text");
    copy = copy.Text() + 7;  // assignment from its own buffer
    EXPECT_TRUE(copy == "text");
    EXPECT_TRUE(String() == "");
    EXPECT_TRUE(String(nullptr) == String(""));
    EXPECT_TRUE(String("ab") != "abc");
    EXPECT_TRUE(String("ab") != String("aB"));
}

TEST(String, IndexOperatorAllowsTheTerminatorOnly) {
    String text("abc");
    EXPECT_EQ(text[2], 'c');
    EXPECT_EQ(text[3], '\0');
    text[1] = 'X';
    EXPECT_TRUE(text == "aXc");
    testing::internal::CaptureStderr();
    EXPECT_THROW(text[4], FatalError);
    EXPECT_THROW(text[-1], FatalError);
    const String& constant = text;
    EXPECT_THROW(constant[4], FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR String : operator[] - accessing outside range of string\n"
              "ERROR String : operator[] - accessing outside range of string\n"
              "ERROR String : operator[] - accessing outside range of string\n");
}

TEST(String, ContainsSubstring) {
    const struct {
        const char* text;
        const char* part;
        bool found;
    } cases[] = {
        {"xaab", "ab", true},
        {"ab", "abc", false},
        {"hello", "hello", true},
        {"hello", "lo", true},
        {"hello", "ol", false},
        {"", "a", false},
        {"- - - POWER BUDGET - - -", "POWER BUDGET", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.text).Contains(c.part), c.found) << c.text << " / " << c.part;
        EXPECT_EQ(String(c.text).Contains(String(c.part)), c.found) << c.text << " / " << c.part;
    }
}

TEST(String, ReadLineWithLengthLimit) {
    const std::string longLine(300, 'q');
    std::FILE* stream = StreamWith(longLine + "\nnext\nlast");
    String line;
    int ok = -1;
    testing::internal::CaptureStdout();
    line.ReadLine(stream, ok, 256);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "String:ReadLine warning: file contained line longer than 256. The start of the "
              "line is: \n " +
                  std::string(256, 'q') + "\n");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(line.Length(), 256);
    line.ReadLine(stream, ok, 256);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(line.Length(), 44);
    line.ReadLine(stream, ok, 256);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(line == "next");
    // A last line without a newline.
    line.ReadLine(stream, ok, 256);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(line == "last");
    line.ReadLine(stream, ok, 256);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(line == "");
    std::fclose(stream);
}

TEST(String, ReadLineOfExactlyTheLimitWarnsThenGivesAnEmptyLine) {
    std::FILE* stream = StreamWith("abcd\n");
    String line;
    int ok = -1;
    testing::internal::CaptureStdout();
    line.ReadLine(stream, ok, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "String:ReadLine warning: file contained line longer than 4. The start of the line "
              "is: \n abcd\n");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(line.Capacity(), 4);
    line.ReadLine(stream, ok, 4);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(line == "");
    std::fclose(stream);
}

TEST(String, ReadTakesWordsAndBoundsThem) {
    std::FILE* stream = StreamWith("  Method\tFullMom\n" + std::string(30, 'w') + " END");
    String word;
    word.Read(stream, 20);
    EXPECT_TRUE(word == "Method");
    word.Read(stream, 20);
    EXPECT_TRUE(word == "FullMom");
    testing::internal::CaptureStderr();
    EXPECT_THROW(word.Read(stream, 20), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR String : Read in more than maxLen in string\n");
    EXPECT_EQ(word.Length(), 20);
    // The over-long word was consumed whole.
    word.Read(stream, 20);
    EXPECT_TRUE(word == "END");
    word.Read(stream, 20);
    EXPECT_TRUE(word == "");
    std::fclose(stream);
}

struct ScanCase {
    const char* text;
    int count;
    int integer;
    float real;
};

TEST(ScanFields, ConversionsStopAtTheFirstFailure) {
    // Format "%i %f": blanks lead, fields are blank-separated, a failed
    // conversion leaves its target and the rest alone.
    const ScanCase cases[] = {
        {"  12   3.5", 2, 12, 3.5f}, {"12", 1, 12, -1.0f},
        {"12 abc", 1, 12, -1.0f},    {"abc 3.5", 0, -1, -1.0f},
        {"", 0, -1, -1.0f},          {"     ", 0, -1, -1.0f},
        {"0x1A 1e2", 2, 26, 100.0f}, {"010 -2.5e-1", 2, 8, -0.25f},
        {"7x 2", 2, 7, 2.0f},        {"99999999999 1", 2, 2147483647, 1.0f},
    };
    for (const ScanCase& c : cases) {
        int integer = -1;
        float real = -1.0f;
        EXPECT_EQ(ScanFields(c.text, "%i %f", {&integer, &real}), c.count) << c.text;
        EXPECT_EQ(integer, c.integer) << c.text;
        EXPECT_FLOAT_EQ(real, c.real) << c.text;
    }
}

TEST(ScanFields, TrailingBlankAndLiteralFormatText) {
    int integer = 0;
    float first = 0.0f;
    float second = -1.0f;
    EXPECT_EQ(ScanFields("12 3.5 ", "%i %f %f", {&integer, &first, &second}), 2);
    EXPECT_EQ(integer, 12);
    EXPECT_FLOAT_EQ(first, 3.5f);
    EXPECT_FLOAT_EQ(second, -1.0f);
    // Literal format text and blanks are ignored.
    EXPECT_EQ(ScanFields("5 6", "a=%i, b=%i", {&integer, &integer}), 2);
    EXPECT_EQ(integer, 6);
}

TEST(ScanFields, WordsGoIntoStringsOfAnyLength) {
    const std::string longWord(1000, 'z');
    const std::string text = "INPUT POWER = 1.5E+02 " + longWord;
    String a;
    String b;
    String c;
    String d;
    float power = 0.0f;
    EXPECT_EQ(ScanFields(text.c_str(), "%s %s %s %f %s", {&a, &b, &c, &power, &d}), 5);
    EXPECT_TRUE(a == "INPUT");
    EXPECT_TRUE(c == "=");
    EXPECT_FLOAT_EQ(power, 150.0f);
    EXPECT_EQ(d.Length(), 1000);
    // A word that is not a number stops a numeric conversion.
    EXPECT_EQ(ScanFields("x 1", "%f %s", {&power, &a}), 0);
}

TEST(ScanFields, UnsupportedLetterIsReportedAndEndsTheScan) {
    int integer = 0;
    float real = -1.0f;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ScanFields("4 5.5", "%i %d %f", {&integer, &real}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "vsscanf (char* format, ...) does not accept das a format specifier");
    EXPECT_FLOAT_EQ(real, -1.0f);
}

TEST(ScanFields, DestinationsMustMatchTheirConversions) {
    int integer = 0;
    float real = 0.0f;
    testing::internal::CaptureStdout();
    EXPECT_THROW(ScanFields("4 5", "%i %i", {&integer, &real}), FatalError);
    EXPECT_THROW(ScanFields("4 5", "%i %i", {&integer}), FatalError);
    testing::internal::GetCapturedStdout();
}

}  // namespace
