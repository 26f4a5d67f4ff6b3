#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LookupTable.h"
#include "ReportError.h"

namespace {

class LookupTableTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = testing::TempDir() + "orvo_lookup_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
    }
    void TearDown() override { std::remove(path_.c_str()); }

    std::vector<unsigned char> FileBytes() const {
        std::vector<unsigned char> bytes;
        std::FILE* stream = std::fopen(path_.c_str(), "rb");
        if (stream == nullptr) return bytes;
        for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
            bytes.push_back(static_cast<unsigned char>(c));
        }
        std::fclose(stream);
        return bytes;
    }

    std::string path_;
};

TEST_F(LookupTableTest, BitsAndCount) {
    LookupTable table(10, 10);
    table.Set(1, 9);
    EXPECT_EQ(table.Count(), 1);
    table.Set(1, 9);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_TRUE(table.Get(1, 9));
    EXPECT_FALSE(table.Get(1, 8));
    EXPECT_FALSE(table.Get(9, 1));
    table.Set(10, 1);
    table.Set(10, 16);  // the last bit of the second byte
    EXPECT_EQ(table.Count(), 3);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_FALSE(table.Get(1, 9));
}

TEST_F(LookupTableTest, ElementsOutsideAreErrors) {
    LookupTable table(10, 10);
    const struct {
        int i;
        int j;
    } cases[] = {{11, 1}, {0, 1}, {1, 17}, {1, 0}, {-3, 4}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_THROW(table.Get(c.i, c.j), FatalError);
        EXPECT_THROW(table.Set(c.i, c.j), FatalError);
        const std::string message = "ERROR LookupTable : accessing illegal element (" +
                                    std::to_string(c.i - 1) + ", " + std::to_string(c.j - 1) +
                                    ") \n\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message + message);
    }
    EXPECT_EQ(table.Count(), 0);
}

TEST_F(LookupTableTest, BinaryFileLayoutAndRoundTrip) {
    LookupTable table(10, 10);
    table.Set(1, 9);
    table.Set(3, 2);
    table.Set(10, 10);
    table.Write(path_.c_str());
    const std::vector<unsigned char> bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 12u + 10u * 2u);
    const std::vector<unsigned char> header = {3, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 12), header);
    EXPECT_EQ(bytes[12 + 0 * 2 + 1], 1);  // (1, 9): bit 0 of byte 1 of row 0
    EXPECT_EQ(bytes[12 + 2 * 2 + 0], 2);  // (3, 2): bit 1 of byte 0 of row 2
    EXPECT_EQ(bytes[12 + 9 * 2 + 1], 2);  // (10, 10): bit 1 of byte 1 of row 9

    LookupTable copy(2, 2);
    copy.Read(path_.c_str());
    EXPECT_EQ(copy.Count(), 3);
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 16; ++j) EXPECT_EQ(copy.Get(i, j), table.Get(i, j)) << i << "," << j;
    }
}

TEST_F(LookupTableTest, ShortOrMissingFileIsAnErrorAndKeepsTheTable) {
    LookupTable table(10, 10);
    table.Write(path_.c_str());
    std::vector<unsigned char> bytes = FileBytes();
    bytes.resize(bytes.size() - 1);
    std::FILE* stream = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);

    LookupTable target(3, 3);
    target.Set(2, 2);
    testing::internal::CaptureStderr();
    EXPECT_THROW(target.Read(path_.c_str()), FatalError);
    EXPECT_THROW(target.Read((path_ + ".missing").c_str()), FatalError);
    EXPECT_THROW(table.Write((testing::TempDir() + "no/such/dir/table.bin").c_str()), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR LookupTable : Error in reading the binary file\n"
              "ERROR LookupTable : Error in opening the binary file for reading\n"
              "ERROR LookupTable : Error in opening the binary file for writing\n");
    EXPECT_EQ(target.Count(), 1);
    EXPECT_TRUE(target.Get(2, 2));
    EXPECT_FALSE(target.Get(3, 8));  // still 3 rows of one byte
}

TEST_F(LookupTableTest, PrintShowsTheSquareTable) {
    LookupTable table(3, 3);
    table.Set(1, 1);
    table.Set(2, 3);
    testing::internal::CaptureStdout();
    table.Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "T F F \nF F T \nF F F \n");
}

}  // namespace
