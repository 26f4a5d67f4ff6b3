#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "FullOOCMatrix.h"
#include "FullOOCSolver.h"
#include "LinearSystem.h"
#include "LinearSystemCB.h"
#include "LookupTable.h"
#include "MatrixTestSupport.h"
#include "ReportError.h"

namespace orvo {
namespace {

// The budgets below count complex values; the memory takes them in bytes.
constexpr std::int64_t kValueBytes = sizeof(Complex);

using test::Dense;

// A dense system of n unknowns kept out of core in a budget of bytes.
std::unique_ptr<LinearSystem> OutOfCoreSystem(int n, std::int64_t bytes) {
    auto memory = std::make_shared<MatrixMemory>(n, n, bytes);
    const std::int64_t size = std::int64_t(n) * n;
    return std::make_unique<LinearSystem>(
        n, size, std::make_unique<FullOOCSolver>(n, 0, "DenseMatrix"),
        std::make_unique<FullOOCMatrix>(n, n, size, 1, memory), 0, "FULL", "DenseMatrix");
}

// The in-core system of the same matrix, for comparison.
ArrayComplex SolveInCore(const Dense& a, const ArrayComplex& b) {
    const int n = static_cast<int>(a.size());
    const std::int64_t size = std::int64_t(n) * n;
    LinearSystem system(n, size, std::make_unique<BlasLUSolver>(n, 0, "DenseMatrix"),
                        std::make_unique<BlasFullMatrix>(n, size, 1), 0, "FULL", "DenseMatrix");
    system.Clear();
    test::Fill(system, a);
    system.Factor();
    return system.Solve(b, b);
}

const MatrixMemory& MemoryOf(BaseLinearSystem& system, int index = 0) {
    return dynamic_cast<FullOOCMatrix&>(*system.GetMatrix(index)).Memory();
}

// Factors system with the console captured and returns what it printed; a
// fatal error (a singular matrix) fails the test.
std::string FactorQuietly(BaseLinearSystem& system) {
    testing::internal::CaptureStdout();
    try {
        system.Factor();
    } catch (const FatalError& error) {
        ADD_FAILURE() << error.what();
    }
    return testing::internal::GetCapturedStdout();
}

struct BlockCase {
    int n;
    std::int64_t bytes;
    int blocks;
    int columnsInLastBlock;
};

// E = 2 n c values give c equations per block: n = 30 in 2, 3 and 5 blocks
// of 15, 10 and 6; n = 31 in blocks of 7 with 3 in the last.
const BlockCase kBlockCases[] = {
    {30, kValueBytes * 2 * 30 * 15, 2, 15},
    {30, kValueBytes * 2 * 30 * 10, 3, 10},
    {30, kValueBytes * 2 * 30 * 6, 5, 6},
    {31, kValueBytes * 2 * 31 * 7, 5, 3},
};

// Random systems factored block pair by block pair give the known solution
// and the in-core LAPACK solution.
TEST(FullOOCMatrixFactor, MatchesTheInCoreSolutionForEveryPartition) {
    std::mt19937 random(7);
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.n << ", " << c.blocks << " blocks");
        auto system = OutOfCoreSystem(c.n, c.bytes);
        const BlockPartition& partition = MemoryOf(*system).SubmatrixPartition();
        ASSERT_EQ(partition.blocks, c.blocks);
        ASSERT_EQ(partition.columnsInLastBlock, c.columnsInLastBlock);
        const Dense a = test::RandomMatrix(c.n, random);
        const ArrayComplex x = test::RandomVector(c.n, random);
        const ArrayComplex b = test::Product(a, x);
        system->Clear();
        test::Fill(*system, a);
        const std::string console = FactorQuietly(*system);
        // " CP TIME TAKEN FOR FACTORIZATION = %12d for matrix %i\n"
        const std::string prefix = " CP TIME TAKEN FOR FACTORIZATION = ";
        const std::string suffix = " for matrix 1\n";
        ASSERT_EQ(console.size(), prefix.size() + 12 + suffix.size()) << console;
        EXPECT_EQ(console.substr(0, prefix.size()), prefix);
        EXPECT_GE(std::stoi(console.substr(prefix.size(), 12)), 0);
        EXPECT_EQ(console.substr(prefix.size() + 12), suffix);
        const ArrayComplex solution = system->Solve(b, b);
        EXPECT_LT(test::RelativeError(solution, x), test::kDirectSolveError);
        EXPECT_LT(test::RelativeError(solution, SolveInCore(a, b)), test::kDirectSolveError);
    }
}

