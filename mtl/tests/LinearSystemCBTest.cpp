/*
 * Checks linear systems of N = cells * m unknowns whose first block row determines the whole
 * matrix. MakeSystem builds such a system, FillFirstRow loads its first block row, and Expand
 * writes out the full matrix as an independent dense reference for products and solutions.
 * Elements go in before the first Multiply, Factor or TransformBlocks, because the blocks are then
 * held in transformed form. Other tests pin the transform tables, index limits, refused
 * constructor arguments, printed text and ownership.
 */
#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "FullLUSolver.h"
#include "FullMatrix.h"
#include "LinearSystem.h"
#include "LinearSystemCB.h"
#include "LookupTable.h"
#include "MatrixTestSupport.h"
#include "ReportError.h"

namespace orvo {
namespace {

using test::Dense;

enum class Storage { kFull, kBlas };
// Decides how the first block row repeats. MakeSystem passes kCyclic on as the flag 1 and kPlane
// as 0.
enum class Symmetry { kPlane, kCyclic };

// Storage picks the block type and the matching solver together. The system takes over both
// through unique_ptr; setting the elements is left to the caller.
std::unique_ptr<LinearSystemCB> MakeSystem(Symmetry symmetry, int cells, int m, Storage storage,
                                           const String& name = "DenseCBMatrix") {
    std::vector<std::unique_ptr<Matrix>> blocks;
    for (int k = 0; k < cells; ++k) {
        if (storage == Storage::kBlas) {
            // Each block is told cells * m * m elements, the count of the whole first block row
            // and not of one block. The settings test depends on this: 2 cells with m = 1 give 2
            // for a 1 x 1 block.
            blocks.push_back(std::make_unique<BlasFullMatrix>(m, cells * m * m, k));
        } else {
            blocks.push_back(std::make_unique<FullMatrix>(m, cells * m * m, k));
        }
    }
    std::unique_ptr<Solver> solver;
    if (storage == Storage::kBlas) {
        // One solver of order m, not N, serves the blocks, because the transform leaves
        // independent m x m systems.
        solver = std::make_unique<BlasLUSolver>(m, 0, name);
    } else {
        solver = std::make_unique<FullLUSolver>(m, 0, name);
    }
    // Casting the first factor makes the whole product 64-bit. For 12 cells with m = 3 it is N * N
    // = 36 * 36 = 1296.
    return std::make_unique<LinearSystemCB>(cells * m, std::int64_t(cells) * cells * m * m, cells,
                                            symmetry == Symmetry::kCyclic ? 1 : 0,
                                            std::move(solver), std::move(blocks), 0, "FULL", name);
}

// The full N x N matrix of a first block row B_0 .. B_(n-1): cyclic
// symmetry A_kl = B_((l - k) mod n), plane symmetry A_kl = B_(k xor l)
// (cells k, l counted from 0).
Dense Expand(const std::vector<Dense>& firstRow, Symmetry symmetry) {
    const int n = static_cast<int>(firstRow.size());
    const int m = static_cast<int>(firstRow[0].size());
    Dense a(static_cast<std::size_t>(n * m), std::vector<std::complex<double>>(n * m));
    for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
            // A negative remainder stays negative in C++, hence the added n: for n = 3, k = 2, l =
            // 0 it goes from -2 to 1, block B_1. The XOR needs n to be a power of two: k = 1, l =
            // 2 pick B_3, which exists with 4 cells but not with 3.
            const int b = symmetry == Symmetry::kCyclic ? ((l - k) % n + n) % n : (k ^ l);
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < m; ++j) a[k * m + i][l * m + j] = firstRow[b][i][j];
            }
        }
    }
    return a;
}

// Must run before the system transforms its blocks, since these are untransformed values. Element
// counts from 1, while Dense counts from 0.
void FillFirstRow(BaseLinearSystem& system, const std::vector<Dense>& firstRow) {
    const int m = static_cast<int>(firstRow[0].size());
    for (std::size_t l = 0; l < firstRow.size(); ++l) {
        for (int i = 1; i <= m; ++i) {
            for (int q = 1; q <= m; ++q) {
                const auto value = firstRow[l][i - 1][q - 1];
                // Block l begins at column l * m + 1: with m = 5, l = 1 and q = 1 give column 6.
                system.Element(i, q + static_cast<int>(l) * m) =
                    Complex(value.real(), value.imag());
            }
        }
    }
}

