#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "File.h"
#include "HostConsoleCapture.h"
#include "ReportError.h"

namespace {

// A three-line file in the test temporary directory, open for reading.
class FileRewindTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = testing::TempDir() + "orvres_file_rewind_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::FILE* stream = std::fopen(path_.c_str(), "w");
        ASSERT_NE(stream, nullptr);
        std::fputs("first 1.5 2.5\nsecond\nthird\n", stream);
        std::fclose(stream);
        ASSERT_EQ(file_.Open(path_.c_str(), "rt"), 1);
    }
    void TearDown() override { std::remove(path_.c_str()); }

    std::string path_;
    File file_;
};

// A print-out cut off mid-line: its half line is no line to scan.
TEST_F(FileRewindTest, LastLineWithoutItsEndIsEmpty) {
    std::FILE* stream = std::fopen(path_.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    std::fputs("1 2.5\n3 4.", stream);
    std::fclose(stream);
    File cut;
    ASSERT_EQ(cut.Open(path_.c_str(), "rt"), 1);
    int n = 0;
    float x = 0.0f;
    EXPECT_EQ(cut.Read("%i %f", &n, &x), 2);
    EXPECT_EQ(cut.Read("%i %f", &n, &x), 0);
    EXPECT_EQ(cut.LastLine().Length(), 0);
}

TEST_F(FileRewindTest, HeldBackLineIsReadAgain) {
    String line;
    ASSERT_EQ(file_.ReadLine(line), 1);
    EXPECT_EQ(file_.RewindLine(), 1);
    ASSERT_EQ(file_.ReadLine(line), 1);
    EXPECT_TRUE(line == "first 1.5 2.5");
    ASSERT_EQ(file_.ReadLine(line), 1);
    EXPECT_TRUE(line == "second");
}

TEST_F(FileRewindTest, ReadScansTheHeldBackLine) {
    String line;
    file_.ReadLine(line);
    file_.RewindLine();
    String word;
    float a = 0.0f;
    float b = 0.0f;
    EXPECT_EQ(file_.Read("%s %f %f", &word, &a, &b), 3);
    EXPECT_FLOAT_EQ(b, 2.5f);
    file_.ReadLine(line);
    EXPECT_TRUE(line == "second");
}

TEST_F(FileRewindTest, HeldBackLineCountsAsTheFirstSkipped) {
    String line;
    file_.ReadLine(line);
    file_.RewindLine();
    EXPECT_EQ(file_.MoveDown(1), 1);
    EXPECT_TRUE(file_.LastLine() == "");
    file_.ReadLine(line);
    EXPECT_TRUE(line == "second");
}

TEST_F(FileRewindTest, SearchLooksAtTheHeldBackLineFirst) {
    String line;
    file_.ReadLine(line);
    file_.RewindLine();
    EXPECT_EQ(file_.SearchForLine("first"), 1);
    file_.ReadLine(line);
    EXPECT_TRUE(line == "second");
}

// Holding back twice once ended the host process; it ends the call now, and
// the file reads on.
TEST_F(FileRewindTest, RewindingTwiceEndsTheCallOnly) {
    String line;
    file_.ReadLine(line);
    file_.RewindLine();
    try {
        file_.RewindLine();
        ADD_FAILURE() << "no error";
    } catch (const HostCallError& error) {
        EXPECT_STREQ(error.what(), "Error in file : Trying to rewind line twice in a row");
    }
    file_.ReadLine(line);
    EXPECT_TRUE(line == "first 1.5 2.5");
}

TEST(FileRewind, WriteOnlyFileRefuses) {
    const std::string path = testing::TempDir() + "orvres_file_rewind_write.txt";
    File file;
    ASSERT_EQ(file.Open(path.c_str(), "wt"), 1);
    TakeHostOutput();
    EXPECT_EQ(file.RewindLine(), 0);
    EXPECT_EQ(TakeHostOutput(), "Warning File : Attempting to RewindLine for Write-only file\n");
    std::remove(path.c_str());
}

}  // namespace