// Several solves of one factorisation (networks, plane-wave sweeps) each
// read the factors again; two fill-and-factor cycles (two frequencies) give
// each its own solution, although the second fill leaves its last block in
// core just as the first did.
TEST(FullOOCMatrixFactor, SolvesRepeatedlyAndRefillsPerFrequency) {
    std::mt19937 random(8);
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.n << ", " << c.blocks << " blocks");
        auto system = OutOfCoreSystem(c.n, c.bytes);
        for (int frequency = 1; frequency <= 2; ++frequency) {
            const Dense a = test::RandomMatrix(c.n, random);
            system->Clear();
            test::Fill(*system, a);
            FactorQuietly(*system);
            const ArrayComplex x1 = test::RandomVector(c.n, random);
            const ArrayComplex x2 = test::RandomVector(c.n, random);
            for (const ArrayComplex* x : {&x1, &x2, &x1}) {
                EXPECT_LT(test::RelativeError(system->Solve(test::Product(a, *x), *x), *x),
                          test::kDirectSolveError)
                    << "frequency " << frequency;
            }
        }
    }
}

enum class Symmetry { kPlane, kCyclic };

// The N x N matrix whose first block row is firstRow: cell block (k, l)
// (from 0) is firstRow[(l - k) mod n] for rotation and firstRow[k xor l]
// for mirror planes.
Dense SymmetricMatrix(const std::vector<Dense>& firstRow, Symmetry symmetry) {
    const int cells = static_cast<int>(firstRow.size());
    const int m = static_cast<int>(firstRow[0].size());
    Dense a(static_cast<std::size_t>(cells * m));
    for (int row = 0; row < cells * m; ++row) {
        const int k = row / m;
        for (int column = 0; column < cells * m; ++column) {
            const int l = column / m;
            const int block = symmetry == Symmetry::kCyclic ? (l - k + cells) % cells : (k ^ l);
            a[row].push_back(firstRow[block][row % m][column % m]);
        }
    }
    return a;
}

// The block-cyclic system of a symmetric structure whose section matrices
// share one out-of-core memory of bytes.
std::unique_ptr<LinearSystemCB> OutOfCoreSymmetricSystem(Symmetry symmetry, int cells, int m,
                                                         std::int64_t bytes) {
    const int n = cells * m;
    auto memory = std::make_shared<MatrixMemory>(m, n, bytes);
    std::vector<std::unique_ptr<Matrix>> blocks;
    for (int k = 1; k <= cells; ++k) {
        blocks.push_back(std::make_unique<FullOOCMatrix>(m, n, std::int64_t(n) * m, k, memory));
    }
    return std::make_unique<LinearSystemCB>(n, std::int64_t(n) * n, cells,
                                            symmetry == Symmetry::kCyclic ? 1 : 0,
                                            std::make_unique<FullOOCSolver>(m, 0, "DenseCBMatrix"),
                                            std::move(blocks), 0, "FULL", "DenseCBMatrix");
}

struct SymmetricCase {
    Symmetry symmetry;
    int cells;
    int m;
    std::int64_t bytes;
    int submatrixBlocks;
};

