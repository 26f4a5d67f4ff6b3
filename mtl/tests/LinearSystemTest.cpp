/*
 * Tests LinearSystem, which owns one matrix, one solver and an optional preconditioner that is
 * itself a LinearSystem. Stub parts record factor calls and destructions where control flow and
 * ownership matter, while real dense parts serve the numeric and settings tests. In the numeric
 * tests the elements are set first, then Factor runs, then Solve. Printed text is captured and
 * compared, and IsTimeLine checks the shape of lines whose measured time varies between runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "FullMatrix.h"
#include "LinearSystem.h"
#include "MatrixTestSupport.h"
#include "ReportError.h"

namespace orvo {
namespace {

using test::StubMatrix;
using test::StubSolver;

// Counts lines that contain text.
int CountOccurrences(const std::string& text, const std::string& what) {
    int count = 0;
    // The search resumes one character after each match, so several matches on one line count
    // separately and overlapping ones count too: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// The lines of text without their newlines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // Keeps a last piece that has no newline: "a\nb" and "a\nb\n" both give two lines, and empty
    // text gives none.
    if (start != text.size()) lines.push_back(text.substr(start));
    return lines;
}

// True when line is prefix, a time printed with "%f" and one blank.
bool IsTimeLine(const std::string& line, const std::string& prefix) {
    // The shortest valid tail has 9 characters, the 8 of "0.000000" and the blank. This length
    // check also keeps the subtraction in the next substr from wrapping around.
    if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 9) {
        return false;
    }
    const std::string time = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // The point and six decimals take 7 characters: "12.345678" has size 9 and its point at 2, and
    // 9 - 2 = 7. The digit test rejects a minus sign, "nan" and "inf".
    const std::size_t point = time.find('.');
    return line.back() == ' ' && point != std::string::npos && point > 0 &&
           time.size() - point == 7 && time.find_first_not_of("0123456789.") == std::string::npos;
}

// "Default" builds its own dense storage and LU solver, drops what it was
// given (without leaking it) and never prints a solve-time line.
TEST(LinearSystemDefault, BuildsItsOwnStorageAndSolver) {
    int destroyed = 0;
    test::OutputCapture output;
    LinearSystem system(2, 4, std::make_unique<StubSolver>(2, 1, &destroyed),
                        std::make_unique<StubMatrix>(2, 4, &destroyed), 1, "FULL", "Default");
    // Both stubs are already gone when the constructor returns, not just when the system is
    // destroyed.
    EXPECT_EQ(destroyed, 2);
    EXPECT_NE(dynamic_cast<FullMatrix*>(system.GetMatrix(0)), nullptr);
    EXPECT_EQ(system.GetMatrix(0)->Tag(), -2);
    // [[2, 1], [1, 3]] x = [3, 5] has x = [0.8, 1.4].
    system.Element(1, 1) = Complex(2, 0);
    system.Element(1, 2) = Complex(1, 0);
    system.Element(2, 1) = Complex(1, 0);
    system.Element(2, 2) = Complex(3, 0);
    system.Factor();
    // ArrayComplex is indexed from 1, so a vector of length 2 has the elements 1 and 2.
    ArrayComplex b(2);
    b[1] = Complex(3, 0);
    b[2] = Complex(5, 0);
    // The second argument is b as well, which differs from the solution (0.8, 1.4), so handing it
    // back unchanged would fail the checks below.
    const ArrayComplex x = system.Solve(b, b);
    // A few roundings of values of order 1.
    EXPECT_NEAR(x[1].re, 0.8, 4e-15);
    EXPECT_NEAR(x[2].re, 1.4, 4e-15);
    // The print flag was passed as 1, yet neither Factor nor Solve may print here.
    EXPECT_EQ(output.Text(), "");
}

TEST(LinearSystem, SolvesARandomSystemThroughBlas) {
    std::mt19937 random(23);
    const int n = 30;
    const test::Dense a = test::RandomMatrix(n, random);
    const ArrayComplex x = test::RandomVector(n, random);
    LinearSystem system(n, n * n, std::make_unique<BlasLUSolver>(n, 0, "DenseMatrix"),
                        std::make_unique<BlasFullMatrix>(n, n * n, 1), 0, "FULL", "DenseMatrix");
    system.Clear();
    test::Fill(system, a);
    // Checked before Factor, while the storage still holds the elements of a.
    EXPECT_LT(test::RelativeError(system.Multiply(x), test::Product(a, x)), test::kProductError);
    system.Factor();
    // The right-hand side comes from test::Product and not from system.Multiply, so that errors in
    // Multiply and Solve cannot cancel.
    EXPECT_LT(test::RelativeError(system.Solve(test::Product(a, x), x), x),
              test::kDirectSolveError);
}

// With the print flag set every solve prints the accumulated solve time.
TEST(LinearSystem, PrintFlagPrintsOneLinePerSolve) {
    test::OutputCapture output;
    LinearSystem system(1, 1, std::make_unique<StubSolver>(1, 1),
                        std::make_unique<StubMatrix>(1, 1), 1, "FULL", "DenseMatrix");
    system.Solve(ArrayComplex(1), ArrayComplex(1));
    system.Solve(ArrayComplex(1), ArrayComplex(1));
    const std::string text = output.Text();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    for (const std::string& line : lines) {
        EXPECT_TRUE(IsTimeLine(line, "\t\tDenseMatrix Solve Time = ")) << line;
    }
    // Lines accepts a last line without its newline, so the newline is checked separately.
    EXPECT_EQ(text.back(), '\n');
}

// With an iterative solver nothing is factored and no factoring line is
// printed; a direct solver's line appears only once its factor watch has
// counted a millisecond.
TEST(LinearSystem, FactorAndTimingFollowTheSolverKind) {
    // direct is both the solver kind and the expected number of factor calls, 0 or 1.
    for (int direct : {0, 1}) {
        auto matrix = std::make_unique<StubMatrix>(2, 4);
        // The raw pointer is taken before the move and stays valid as long as system, the new
        // owner, lives.
        StubMatrix* stub = matrix.get();
        LinearSystem system(2, 4, std::make_unique<StubSolver>(2, direct), std::move(matrix), 0,
                            "FULL", "Sys");
        system.Factor();
        EXPECT_EQ(stub->factorCalls, direct);
        system.Solve(ArrayComplex(2), ArrayComplex(2));
        // The capture starts after Solve, so it holds the timing output alone.
        test::OutputCapture output;
        system.PrintTiming();
        const std::vector<std::string> lines = Lines(output.Text());
        // An assertion, because lines[0] must not be read from an empty vector.
        ASSERT_GE(lines.size(), 1u);
        EXPECT_TRUE(IsTimeLine(lines[0], "\t\tTotal solution time for Sys = ")) << lines[0];
        if (direct == 0) {
            EXPECT_EQ(lines.size(), 1u) << output.Text();
        } else if (lines.size() == 2) {
            // Either line count is accepted for a direct solver, since the time measured for the
            // stub's factoring may or may not reach a millisecond.
            EXPECT_TRUE(IsTimeLine(lines[1], "\t\tTotal factoring time for Sys = ")) << lines[1];
        }
    }
}

TEST(LinearSystem, OwnsMatrixSolverAndPreconditioners) {
    int destroyed = 0;
    {
        LinearSystem system(2, 4, std::make_unique<StubSolver>(2, 1, &destroyed),
                            std::make_unique<StubMatrix>(2, 4, &destroyed), 0, "FULL", "Sys");
        // A plain system has one matrix and returns it whatever the index.
        EXPECT_EQ(system.GetMatrix(0), system.GetMatrix(7));
        system.SetPreconditioner(std::make_unique<LinearSystem>(
            2, 4, std::make_unique<StubSolver>(2, 1, &destroyed),
            std::make_unique<StubMatrix>(2, 4, &destroyed), 0, "SPARSE", "First"));
        // There was no preconditioner to replace, so nothing has been destroyed yet.
        EXPECT_EQ(destroyed, 0);
        system.SetPreconditioner(std::make_unique<LinearSystem>(
            2, 4, std::make_unique<StubSolver>(2, 1, &destroyed),
            std::make_unique<StubMatrix>(2, 4, &destroyed), 0, "SPARSE", "Second"));
        EXPECT_EQ(destroyed, 2);  // the first preconditioner's solver and matrix
        EXPECT_EQ(system.GetPreconditioner()->Name(), String("Second"));
    }
    // Two parts each from the first preconditioner, the second one and the system itself: 2 + 2 +
    // 2 = 6.
    EXPECT_EQ(destroyed, 6);
}

TEST(LinearSystem, SettingsBlockShowsSolverStorageAndPreconditioner) {
    LinearSystem system(4, 8, std::make_unique<BlasLUSolver>(4, 0, "DenseMatrix"),
                        std::make_unique<BlasFullMatrix>(4, 8, 1), 0, "FULL", "DenseMatrix");
    // The null solver and matrix are allowed because a system named "Default" builds its own.
    system.SetPreconditioner(
        std::make_unique<LinearSystem>(1, 1, nullptr, nullptr, 0, "FULL", "Default"));
    test::OutputCapture output;
    system.PrintSettings();
    const std::string storageRule =
        "\t----------------------------------------------------------------\n";
    // The preconditioner's settings follow in the same layout under its own name. The density is
    // the element count over the full size: 8 / (4 * 4) gives 50 percent, and 1 / (1 * 1) gives
    // 100.
    EXPECT_EQ(output.Text(),
              "\n\t********************     DenseMatrix     **********************\n\n"
              "\t---------------------- Solver Settings -------------------------\n"
              "\t\n"
              "\t\tDenseMatrix Blas LU Solver \n"
              "\t\n" +
                  storageRule +
                  "\t\n"
                  "\t\n"
                  "\t-------------------------- Storage -----------------------------\n"
                  "\t\n"
                  "\t\tBlas Full Matrix Storage \n"
                  "\t\tDimension             = 4 x 4 \n"
                  "\t\tDensity               = 50.000000 % \n"
                  "\t\n" +
                  storageRule +
                  "\t\n"
                  "\n\t********************     Default     **********************\n\n"
                  "\t---------------------- Solver Settings -------------------------\n"
                  "\t\n"
                  "\t\tDefault LU Solver \n"
                  "\t\n" +
                  storageRule +
                  "\t\n"
                  "\t\n"
                  "\t-------------------------- Storage -----------------------------\n"
                  "\t\n"
                  "\t\tFull Matrix Storage \n"
                  "\t\tDimension             = 1 x 1 \n"
                  "\t\tDensity               = 100.000000 % \n"
                  "\t\n" +
                  storageRule + "\t\n");
}

TEST(LinearSystem, SolverTimingIncludesThePreconditioner) {
    LinearSystem system(1, 1, std::make_unique<BlasLUSolver>(1, 0, "DenseMatrix"),
                        std::make_unique<BlasFullMatrix>(1, 1, 1), 0, "FULL", "DenseMatrix");
    system.SetPreconditioner(
        std::make_unique<LinearSystem>(1, 1, nullptr, nullptr, 0, "FULL", "Default"));
    // Neither system has solved: no time, and no watch read.
    test::OutputCapture output;
    testing::internal::CaptureStdout();
    system.PrintSolverTiming();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string text = output.Text();
    // One heading for the system and one for its preconditioner.
    EXPECT_EQ(CountOccurrences(text, "Solver Timing"), 2);
    EXPECT_NE(text.find("\t\tSolver Name = DenseMatrix \n"), std::string::npos);
    EXPECT_NE(text.find("\t\tSolver Name = Default \n"), std::string::npos);
}

TEST(LinearSystem, FileOperations) {
    LinearSystem system(1, 1, nullptr, nullptr, 0, "FULL", "Default");
    testing::internal::CaptureStdout();
    system.Read("none");
    system.Read(stdin);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LinearSystem : Method Not implemented \n"
              "LinearSystem : Method Not implemented \n");
    // The earlier capture has been ended by GetCapturedStdout, which is required before a new one
    // may start.
    testing::internal::CaptureStdout();
    try {
        // The directory in the path does not exist, so opening fails for reading and for writing
        // alike.
        system.BinaryRead("/nonexistent-dir/matrix.bin");
        ADD_FAILURE();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Message(), "Error in opening the binary file for reading");
    }
    // A try block of its own, since the exception from BinaryRead leaves the first one.
    try {
        system.BinaryWrite("/nonexistent-dir/matrix.bin");
        ADD_FAILURE();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Message(), "Error in opening the binary file for writing");
    }
    testing::internal::GetCapturedStdout();
}

TEST(BaseLinearSystem, InverseAndReduceColumnsOfASystemWithoutThemAreFatal) {
    LinearSystem system(1, 1, std::make_unique<StubSolver>(1, 1),
                        std::make_unique<StubMatrix>(1, 1), 0, "FULL", "Sys");
    testing::internal::CaptureStderr();
    // The qualified name bypasses virtual dispatch, so the base class version runs even where
    // LinearSystem overrides it.
    EXPECT_THROW(system.BaseLinearSystem::Inverse(), FatalError);
    ArrayComplex v(1);
    EXPECT_THROW(system.BaseLinearSystem::ReduceColumns(1, v), FatalError);
    // Each call reports on stderr as well as throwing, and the two messages appear in call order.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR BaseLinearSystem : Method Inverse not implemented\n"
              "ERROR BaseLinearSystem : Method ReduceColumns not implemented\n");
}

}  // namespace
}  // namespace orvo