struct BlockCase {
    Symmetry symmetry;
    int cells;
    int m;
    Storage storage;
};

// Block systems against the dense system of the expanded matrix: the same
// product (before any factorisation) and the same solution, which is the
// known x.
TEST(LinearSystemCB, MatchesTheExpandedDenseSystem) {
    // Both storage kinds appear under both symmetries. The cyclic cases include a single cell,
    // where there is nothing to combine, and counts such as 3, 5, 6 and 12 that are not powers of
    // two.
    const BlockCase cases[] = {
        {Symmetry::kPlane, 2, 5, Storage::kBlas},  {Symmetry::kPlane, 4, 3, Storage::kBlas},
        {Symmetry::kPlane, 8, 2, Storage::kFull},  {Symmetry::kPlane, 2, 4, Storage::kFull},
        {Symmetry::kCyclic, 1, 4, Storage::kBlas}, {Symmetry::kCyclic, 3, 4, Storage::kBlas},
        {Symmetry::kCyclic, 5, 3, Storage::kFull}, {Symmetry::kCyclic, 6, 2, Storage::kBlas},
        {Symmetry::kCyclic, 12, 3, Storage::kBlas}};
    std::mt19937 random(31);
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.symmetry == Symmetry::kCyclic ? "cyclic" : "plane")
                                        << " n = " << c.cells << " m = " << c.m);
        std::vector<Dense> firstRow;
        for (int k = 0; k < c.cells; ++k) firstRow.push_back(test::RandomMatrix(c.m, random));
        const Dense a = Expand(firstRow, c.symmetry);
        const int size = c.cells * c.m;
        const ArrayComplex x = test::RandomVector(size, random);
        // b comes from the expanded matrix, so an error in the block Multiply cannot cancel a
        // matching one in Solve.
        const ArrayComplex b = test::Product(a, x);

        auto system = MakeSystem(c.symmetry, c.cells, c.m, c.storage);
        system->Clear();
        FillFirstRow(*system, firstRow);
        const ArrayComplex product = system->Multiply(x);
        EXPECT_LT(test::RelativeError(product, b), test::kProductError);
        // Not re-transformed.
        EXPECT_LT(test::RelativeError(system->Multiply(x), product), test::kProductError);
        system->Factor();
        const ArrayComplex blockSolution = system->Solve(b, x);
        EXPECT_LT(test::RelativeError(blockSolution, x), test::kDirectSolveError);

        // The same matrix held as one N x N system, which involves no block transform at all.
        LinearSystem dense(size, std::int64_t(size) * size,
                           std::make_unique<BlasLUSolver>(size, 0, "DenseMatrix"),
                           std::make_unique<BlasFullMatrix>(size, std::int64_t(size) * size, 1), 0,
                           "FULL", "DenseMatrix");
        test::Fill(dense, a);
        dense.Factor();
        EXPECT_LT(test::RelativeError(blockSolution, dense.Solve(b, x)), test::kDirectSolveError);
    }
}

// T T* = n I for every transform table (row and column 1 counting as 1).
TEST(LinearSystemCB, TransformTablesAreUnitaryUpToN) {
    std::vector<std::pair<Symmetry, int>> tables = {
        {Symmetry::kPlane, 2}, {Symmetry::kPlane, 4}, {Symmetry::kPlane, 8}};
    // Cyclic symmetry is not limited to 2, 4 or 8 cells, so each n from 1 to 16 is tried, which
    // makes 19 tables with the plane ones.
    for (int n = 1; n <= 16; ++n) tables.emplace_back(Symmetry::kCyclic, n);
    for (const auto& [symmetry, n] : tables) {
        auto system = MakeSystem(symmetry, n, 1, Storage::kFull);
        for (int i = 1; i <= n; ++i) {
            for (int k = 1; k <= n; ++k) {
                std::complex<double> sum;
                // Multiplies row i by the conjugate of row k. Equal rows add n terms of modulus 1,
                // and different rows cancel: for n = 2, 1 * 1 + 1 * (-1) = 0.
                for (int l = 1; l <= n; ++l) {
                    const Complex a = system->Transform(i, l);
                    const Complex b = system->Transform(k, l);
                    sum += std::complex<double>(a.re, a.im) *
                           std::conj(std::complex<double>(b.re, b.im));
                }
                // n products of unit modulus, each rounded in its cosine
                // and sine.
                EXPECT_NEAR(sum.real(), i == k ? n : 0.0, 1e-14 * n) << n << " " << i << " " << k;
                EXPECT_NEAR(sum.imag(), 0.0, 1e-14 * n) << n << " " << i << " " << k;
            }
        }
    }
}