// Sections in core (one submatrix block) and out of core, with the fill in
// one block (E = m N exactly) or several.
TEST(FullOOCMatrixFactor, SolvesBlockCyclicSystems) {
    const SymmetricCase cases[] = {
        {Symmetry::kPlane, 2, 12, kValueBytes * 200, 1},
        {Symmetry::kPlane, 2, 12, kValueBytes * 100, 3},
        {Symmetry::kPlane, 2, 10, kValueBytes * 200, 1},
        {Symmetry::kCyclic, 3, 10, kValueBytes * 150, 1},
        {Symmetry::kCyclic, 3, 10, kValueBytes * 90, 3},
        {Symmetry::kPlane, 4, 6, kValueBytes * 30, 3},
    };
    std::mt19937 random(9);
    for (const SymmetricCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells << " cells of " << c.m << " in " << c.bytes);
        auto system = OutOfCoreSymmetricSystem(c.symmetry, c.cells, c.m, c.bytes);
        ASSERT_EQ(MemoryOf(*system).SubmatrixPartition().blocks, c.submatrixBlocks);
        for (int frequency = 1; frequency <= 2; ++frequency) {
            std::vector<Dense> firstRow;
            for (int k = 0; k < c.cells; ++k) firstRow.push_back(test::RandomMatrix(c.m, random));
            const Dense a = SymmetricMatrix(firstRow, c.symmetry);
            system->Clear();
            for (int i = 1; i <= c.m; ++i) {
                for (int j = 1; j <= c.cells * c.m; ++j) {
                    const auto value = a[i - 1][j - 1];
                    system->Element(i, j) = Complex(value.real(), value.imag());
                }
            }
            FactorQuietly(*system);
            const ArrayComplex x1 = test::RandomVector(c.cells * c.m, random);
            const ArrayComplex x2 = test::RandomVector(c.cells * c.m, random);
            for (const ArrayComplex* x : {&x1, &x2, &x1}) {
                EXPECT_LT(test::RelativeError(system->Solve(test::Product(a, *x), *x), *x),
                          test::kDirectSolveError)
                    << "frequency " << frequency;
            }
        }
    }
}

// diag(1, .., 2^-40 at step 3, .., 1) times a permutation-free matrix: the
// pivot of step 3 is 2^-40 = 9.09494702e-13, reported with its row; the
// factorisation completes and the solution is b / d.
TEST(FullOOCMatrixFactor, ReportsSmallPivotsAndGoesOn) {
    const double tiny = 1.0 / 1099511627776.0;
    struct Case {
        int cells;
        std::int64_t bytes;
        const char* line;
    };
    // One 6 x 6 matrix out of core (blocks of 2), and two sections of 6 in
    // core.
    const Case cases[] = {{1, kValueBytes * 24, " PIVOT(   3)=   9.09494702E-13 \n"},
                          {2, kValueBytes * 40, " Pivot(   3)=   9.09494702E-13 \n"}};
    for (const Case& c : cases) {
        const int m = 6;
        const int n = m * c.cells;
        auto memory = std::make_shared<MatrixMemory>(m, n, c.bytes);
        std::vector<std::unique_ptr<FullOOCMatrix>> sections;
        for (int k = 1; k <= c.cells; ++k) {
            sections.push_back(
                std::make_unique<FullOOCMatrix>(m, n, std::int64_t(n) * m, k, memory));
        }
        sections.front()->Clear();
        for (auto& section : sections) {
            for (int i = 1; i <= m; ++i) section->Element(i, i) = Complex(i == 3 ? tiny : 2.0, 0);
        }
        testing::internal::CaptureStdout();
        for (auto& section : sections) EXPECT_EQ(section->Factor(), 0);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_NE(console.find(c.line), std::string::npos) << console;
        FullOOCSolver solver(m, 0, "DenseMatrix");
        ArrayComplex b(static_cast<std::size_t>(m));
        for (int i = 1; i <= m; ++i) b[i] = Complex(double(i), 1.0);
        for (auto& section : sections) {
            section->FinishFill();
            const ArrayComplex x = solver.Solve(*section, nullptr, b, b);
            // Divisions by powers of two are exact.
            for (int i = 1; i <= m; ++i) {
                const double d = i == 3 ? tiny : 2.0;
                EXPECT_DOUBLE_EQ(x[i].re, double(i) / d);
                EXPECT_DOUBLE_EQ(x[i].im, 1.0 / d);
            }
        }
    }
}

