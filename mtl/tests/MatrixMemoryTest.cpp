#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "MatrixMemory.h"
#include "MatrixTestSupport.h"
#include "ReportError.h"

namespace orvo {
namespace {

// The budgets below count complex values; the memory takes them in bytes.
constexpr std::int64_t kValueBytes = sizeof(Complex);

// A value that tells element (i, j) of section b apart from every other.
Complex Tagged(int i, int j, int b) { return Complex(double(i), double(j + 1000 * b)); }

// Fills every element of every section with its tag, equation by equation.
void FillTagged(MatrixMemory& memory, double offset = 0.0) {
    for (int i = 1; i <= memory.Rows(); ++i) {
        for (int b = 1; b <= memory.Sections(); ++b) {
            for (int j = 1; j <= memory.Rows(); ++j) {
                memory.Element(i, j, b) = Tagged(i, j, b) + offset;
            }
        }
    }
}

// Element j of equation i of section b in the sectioned file 2 must be the
// tag plus offset.
void ExpectSectionedFile(MatrixMemory& memory, double offset) {
    const int rows = memory.Rows();
    for (int b = 1; b <= memory.Sections(); ++b) {
        for (int i = 1; i <= rows; ++i) {
            memory.ReadElements(2, (std::int64_t(b - 1) * rows + i - 1) * rows, 0,
                                std::size_t(rows));
            for (int j = 1; j <= rows; ++j) {
                ASSERT_EQ(memory.InCore(j, 1), Tagged(i, j, b) + offset)
                    << "equation " << i << " element " << j << " section " << b;
            }
        }
    }
}

// The message of the fatal error that call raises; empty when none.
template <typename Call>
std::string FatalMessageOf(Call call) {
    try {
        call();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "MatrixMemory");
        return error.Message();
    }
    return "";
}

struct PartitionCase {
    int rows;
    int columns;
    std::int64_t bytes;
    BlockPartition file;
    BlockPartition submatrix;
    int mode;
    const char* print;
};

// The worked partitions in E complex values of kValueBytes each. 1000
// unknowns in E = 500000: 500000 / 2000 = 250 per block; with E equal to the
// matrix 500 per block; 1001 unknowns: 500000 / 2002 = 249 per
// block, 5 blocks, 1000 mod 249 + 1 = 5 in the last. Sections of 100 rows
// in 400 columns: 25000 / 400 = 62 equations per block, and the 100 x 100
// submatrix fits; with 5000 values 12 per block and submatrix blocks of
// 5000 / 200 = 25. 10 rows in 20 columns with E = 200 exactly: one block.
TEST(MatrixMemoryPartition, FollowsTheBudget) {
    const PartitionCase cases[] = {
        {1000,
         1000,
         kValueBytes * 500000,
         {4, 250, 250},
         {4, 250, 250},
         1,
         "\n\nMATRIX FILE STORAGE -  NO. BLOCKS=     4 COLUMNS PER BLOCK=   250 COLUMNS IN LAST "
         "BLOCK=   250 \n"
         " SUBMATRIX PARTITIONING -  NO. BLOCKS=     4 COLUMNS PER BLOCK=   250 COLUMNS IN LAST "
         "BLOCK=   250 \n"},
        {1000, 1000, kValueBytes * 1000000, {2, 500, 500}, {2, 500, 500}, 1, nullptr},
        {1001,
         1001,
         kValueBytes * 500000,
         {5, 249, 5},
         {5, 249, 5},
         1,
         "\n\nMATRIX FILE STORAGE -  NO. BLOCKS=     5 COLUMNS PER BLOCK=   249 COLUMNS IN LAST "
         "BLOCK=     5 \n"
         " SUBMATRIX PARTITIONING -  NO. BLOCKS=     5 COLUMNS PER BLOCK=   249 COLUMNS IN LAST "
         "BLOCK=     5 \n"},
        {100,
         400,
         kValueBytes * 25000,
         {2, 62, 38},
         {1, 100, 100},
         0,
         "\n\nMATRIX FILE STORAGE -  NO. BLOCKS=     2 COLUMNS PER BLOCK=    62 COLUMNS IN LAST "
         "BLOCK=    38 \n"
         " SUBMATRICIES FIT IN CORE \n"},
        {100, 400, kValueBytes * 5000, {9, 12, 4}, {4, 25, 25}, 1, nullptr},
        {10, 20, kValueBytes * 200, {1, 10, 10}, {1, 10, 10}, 0, nullptr},
    };
    const auto fields = [](const BlockPartition& p) {
        return std::make_tuple(p.blocks, p.columnsPerBlock, p.columnsInLastBlock);
    };
    for (const PartitionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << " in " << c.bytes);
        test::OutputCapture output;
        MatrixMemory memory(c.rows, c.columns, c.bytes);
        EXPECT_EQ(memory.Sections(), c.columns / c.rows);
        EXPECT_EQ(memory.Mode(), c.mode);
        EXPECT_EQ(fields(memory.FilePartition()), fields(c.file));
        EXPECT_EQ(fields(memory.SubmatrixPartition()), fields(c.submatrix));
        if (c.print == nullptr) continue;
        memory.Print();
        EXPECT_EQ(output.Text(), c.print);
    }
}