// A table with all its entries conjugated would still be unitary up to n, so the signs need a
// check of their own.
TEST(LinearSystemCB, KnownTransformEntries) {
    auto plane = MakeSystem(Symmetry::kPlane, 4, 1, Storage::kFull);
    // An entry is -1 when k - 1 and l - 1 share an odd number of set bits. For k = 4, l = 2 the
    // bits 11 and 01 share one, giving -1; for k = l = 4 they share two, giving 1.
    const int sylvester[4][4] = {{1, 1, 1, 1}, {1, -1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}};
    for (int k = 1; k <= 4; ++k) {
        for (int l = 1; l <= 4; ++l) {
            EXPECT_EQ(plane->Transform(k, l), Complex(double(sylvester[k - 1][l - 1]), 0));
        }
    }
    auto cyclic = MakeSystem(Symmetry::kCyclic, 4, 1, Storage::kFull);
    // cos(pi / 2) of the double nearest pi / 2 is 6.1e-17.
    EXPECT_NEAR(cyclic->Transform(2, 2).re, 0.0, 4e-15);
    // The expected values follow exp(2 pi j (k - 1)(l - 1) / n), so (2, 2) with n = 4 is a quarter
    // turn, +j. The opposite sign in the exponent would give -j.
    EXPECT_NEAR(cyclic->Transform(2, 2).im, 1.0, 4e-15);
    EXPECT_NEAR(cyclic->Transform(2, 3).re, -1.0, 4e-15);
    EXPECT_NEAR(cyclic->Transform(3, 3).re, 1.0, 4e-15);
}

// One symmetry plane: the diagonal blocks are A1 + A2 and A1 - A2.
TEST(LinearSystemCB, TwoPlaneCellsGiveSumAndDifferenceBlocks) {
    auto system = MakeSystem(Symmetry::kPlane, 2, 1, Storage::kFull);
    system->Element(1, 1) = Complex(5, 1);
    // The sum is (5 + j) + (2 - j) = 7 and the difference (5 + j) - (2 - j) = 3 + 2j. Both are
    // exact in double, which allows EXPECT_EQ.
    system->Element(1, 2) = Complex(2, -1);
    system->TransformBlocks();
    EXPECT_EQ(system->GetMatrix(0)->Element(1, 1), Complex(7, 0));
    EXPECT_EQ(system->GetMatrix(1)->Element(1, 1), Complex(3, 2));
    system->TransformBlocks();  // only once
    // A second transform would have made this 7 + (3 + 2j) = 10 + 2j.
    EXPECT_EQ(system->GetMatrix(0)->Element(1, 1), Complex(7, 0));
}

// ADD_FAILURE is reached if the constructor returns normally. What goes to stdout is dropped, and
// the check is on the message carried by the exception.
TEST(LinearSystemCB, PlaneSymmetryNeedsTwoFourOrEightCells) {
    testing::internal::CaptureStdout();
    try {
        MakeSystem(Symmetry::kPlane, 3, 1, Storage::kFull);
        ADD_FAILURE();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Message(), "Number of planes not 2, 4 or 8 in plane symmetry \n");
    }
    testing::internal::GetCapturedStdout();
}