// A zero row and column k make the matrix singular: both factorisations stop
// at step k and the linear system reports it.
TEST(FullOOCMatrixFactor, StopsAtAnExactlyZeroPivot) {
    std::mt19937 random(10);
    const int n = 8;
    for (std::int64_t bytes : {kValueBytes * 2 * 8 * 2, kValueBytes * 2 * 8 * 3}) {
        Dense a = test::RandomMatrix(n, random);
        for (int k = 0; k < n; ++k) a[4][k] = a[k][4] = 0.0;
        auto system = OutOfCoreSystem(n, bytes);
        system->Clear();
        test::Fill(*system, a);
        testing::internal::CaptureStdout();
        EXPECT_EQ(system->GetMatrix(0)->Factor(), 5);
        testing::internal::GetCapturedStdout();
    }
    auto memory = std::make_shared<MatrixMemory>(4, 8, kValueBytes * 16);
    FullOOCMatrix first(4, 8, 32, 1, memory);
    FullOOCMatrix second(4, 8, 32, 2, memory);
    first.Clear();
    for (int i = 1; i <= 4; ++i) {
        first.Element(i, i) = Complex(1.0, 0.0);
        if (i != 2) second.Element(i, i) = Complex(1.0, 0.0);
    }
    EXPECT_EQ(first.Factor(), 0);
    EXPECT_EQ(second.Factor(), 2);
}

// The storage cannot multiply, copy, read or write itself; a matrix whose
// sizes do not match its memory is refused.
TEST(FullOOCMatrixInterface, RefusesWhatItDoesNotSupport) {
    auto memory = std::make_shared<MatrixMemory>(4, 8, kValueBytes * 16);
    FullOOCMatrix matrix(4, 8, 32, 1, memory);
    LinearSystem source(4, 16, nullptr, nullptr, 0, "FULL", "Default");
    const LookupTable mask(4, 4);
    const std::function<void()> calls[] = {
        [&] { matrix.Multiply(ArrayComplex(4)); },
        [&] { matrix.Read("matrix.txt"); },
        [&] { matrix.Read(stdout); },
        [&] { matrix.CopySelected(mask, source, 0); },
        [&] { matrix.BinaryRead(stdin); },
        [&] { matrix.Write("matrix.txt"); },
        [&] { matrix.Print(stdout); },
        [&] { matrix.WriteMatlab(stdout); },
        [&] { matrix.BinaryWrite(stdout); },
        [&] { FullOOCMatrix(5, 8, 40, 1, memory); },
        [&] { FullOOCMatrix(4, 12, 48, 1, memory); },
        [&] { FullOOCMatrix(4, 8, 32, 3, memory); },
        [&] { FullOOCMatrix(4, 8, 32, 0, memory); },
    };
    for (const auto& call : calls) {
        testing::internal::CaptureStdout();
        try {
            call();
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.Context(), "FullOOCMatrix");
        }
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(matrix.StorageFlag(), 0);
}

// The settings of an out-of-core system: the solver's block with the
// dimension, then the partition lines as its storage.
TEST(FullOOCMatrixInterface, PrintsSolverAndStorageSettings) {
    auto system = OutOfCoreSystem(30, kValueBytes * 2 * 30 * 10);
    test::OutputCapture output;
    system->PrintSettings();
    EXPECT_EQ(output.Text(),
              "\n\t********************     DenseMatrix     **********************\n\n"
              "\t------------- Full Out-Of-Core Solver Settings -----------------\n"
              "\t\n"
              "\t\tDim 30 \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n"
              "\n\nMATRIX FILE STORAGE -  NO. BLOCKS=     3 COLUMNS PER BLOCK=    10 COLUMNS IN "
              "LAST BLOCK=    10 \n"
              " SUBMATRIX PARTITIONING -  NO. BLOCKS=     3 COLUMNS PER BLOCK=    10 COLUMNS IN "
              "LAST BLOCK=    10 \n");
}

// The solver works on its own storage only, and is direct.
TEST(FullOOCSolver, AcceptsOnlyTheOutOfCoreMatrix) {
    auto memory = std::make_shared<MatrixMemory>(4, 4, kValueBytes * 8);
    FullOOCMatrix outOfCore(4, 4, 16, 1, memory);
    BlasFullMatrix inCore(4, 16, 1);
    FullOOCSolver solver(4, 0, "DenseMatrix");
    EXPECT_EQ(solver.IsDirect(), 1);
    EXPECT_EQ(solver.Accepts(outOfCore), 1);
    EXPECT_EQ(solver.Accepts(inCore), 0);
    testing::internal::CaptureStdout();
    EXPECT_THROW(solver.Solve(inCore, nullptr, ArrayComplex(4), ArrayComplex(4)), FatalError);
    EXPECT_THROW(solver.Solve(outOfCore, nullptr, ArrayComplex(3), ArrayComplex(3)), FatalError);
    testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace orvo