// Budgets that hold the whole matrix, or not one block, and dimensions that
// cannot be split into sections.
TEST(MatrixMemoryPartition, RefusesWhatItCannotPartition) {
    struct Case {
        int rows;
        int columns;
        std::int64_t bytes;
        const char* message;
    };
    const Case cases[] = {
        {1000, 1000, kValueBytes * 1000001,
         "You should not be using an out-of-core storage mechanism"},
        {10, 20, kValueBytes * 201, "You should not be using an out-of-core storage mechanism"},
        {10, 10, kValueBytes * 19, "Insufficient machine memory to store matrix 10 by 10"},
        {10, 20, kValueBytes * 19, "Insufficient storage for matrix of dimension (10 by 20)"},
        {0, 10, kValueBytes * 10, "Invalid matrix dimensions (0 by 10)"},
        {10, 15, kValueBytes * 10, "Invalid matrix dimensions (10 by 15)"},
        {20, 10, kValueBytes * 10, "Invalid matrix dimensions (20 by 10)"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(FatalMessageOf([&] { MatrixMemory memory(c.rows, c.columns, c.bytes); }),
                  c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("ERROR MatrixMemory : ") + c.message + "\n");
    }
}

// Elements written in a scattered order read back unchanged although only
// one block of equations is in core at a time (5 blocks of 2 equations).
TEST(MatrixMemoryElement, KeepsEveryElementAcrossBlockSwaps) {
    MatrixMemory memory(9, 27, kValueBytes * 60);
    ASSERT_EQ(memory.FilePartition().blocks, 5);
    std::vector<std::tuple<int, int, int>> indices;
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            for (int b = 1; b <= 3; ++b) indices.emplace_back(i, j, b);
        }
    }
    std::mt19937 random(5);
    std::shuffle(indices.begin(), indices.end(), random);
    for (const auto& [i, j, b] : indices) memory.Element(i, j, b) = Tagged(i, j, b);
    std::shuffle(indices.begin(), indices.end(), random);
    for (const auto& [i, j, b] : indices) ASSERT_EQ(memory.Element(i, j, b), Tagged(i, j, b));
}

// Row, column and section are all checked: j may not run past a section's
// rows into the next section or past the buffer.
TEST(MatrixMemoryElement, RefusesIllegalIndices) {
    MatrixMemory memory(4, 8, kValueBytes * 16);
    const int cases[][3] = {{0, 1, 1}, {5, 1, 1}, {1, 0, 1}, {1, 5, 1},
                            {4, 8, 2}, {1, 1, 0}, {1, 1, 3}, {4, 4, -1}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_THROW(memory.Element(c[0], c[1], c[2]), FatalError);
        const std::string line =
            "Illegal matrix index " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " \n";
        EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, line.size()), line);
    }
    EXPECT_NO_THROW(memory.Element(4, 4, 2));
}

// The fill's last block stays in core until the restructuring flushes it.
// After a Clear and a second fill it must be flushed again, or the second
// fill's last block is lost (the fault of a written flag never cleared).
TEST(MatrixMemoryRestructure, FlushesTheLastBlockOfEveryFill) {
    MatrixMemory memory(6, 12, kValueBytes * 30);
    ASSERT_GE(memory.FilePartition().blocks, 2);
    for (double offset : {0.0, 0.5, 0.25}) {
        SCOPED_TRACE(offset);
        memory.Clear();
        FillTagged(memory, offset);
        memory.RestructureBySections(1, 2);
        ExpectSectionedFile(memory, offset);
    }
}