// The blocks need a direct solver: an iterative one would be handed the
// whole initial guess and preconditioner of the N unknowns.
TEST(LinearSystemCB, RefusesAnIterativeSolverAndUnevenCells) {
    testing::internal::CaptureStdout();
    std::vector<std::unique_ptr<Matrix>> blocks;
    blocks.push_back(std::make_unique<FullMatrix>(2, 4, 0));
    blocks.push_back(std::make_unique<FullMatrix>(2, 4, 1));
    try {
        // Two 2 x 2 blocks do fit N = 4, so the stub solver, made iterative by its 0, is the
        // reason for the refusal.
        LinearSystemCB system(4, 16, 2, 1, std::make_unique<test::StubSolver>(4, 0),
                              std::move(blocks), 0, "FULL", "DenseCBMatrix");
        ADD_FAILURE();
    } catch (const FatalError& error) {
        EXPECT_NE(error.Message().find("need a direct solver"), std::string::npos);
    }
    std::vector<std::unique_ptr<Matrix>> uneven;
    uneven.push_back(std::make_unique<FullMatrix>(2, 4, 0));
    uneven.push_back(std::make_unique<FullMatrix>(2, 4, 1));
    // The solver is direct this time, but 5 unknowns do not divide into 2 equal cells.
    EXPECT_THROW(LinearSystemCB(5, 25, 2, 1, std::make_unique<FullLUSolver>(2, 0, "X"),
                                std::move(uneven), 0, "FULL", "DenseCBMatrix"),
                 FatalError);
    testing::internal::GetCapturedStdout();
}

TEST(LinearSystemCB, IllegalElementsAndBlocksAreFatal) {
    auto system = MakeSystem(Symmetry::kCyclic, 3, 2, Storage::kFull);
    // With 3 cells and m = 2, rows run from 1 to 2 and columns from 1 to 6. Row 3 belongs to the
    // full 6 x 6 matrix but not to the first block row, so it is refused.
    const std::pair<int, int> illegal[] = {{0, 1}, {3, 1}, {1, 0}, {1, 7}};
    testing::internal::CaptureStdout();
    for (const auto& [i, j] : illegal) {
        test::OutputCapture output;
        EXPECT_THROW(system->Element(i, j), FatalError);
        EXPECT_EQ(output.Text(), "LinearSystemCB::Illegal matrix elem[" + std::to_string(i) + "][" +
                                     std::to_string(j) + "] \n");
    }
    // Blocks count from 0, unlike elements, so index 2 is the last of the 3.
    for (int index : {-1, 3}) {
        try {
            system->GetMatrix(index);
            ADD_FAILURE();
        } catch (const FatalError& error) {
            EXPECT_EQ(error.Message(), "Trying to get illegal matrix");
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_NE(system->GetMatrix(2), nullptr);
}

// CopySelected fills the blocks in transformed form: the same blocks as
// filling the selected elements and transforming, and the source loses them.
TEST(LinearSystemCB, CopySelectedEqualsFillingTheSelectionAndTransforming) {
    const int cells = 3;
    const int m = 2;
    const int size = cells * m;
    std::mt19937 random(41);
    const Dense full = test::RandomMatrix(size, random);
    LinearSystem source(size, size * size, nullptr, nullptr, 0, "FULL", "Default");
    test::Fill(source, full);
    LookupTable mask(size, size);
    std::bernoulli_distribution chosen(0.5);
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= size; ++j) {
            if (chosen(random)) mask.Set(i, j);
        }
    }
    // Guarantees a selected element whatever the random draws give.
    mask.Set(1, 1);
    auto copied = MakeSystem(Symmetry::kCyclic, cells, m, Storage::kFull);
    auto reference = MakeSystem(Symmetry::kCyclic, cells, m, Storage::kFull);
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= size; ++j) {
            // This copy has to precede CopySelected, which sets the selected elements of source to
            // zero.
            if (mask.Get(i, j)) reference->Element(i, j) = source.Element(i, j);
        }
    }
    // Brings reference into the transformed form that copied receives directly, so that Element
    // reads comparable values from both.
    reference->TransformBlocks();
    copied->CopySelected(mask, source, 1);
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= size; ++j) {
            const Complex a = copied->Element(i, j);
            const Complex b = reference->Element(i, j);
            // Sums of a few transformed elements of order 1.
            EXPECT_NEAR(a.re, b.re, 1e-14);
            EXPECT_NEAR(a.im, b.im, 1e-14);
            if (mask.Get(i, j)) {
                EXPECT_EQ(source.Element(i, j), Complex());
            }
        }
    }
}

