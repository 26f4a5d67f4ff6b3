/*
 * Checks the sparse LU storage and its solver against the dense LU, small systems worked by hand
 * and exact expected text. The usual path is to write elements through Element, call Factor, which
 * also takes in the element still cached, and then Solve or Multiply. Factoring appends to
 * spstat.dat in the working directory, so each test gets its own scratch directory from the
 * fixture. Matrix and vector indices start at 1, while the Dense matrices used for comparison
 * start at 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "LinearSystem.h"
#include "LookupTable.h"
#include "ReportError.h"
#include "SparseLUSolver.h"
#include "SparseMatrix.h"
#include "SparseTestSupport.h"

namespace orvo {
namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the calling test.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The kit's console lines are not part of what these tests look at.
class SparseMatrixTest : public testing::Test {
protected:
    // GoogleTest allows one stdout capture at a time. A test that wants the text itself must end
    // this capture first and start another before it returns, because TearDown ends one.
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { testing::internal::GetCapturedStdout(); }

    // Built before SetUp and destroyed after TearDown, so the matrices of a test body are gone
    // before the old working directory returns and the scratch one is removed.
    test::ScratchWorkingDirectory directory_;
    test::OutputCapture output_;
};

// The sparse LU of a random well-conditioned system reproduces the dense LU
// solution, through the linear system that the configuration builds for
// SparseStorage SPARSE and SparseSolver SparseLUSolver.
TEST_F(SparseMatrixTest, SparseLUReproducesTheDenseLUSolution) {
    constexpr int n = 24;
    // The fixed seed repeats the same engine sequence on each run, which keeps the tight error
    // bounds below reproducible.
    std::mt19937 random(11);
    const test::Dense a = test::ShiftedRandomMatrix(n, 12.0, random);
    const ArrayComplex b = test::RandomVector(n, random);
    // The system takes ownership of the solver and the storage, so from here on the test reaches
    // both through it alone.
    LinearSystem system(n, n * n, std::make_unique<SparseLUSolver>(n, 0, "Sparse"),
                        std::make_unique<SparseMatrix>(n, n * n, 1, 1, "Sparse", 1), 0, "SPARSE",
                        "Sparse");
    test::Fill(system, a);
    system.Factor();
    const ArrayComplex x = system.Solve(b, ArrayComplex(n));
    // Well conditioned (diagonal shift 12): a few roundings.
    EXPECT_LT(test::RelativeError(x, test::DenseLUSolution(a, b)), 1e-13);
    // Multiply has to apply the original matrix even after Factor. If it saw the LU factors
    // instead, this residual would be large although x is right.
    EXPECT_LT(test::RelativeError(system.Multiply(x), b), 1e-13);
}

// Each element reaches the kit when another one is addressed or at the
// flush before factoring; the last one written alone still counts.
TEST_F(SparseMatrixTest, CachedElementsReachTheKit) {
    SparseMatrix matrix(2, 4, 1, 1, "Sparse", 1);
    matrix.Element(1, 1) = Complex(2, 0);
    matrix.Element(2, 1) = Complex(1, 0);
    matrix.Element(2, 2) = Complex(0, 4);  // only in the cache until Factor
    // If the cached (2, 2) were lost, column 2 would be empty and the matrix singular, so both
    // this status and the count of 3 below depend on the flush.
    ASSERT_EQ(matrix.Factor(), 0);
    EXPECT_EQ(matrix.ElementsAtFactoring(), 3);
    ArrayComplex b(2);
    b[1] = Complex(2, 0);
    b[2] = Complex(1, 4);
    // 2 x1 = 2 and x1 + 4j x2 = 1 + 4j: x = (1, 1).
    const ArrayComplex x = matrix.Solve(b);
    EXPECT_DOUBLE_EQ(x[1].re, 1.0);
    EXPECT_DOUBLE_EQ(x[2].re, 1.0);
    // x2 is (1 + 4j - 1) / 4j, so its imaginary part is zero up to rounding. An absolute bound is
    // used because a comparison relative to 0 leaves no room for that.
    EXPECT_NEAR(x[2].im, 0.0, 1e-15);
    // Reading an element through the cache gives the value written.
    EXPECT_EQ(matrix.Element(2, 1).re, 1.0);
}

TEST_F(SparseMatrixTest, FactoringTwiceFactorsOnceAndAppendsOneReport) {
    SparseMatrix matrix(2, 2, 1, 1, "Sparse", 1);
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(2, 2) = Complex(1, 0);
    matrix.Factor();
    // The matrix is already factored, so this call must leave the statistics file with its single
    // report.
    matrix.Factor();
    EXPECT_EQ(test::Occurrences(ReadText(directory_.File("spstat.dat")), "statistics\n"), 1);
    // Clear ends the factored state: the elements are written again and the next Factor does real
    // work, which appends the second report.
    matrix.Clear();
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(2, 2) = Complex(1, 0);
    matrix.Factor();
    EXPECT_EQ(test::Occurrences(ReadText(directory_.File("spstat.dat")), "statistics\n"), 2);
}

TEST_F(SparseMatrixTest, SolveBeforeFactorIsFatal) {
    SparseMatrix matrix(2, 2, 1, 1, "Sparse", 1);
    matrix.Element(1, 1) = Complex(1, 0);
    // Caught by hand because the context and the message are both checked, which EXPECT_THROW
    // alone would not do.
    try {
        matrix.Solve(ArrayComplex(2));
        FAIL() << "no fatal error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "SparseMatrix");
        EXPECT_EQ(error.Message(), "Have not factored the sparse LU matrix");
    }
}

// A singular matrix is reported as the kit reports it, the statistics and
// the closing line still follow, and the run ends with the kit's message.
TEST_F(SparseMatrixTest, SingularMatrixIsAFatalErrorWithTheKitsMessage) {
    // Row and column 3 stay empty, so elimination passes the first two pivots and finds none at
    // (3, 3), the position named in the message.
    SparseMatrix matrix(3, 9, 1, 1, "Sparse", 1);
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(2, 2) = Complex(1, 0);
    // Ends the fixture's capture and starts a new one, so that console holds just what Factor
    // prints.
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Stays empty if Factor does not throw, and the comparison below then fails.
    std::string message;
    try {
        matrix.Factor();
    } catch (const FatalError& error) {
        message = error.Message();
    }
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    // Gives TearDown a capture to end.
    testing::internal::CaptureStdout();
    EXPECT_EQ(message, "Singular matrix (detected at row 3, column 3).");
    EXPECT_EQ(errors,
              "Class Sparse: fatal error detected in file `Sparse'.\n"
              "ERROR SparseMatrix : Singular matrix (detected at row 3, column 3).\n");
    EXPECT_NE(console.find("SparseMatrix : About to factor \n"
                           "    Singular matrix (detected at row 3, column 3).\n"
                           "SparseMatrix : Done factor \n"),
              std::string::npos);
    EXPECT_NE(ReadText(directory_.File("spstat.dat")).find("Status = 3\n"), std::string::npos);
}

TEST_F(SparseMatrixTest, ElementsOutsideTheMatrixAreFatal) {
    SparseMatrix matrix(2, 4, 1, 1, "Sparse", 1);
    // Valid indices are 1 and 2, so the cases are zero, a row too large, a column too large and a
    // negative row.
    for (const auto& [i, j] : {std::pair{0, 0}, {3, 1}, {1, 3}, {-1, 1}}) {
        EXPECT_THROW(matrix.Element(i, j), FatalError) << i << ", " << j;
    }
    EXPECT_THROW(matrix.PivotVector(), FatalError);
}

// The elements the mask selects are copied and zeroed in the source; the
// product of the copy is that of the selected part.
TEST_F(SparseMatrixTest, CopySelectedTakesTheMaskedElements) {
    constexpr int n = 3;
    std::mt19937 random(3);
    const test::Dense a = test::ShiftedRandomMatrix(n, 4.0, random);
    auto source = test::DenseSystem(a);
    LookupTable mask(n, n);
    mask.Set(1, 1);
    mask.Set(2, 2);
    mask.Set(3, 3);
    mask.Set(1, 3);
    // The 4 matches the four elements set in the mask: the diagonal and (1, 3).
    SparseMatrix matrix(n, 4, 1, 1, "Sparse", 1);
    matrix.CopySelected(mask, *source, 1);
    ArrayComplex x(n);
    // With x the third unit vector, the product is column 3 of the copy: a13, 0, a33.
    x[3] = Complex(1, 0);
    const ArrayComplex column = matrix.Multiply(x);
    EXPECT_DOUBLE_EQ(column[1].re, a[0][2].real());
    EXPECT_DOUBLE_EQ(column[3].im, a[2][2].imag());
    // The source holds a value at (2, 3), but the mask leaves it out, so the copy has an exact
    // zero there.
    EXPECT_EQ(column[2].re, 0.0);
    // The selected element has moved out of the source, while the unselected (2, 1) below keeps
    // its value.
    EXPECT_EQ(source->Element(1, 3).re, 0.0);
    EXPECT_EQ(source->Element(2, 1).re, a[1][0].real());
}

TEST_F(SparseMatrixTest, StorageAndSolverBlocks) {
    SparseMatrix matrix(4, 16, 1, 1, "Sparse", 1);
    for (int i = 1; i <= 4; ++i) matrix.Element(i, i) = Complex(2, 0);
    // Needed before printing, since the block also reports fill-ins and the density after
    // factoring. A diagonal matrix gains no fill-ins, so both densities are 4 / 16 = 25 %.
    matrix.Factor();
    matrix.PrintStorage();
    SparseLUSolver solver(4, 0, "Sparse");
    solver.PrintSettings();
    EXPECT_EQ(output_.Text(),
              "\t\n"
              "\t-------------------------- Storage -----------------------------\n"
              "\t\n"
              "\t\tSparse Matrix Storage \n"
              "\t\tDimension                   = 4 x 4 \n"
              "\t\tNumber of non-zero elements = 4 \n"
              "\t\tNumber of Fill-ins          = 0 \n"
              "\t\tDensity                     = 25.000000 % \n"
              "\t\tDensity (after factoring)   = 25.000000 % \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n"
              "\t\n"
              "\t---------------------- Solver Settings -------------------------\n"
              "\t\n"
              "\t\tSparse LU-decomposition \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n");
}

// The one element is still in the cache when Write is called, so its line appears only if Write
// flushes first. After the title and the size comes one line per element with row, column, real
// and imaginary part, and a line of zeros closes the list.
TEST_F(SparseMatrixTest, MatrixFileIsTheKitsFormat) {
    SparseMatrix matrix(2, 4, 1, 1, "Sparse", 1);
    matrix.Element(2, 2) = Complex(1.5, 0);
    matrix.Write("matrix.txt");
    EXPECT_EQ(ReadText(directory_.File("matrix.txt")),
              "The matrix\n2\tcomplex\n2\t2\t1.500000000e+00\t0.000000000e+00\n"
              "0\t0\t0.000000000e+00\t0.000000000e+00\n");
}

TEST_F(SparseMatrixTest, SparseLUSolverWorksOnTheSparseStorageOnly) {
    SparseLUSolver solver(2, 0, "Sparse");
    SparseMatrix sparse(2, 4, 1, 1, "Sparse", 1);
    FullMatrix full(2, 4, 1);
    EXPECT_EQ(solver.Accepts(sparse), 1);
    EXPECT_EQ(solver.Accepts(full), 0);
    EXPECT_EQ(solver.IsDirect(), 1);
    // Solve itself refuses a storage that Accepts turns down, so a caller that skips the question
    // gets a fatal error.
    EXPECT_THROW(solver.Solve(full, nullptr, ArrayComplex(2), ArrayComplex(2)), FatalError);
}

}  // namespace
}  // namespace orvo
