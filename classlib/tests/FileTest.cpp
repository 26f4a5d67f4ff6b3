#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "File.h"
#include "ReportError.h"

namespace {

// A small text file in the test temporary directory, removed afterwards.
class FileTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = testing::TempDir() + "orvo_file_test_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    }
    void TearDown() override { std::remove(path_.c_str()); }

    void Write(const std::string& content) {
        std::FILE* stream = std::fopen(path_.c_str(), "w");
        ASSERT_NE(stream, nullptr);
        std::fputs(content.c_str(), stream);
        std::fclose(stream);
    }

    std::string path_;
};

const char kPrintout[] =
    "header\n"
    "\n"
    "- - - POWER BUDGET - - -\n"
    "\n"
    "INPUT POWER   =  1.2500E-02 WATTS\n"
    "   1.0   2.0   3.0   4.0\n"
    "  10.5  20.5\n"
    "tail without newline";

TEST_F(FileTest, ReadsLinesUntilTheEnd) {
    Write("one\ntwo\n");
    File file;
    ASSERT_EQ(file.Open(path_.c_str(), "rt"), 1);
    String line;
    EXPECT_EQ(file.ReadLine(line), 1);
    EXPECT_TRUE(line == "one");
    EXPECT_EQ(file.ReadLine(line), 1);
    EXPECT_TRUE(file.LastLine() == "two");
    EXPECT_EQ(file.ReadLine(line), 0);
    EXPECT_TRUE(line == "");
}

TEST_F(FileTest, SearchMoveDownAndRead) {
    Write(kPrintout);
    File file;
    ASSERT_EQ(file.Open(path_.c_str(), "tr"), 1);
    EXPECT_EQ(file.SearchForLine("- - - POWER BUDGET - - -"), 1);
    EXPECT_TRUE(file.LastLine() == "- - - POWER BUDGET - - -");
    EXPECT_EQ(file.MoveDown(1), 1);
    EXPECT_TRUE(file.LastLine() == "");
    String label;
    String word;
    String equals;
    float power = 0.0f;
    EXPECT_EQ(file.Read("%s %s %s %f", &label, &word, &equals, &power), 4);
    EXPECT_TRUE(word == "POWER");
    EXPECT_FLOAT_EQ(power, 0.0125f);
    float row[4] = {};
    EXPECT_EQ(file.Read("%f %f %f %f", &row[0], &row[1], &row[2], &row[3]), 4);
    EXPECT_FLOAT_EQ(row[3], 4.0f);
    EXPECT_EQ(file.Read("%f %f %f %f", &row[0], &row[1], &row[2], &row[3]), 2);
    EXPECT_FLOAT_EQ(row[1], 20.5f);
    EXPECT_FLOAT_EQ(row[2], 3.0f);
    // The matching last line has no newline: found but not read whole.
    EXPECT_EQ(file.SearchForLine("tail"), 0);
    EXPECT_TRUE(file.LastLine() == "tail without newline");
    EXPECT_EQ(file.Read("%f", &row[0]), 0);
}

TEST_F(FileTest, SearchAndMoveDownFailAtTheEnd) {
    Write(kPrintout);
    File file;
    ASSERT_EQ(file.Open(path_.c_str(), "rt"), 1);
    EXPECT_EQ(file.SearchForLine("RADIATION PATTERNS"), 0);
    File second;
    ASSERT_EQ(second.Open(path_.c_str(), "rb"), 1);
    EXPECT_EQ(second.MoveDown(0), 1);
    EXPECT_EQ(second.MoveDown(7), 1);
    EXPECT_TRUE(second.LastLine() == "  10.5  20.5");
    EXPECT_EQ(second.MoveDown(1), 0);
}

TEST_F(FileTest, OverlongLineEndsTheSearch) {
    Write(std::string(400, 'x') + "\nneedle\n");
    File file;
    ASSERT_EQ(file.Open(path_.c_str(), "rt"), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(file.SearchForLine("needle"), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("String:ReadLine warning: file contained line longer than 256.", 0),
              0u);
}

TEST_F(FileTest, WriteOnlyFileRefusesEveryRead) {
    File file;
    ASSERT_EQ(file.Open(path_.c_str(), "wt"), 1);
    std::fputs("written\n", file.Stream());
    String line;
    float value = 0.0f;
    testing::internal::CaptureStdout();
    EXPECT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(file.SearchForLine("written"), 0);
    EXPECT_EQ(file.MoveDown(1), 0);
    EXPECT_EQ(file.Read("%f", &value), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING File : Attempting to ReadLine for Write-only file\n"
              "WARNING File : Attempting to SearchForLine for Write-only file\n"
              "WARNING File : Attempting to MoveDown for Write-only file\n"
              "WARNING File : Attempting to Read for Write-only file\n");
}

TEST_F(FileTest, OpenChecksModeAndExistence) {
    Write("x\n");
    File file;
    testing::internal::CaptureStdout();
    EXPECT_EQ(file.Open(path_.c_str(), "r"), 0);
    EXPECT_EQ(file.Open(path_.c_str(), "a+"), 0);
    EXPECT_EQ(file.Open((path_ + ".missing").c_str(), "rt"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING File : Class only support 'wt' and 'rt' modes, not r\n"
              "WARNING File : Class only support 'wt' and 'rt' modes, not a+\n"
              "Error opening file in class File \n");
    // Reading a file that never opened reads nothing.
    String line("old");
    EXPECT_EQ(file.ReadLine(line), 0);
    EXPECT_TRUE(line == "");
    EXPECT_EQ(file.SearchForLine("x"), 0);
}

}  // namespace