// The solver section is printed once for the system, the storage section once per block. The
// headings number the blocks from 1, although GetMatrix counts from 0.
TEST(LinearSystemCB, SettingsAndTimingBlocks) {
    auto system = MakeSystem(Symmetry::kPlane, 2, 1, Storage::kFull, "DenseCBMatrix");
    test::OutputCapture output;
    system->PrintSettings();
    const std::string rule = "\t----------------------------------------------------------------\n";
    // nonZeros of 2 for a 1 x 1 block: the density is capped at 100.
    const std::string storage =
        "\t\n"
        "\t-------------------------- Storage -----------------------------\n"
        "\t\n"
        "\t\tFull Matrix Storage \n"
        "\t\tDimension             = 1 x 1 \n"
        "\t\tDensity               = 100.000000 % \n"
        "\t\n" +
        rule + "\t\n";
    EXPECT_EQ(output.Text(),
              "\n\t************** DenseCBMatrix Cyclic Block Matrix ***************\n\n"
              "\t\tNumber of Planes = 2 \n"
              "\t---------------------- Solver Settings -------------------------\n"
              "\t\n"
              "\t\tDenseCBMatrix LU Solver \n"
              "\t\n" +
                  rule +
                  "\t\n"
                  "\n\t*********************** Block Matrix 1 *************************\n" +
                  storage +
                  "\n\t*********************** Block Matrix 2 *************************\n" +
                  storage);
}

// With a direct solver the factoring line is printed even when its watch
// reads 0.
TEST(LinearSystemCB, TimingAlwaysShowsFactoringForADirectSolver) {
    auto system = MakeSystem(Symmetry::kPlane, 2, 1, Storage::kFull, "DenseCBMatrix");
    test::OutputCapture output;
    testing::internal::CaptureStdout();
    system->PrintTiming();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.Text(),
              "\t\tTotal solution time for DenseCBMatrix = 0.000000 \n"
              "\t\tTotal factoring time for DenseCBMatrix = 0.000000 \n");
}

// Nothing has transformed the blocks yet, so the values come out as they were set; after a
// transform the first would be 4 + 6j.
TEST(LinearSystemCB, PrintShowsTheFirstBlockRow) {
    auto system = MakeSystem(Symmetry::kPlane, 2, 1, Storage::kFull);
    system->Element(1, 1) = Complex(1, 2);
    system->Element(1, 2) = Complex(3, 4);
    std::FILE* file = std::tmpfile();
    system->Print(file);
    // A stream that was written must be repositioned before it is read.
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    EXPECT_EQ(text,
              "matrix(1, 1) = 1.000000 2.000000 \n"
              "matrix(1, 2) = 3.000000 4.000000 \n"
              "\n");
}

// Eight calls give eight messages: the size queries print one too, and return 0 although the
// system has 2 unknowns. The exact comparison also shows that WriteMatlab sends nothing else to
// stdout.
TEST(LinearSystemCB, UnsupportedOperationsPrintAndGoOn) {
    auto system = MakeSystem(Symmetry::kPlane, 2, 1, Storage::kFull);
    testing::internal::CaptureStdout();
    system->Read("none");
    system->Read(stdin);
    system->BinaryRead("none");
    system->WriteMatlab(stdout);
    system->BinaryWrite("none");
    EXPECT_EQ(system->IsDefined(), 0);
    EXPECT_EQ(system->Rows(), 0);
    EXPECT_EQ(system->Columns(), 0);
    std::string expected;
    for (int i = 0; i < 8; ++i) expected += "LinearSystemCB method not implemented \n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

// The system owns its preconditioner: the one it holds at destruction is
// deleted with it.
TEST(LinearSystemCB, DeletesItsPreconditioner) {
    int destroyed = 0;
    {
        auto system = MakeSystem(Symmetry::kPlane, 2, 1, Storage::kFull);
        system->SetPreconditioner(std::make_unique<LinearSystem>(
            2, 2, std::make_unique<test::StubSolver>(2, 1, &destroyed),
            std::make_unique<test::StubMatrix>(2, 2, &destroyed), 0, "SPARSE", "SparseCBMatrix"));
    }
    // One for the stub solver and one for the stub matrix. The outer system's own solver and
    // blocks are not stubs and do not count.
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace orvo