// With a single block (E equal to the matrix) the fill never leaves the
// buffer: restructuring must take it from there, not from the zeroed file.
TEST(MatrixMemoryRestructure, KeepsASingleBlockFromTheBuffer) {
    MatrixMemory memory(10, 20, kValueBytes * 200);
    ASSERT_EQ(memory.FilePartition().blocks, 1);
    for (double offset : {0.0, 0.5}) {
        memory.Clear();
        FillTagged(memory, offset);
        memory.RestructureBySections(1, 2);
        ExpectSectionedFile(memory, offset);
    }
}

// Submatrix blocks of 2 equations (padded to 2 x rows values) hold the
// sections' equations in order.
TEST(MatrixMemoryRestructure, CutsSectionsIntoSubmatrixBlocks) {
    MatrixMemory memory(5, 10, kValueBytes * 20);
    const BlockPartition& sub = memory.SubmatrixPartition();
    ASSERT_EQ(sub.blocks, 3);
    ASSERT_EQ(sub.columnsPerBlock, 2);
    ASSERT_EQ(memory.SubmatrixBlockElements(), 10u);
    FillTagged(memory);
    memory.RestructureBySections(1, 2);
    memory.RestructureBySubmatrices(2, 1);
    for (int b = 1; b <= 2; ++b) {
        for (int block = 1; block <= 3; ++block) {
            memory.ReadElements(1, memory.SubmatrixBlockPosition(b, block), 0, 10);
            const int count = block == 3 ? 1 : 2;
            for (int q = 1; q <= count; ++q) {
                for (int x = 1; x <= 5; ++x) {
                    EXPECT_EQ(memory.InCore(x, q), Tagged((block - 1) * 2 + q, x, b));
                }
            }
        }
    }
}

// A position past 2^31 bytes (and past 2^32) is reached exactly: the file
// grows (sparsely) to that size and the values read back.
TEST(MatrixMemoryFiles, ReachPositionsPast2To31Bytes) {
    MatrixMemory memory(4, 4, kValueBytes * 8);
    for (std::int64_t position : {std::int64_t(300000000), std::int64_t(600000003)}) {
        SCOPED_TRACE(position);
        for (int k = 1; k <= 3; ++k) memory.InCore(k, 1) = Complex(double(k), double(position % 7));
        memory.WriteElements(4, position, 0, 3);
        std::FILE* file = memory.GetFile(4);
        ASSERT_EQ(fseeko(file, 0, SEEK_END), 0);
        EXPECT_EQ(std::int64_t(ftello(file)), (position + 3) * kValueBytes);
        for (int k = 1; k <= 3; ++k) memory.InCore(k, 1) = Complex();
        memory.ReadElements(4, position, 0, 3);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(memory.InCore(k, 1), Complex(double(k), double(position % 7)));
        }
    }
}

// Scratch file numbers are 1 to 4; reading past what a file holds and
// transfers outside the buffer are fatal, not silent.
TEST(MatrixMemoryFiles, RefusesBadFilesAndShortTransfers) {
    MatrixMemory memory(4, 4, kValueBytes * 8);
    for (int file : {0, 5, -1}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(FatalMessageOf([&] { memory.GetFile(file); }), "Get which file ?");
        testing::internal::GetCapturedStdout();
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(FatalMessageOf([&] { memory.ReadElements(3, 0, 0, 4); }),
              "Cannot read 4 values from scratch file 3");
    EXPECT_EQ(FatalMessageOf([&] { memory.WriteElements(3, 0, 10, 8); }),
              "Cannot write 8 values to scratch file 3");
    EXPECT_EQ(FatalMessageOf([&] { memory.ReadElements(2, -1, 0, 1); }),
              "Cannot find position in file");
    testing::internal::GetCapturedStdout();
}

// The number of open file descriptors of the process.
int OpenDescriptors() {
    int count = 0;
    DIR* directory = opendir("/proc/self/fd");
    while (readdir(directory) != nullptr) ++count;
    closedir(directory);
    return count;
}

// The four scratch files are closed, and so removed, with the memory, not
// at the end of the process.
TEST(MatrixMemoryFiles, AreClosedWithTheMemory) {
    const int before = OpenDescriptors();
    {
        MatrixMemory memory(10, 10, kValueBytes * 40);
        EXPECT_EQ(OpenDescriptors(), before + 4);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace orvo
