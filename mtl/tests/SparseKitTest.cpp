#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SparseKit.h"
#include "SparseTestSupport.h"

namespace orvo {
namespace {

using Pattern = std::function<bool(int row, int column)>;

// Creates the elements of pattern in an n x n kit: 10 + j on the diagonal,
// 1 off it.
void Build(SparseKit& kit, int n, const Pattern& pattern) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (pattern(i, j)) *kit.GetElement(i, j) = i == j ? Complex(10, 1) : Complex(1, 0);
        }
    }
}

// Elements and fill-ins of small matrices whose fill is known. A diagonal
// or dense matrix cannot fill. An arrow matrix (dense first row and column)
// fills completely ((n - 1)(n - 2) entries) when its hub is eliminated first
// and not at all when it goes last, which a fill-reducing order finds. In a
// cycle (i joined to i - 1 and i + 1, n joined to 1) every first pivot fills
// at least 2 entries, and eliminating round the cycle fills 2 (n - 3).
TEST(SparseKitCounts, ElementsAndFillInsOfKnownPatterns) {
    constexpr int n = 6;
    struct Case {
        const char* name;
        Pattern pattern;
        std::int64_t elements;
        std::int64_t fewestFillIns;
        std::int64_t mostFillIns;
    };
    const Case cases[] = {
        {"diagonal", [](int i, int j) { return i == j; }, n, 0, 0},
        {"dense", [](int, int) { return true; }, n * n, 0, 0},
        {"arrow", [](int i, int j) { return i == j || i == 1 || j == 1; }, 3 * n - 2, 0, 0},
        {"cycle",
         [](int i, int j) {
             const int d = (i - j + n) % n;
             return d == 0 || d == 1 || d == n - 1;
         },
         3 * n, 2, 2 * (n - 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SparseKit kit(n);
        Build(kit, n, c.pattern);
        EXPECT_EQ(kit.ElementCount(), c.elements);
        ASSERT_EQ(kit.OrderAndFactor(0.0, 0.0, true), SparseKit::kOkay);
        EXPECT_GE(kit.FillInCount(), c.fewestFillIns);
        EXPECT_LE(kit.FillInCount(), c.mostFillIns);
    }
}

TEST(SparseKitCounts, GettingAnElementCreatesItOnceAndTheDiscardElementNever) {
    SparseKit kit(0);
    EXPECT_EQ(kit.ElementCount(), 0);
    ASSERT_NE(kit.GetElement(2, 3), nullptr);
    *kit.GetElement(2, 3) = Complex(1, 2);
    EXPECT_EQ(kit.GetElement(2, 3)->re, 1.0);
    ASSERT_NE(kit.GetElement(0, 0), nullptr);
    EXPECT_EQ(kit.ElementCount(), 1);
    EXPECT_EQ(kit.Size(), 3);  // the matrix grows to the largest index
    EXPECT_EQ(kit.GetElement(-1, 2), nullptr);
}

// Work arrays indexed from 1, as the kit takes them.
struct Parts {
    explicit Parts(int n) : real(static_cast<std::size_t>(n) + 1), imag(real.size()) {}
    std::vector<double> real;
    std::vector<double> imag;
};

TEST(SparseKitSolve, ReproducesAKnownSolutionAndMultipliesBack) {
    constexpr int n = 12;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> part(-1.0, 1.0);
    SparseKit kit(n);
    // A banded, diagonally dominant matrix with a far corner entry.
    for (int i = 1; i <= n; ++i) {
        for (int j = std::max(1, i - 2); j <= std::min(n, i + 2); ++j) {
            *kit.GetElement(i, j) = Complex(part(random), part(random));
        }
        *kit.GetElement(i, i) = Complex(8.0 + part(random), part(random));
    }
    *kit.GetElement(1, n) = Complex(0.5, -0.25);
    Parts x(n), b(n), solved(n);
    for (int i = 1; i <= n; ++i) {
        x.real[i] = part(random);
        x.imag[i] = part(random);
    }
    ASSERT_EQ(kit.Multiply(x.real, x.imag, b.real, b.imag), SparseKit::kOkay);
    ASSERT_EQ(kit.OrderAndFactor(0.0, 0.0, true), SparseKit::kOkay);
    ASSERT_EQ(kit.Solve(b.real, b.imag, solved.real, solved.imag), SparseKit::kOkay);
    // Diagonally dominant: the solve loses only a few roundings.
    for (int i = 1; i <= n; ++i) {
        EXPECT_NEAR(solved.real[i], x.real[i], 1e-14);
        EXPECT_NEAR(solved.imag[i], x.imag[i], 1e-14);
    }
}

// Row and column 3 hold nothing: the matrix is structurally singular there.
TEST(SparseKitSolve, SingularMatrixIsReportedWithItsPositionAndCannotBeSolved) {
    constexpr int n = 5;
    SparseKit kit(n);
    Build(kit, n, [](int i, int j) { return i != 3 && j != 3 && (i == j || j == i + 1); });
    EXPECT_EQ(kit.OrderAndFactor(0.0, 0.0, true), SparseKit::kSingular);
    EXPECT_EQ(kit.Error(), SparseKit::kSingular);
    int row = 0;
    int column = 0;
    kit.WhereSingular(row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 3);
    Parts b(n), x(n);
    EXPECT_EQ(kit.Solve(b.real, b.imag, x.real, x.imag), SparseKit::kMisuse);
}

// A kit with no elements, or whose elements are all exactly zero, is
// singular at its first row and column (the factorisation used to hang).
TEST(SparseKitSolve, EmptyOrAllZeroMatrixIsSingularAtItsFirstLine) {
    constexpr int n = 4;
    for (const bool createZeros : {false, true}) {
        SparseKit kit(n);
        if (createZeros) {
            for (int i = 1; i <= n; ++i) *kit.GetElement(i, i) = Complex(0, 0);
        }
        EXPECT_EQ(kit.OrderAndFactor(0.0, 0.0, true), SparseKit::kSingular) << createZeros;
        int row = 0;
        int column = 0;
        kit.WhereSingular(row, column);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(column, 1);
    }
}

// A zero row in a matrix whose columns are all filled is singular at it.
TEST(SparseKitSolve, ZeroRowIsSingularAtThatRow) {
    constexpr int n = 3;
    SparseKit kit(n);
    Build(kit, n, [](int i, int) { return i != 2; });
    EXPECT_EQ(kit.OrderAndFactor(0.0, 0.0, true), SparseKit::kSingular);
    int row = 0;
    int column = 0;
    kit.WhereSingular(row, column);
    EXPECT_EQ(row, 2);
}

TEST(SparseKitSolve, SolveBeforeFactorAndShortArraysAreMisuse) {
    SparseKit kit(2);
    Build(kit, 2, [](int i, int j) { return i == j; });
    Parts b(2), x(2), shortArray(1);
    EXPECT_EQ(kit.Solve(b.real, b.imag, x.real, x.imag), SparseKit::kMisuse);
    ASSERT_EQ(kit.OrderAndFactor(0.0, 0.0, true), SparseKit::kOkay);
    EXPECT_EQ(kit.Solve(b.real, b.imag, shortArray.real, x.imag), SparseKit::kMisuse);
    EXPECT_EQ(kit.Multiply(b.real, shortArray.imag, x.real, x.imag), SparseKit::kMisuse);
}

// The smallest pivot of diag(10 + j, 1e-3) is 1e-3.
TEST(SparseKitSolve, PivotBelowTheAbsoluteThresholdIsAWarningStatus) {
    SparseKit kit(2);
    *kit.GetElement(1, 1) = Complex(10, 1);
    *kit.GetElement(2, 2) = Complex(1e-3, 0);
    EXPECT_EQ(kit.OrderAndFactor(0.0, 1e-2, true), SparseKit::kSmallPivot);
    Parts b(2), x(2);
    b.real[2] = 1.0;
    ASSERT_EQ(kit.Solve(b.real, b.imag, x.real, x.imag), SparseKit::kOkay);
    EXPECT_NEAR(x.real[2], 1000.0, 1e-12);
    EXPECT_EQ(kit.OrderAndFactor(0.0, 1e-4, true), SparseKit::kOkay);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The kit's factorisation under an address-space limit of room extra bytes
// beyond what the process maps once the matrix is built, in a child process
// (the limit would hold for every later test): the status, or -1 where the
// child did not end by itself (a crash).
int FactorUnderLimit(SparseKit& kit, std::int64_t extra) {
    const pid_t child = fork();
    if (child == 0) {
        long long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%lld", &pages) != 1) _exit(100);
        std::fclose(statm);
        const auto limit = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + extra);
        const rlimit bounds{limit, limit};
        if (setrlimit(RLIMIT_AS, &bounds) != 0) _exit(101);
        _exit(kit.OrderAndFactor(0.0, 0.0, true));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where Eigen's factorisation cannot set up its working memory it returns
// without a failing status (its message says so): the kit took the factors
// it had not made and read them (a crash). Where a later expansion of the
// factors fails, Eigen frees a block twice or goes on with the array it had
// (a crash). Across limits from one that holds little beyond the matrix to
// one that holds the factors several times over, each factorisation ends
// with its factors or with the memory status, and with its factors at every
// limit above one that held them (Eigen's first guess of the factors' size,
// halved until it fits, left less room for the rest where there was more).
TEST(SparseKitSolve, FactorisationUnderAnAddressLimitEndsWithFactorsOrNoMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
#endif
    // A band of 41 diagonals: some 80,000 elements, whose working memory
    // Eigen sizes from their count.
    constexpr int n = 2000;
    SparseKit kit(n);
    Build(kit, n, [](int i, int j) { return std::abs(i - j) <= 20; });
    bool factored = false;
    int refusals = 0;
    constexpr std::int64_t kStep = std::int64_t(1) << 18;
    for (std::int64_t extra = 0; extra <= 120 * kStep; extra += kStep) {
        const int status = FactorUnderLimit(kit, extra);
        factored = factored || status == SparseKit::kOkay;
        refusals += status == SparseKit::kNoMemory ? 1 : 0;
        EXPECT_EQ(status, factored ? SparseKit::kOkay : SparseKit::kNoMemory)
            << "status " << status << " with " << extra << " bytes of room";
    }
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(FactorUnderLimit(kit, std::int64_t(1) << 30), SparseKit::kOkay);
}

TEST(SparseKitFiles, MatrixFileListsTheElementsRowByRow) {
    test::ScratchWorkingDirectory directory;
    SparseKit kit(3);
    *kit.GetElement(2, 1) = Complex(0.5, -1.0);
    *kit.GetElement(1, 3) = Complex(2.0, 0.0);
    ASSERT_TRUE(kit.WriteMatrix("matrix.txt", "The matrix", false, true, true));
    EXPECT_EQ(ReadText(directory.File("matrix.txt")),
              "The matrix\n3\tcomplex\n"
              "1\t3\t2.000000000e+00\t0.000000000e+00\n"
              "2\t1\t5.000000000e-01\t-1.000000000e+00\n"
              "0\t0\t0.000000000e+00\t0.000000000e+00\n");
    ASSERT_TRUE(kit.WriteMatrix("pattern.txt", "unused", false, false, false));
    EXPECT_EQ(ReadText(directory.File("pattern.txt")), "1\t3\n2\t1\n");
    EXPECT_FALSE(kit.WriteMatrix("no-such-directory/matrix.txt", "The matrix", false, true, true));
}

TEST(SparseKitFiles, StatisticsAreAppendedAfterEachFactorisation) {
    test::ScratchWorkingDirectory directory;
    SparseKit kit(2);
    Build(kit, 2, [](int, int) { return true; });
    ASSERT_EQ(kit.OrderAndFactor(0.0, 0.0, true), SparseKit::kOkay);
    ASSERT_TRUE(kit.AppendStatistics("spstat.dat", "statistics"));
    ASSERT_TRUE(kit.AppendStatistics("spstat.dat", "statistics"));
    const std::string text = ReadText(directory.File("spstat.dat"));
    EXPECT_EQ(
        test::Occurrences(text, "statistics\nSize = 2, complex\nElements = 4\nFill-ins = 0\n"), 2);
    EXPECT_EQ(test::Occurrences(text, "Status = 0\n\n"), 2);
}

}  // namespace
}  // namespace orvo
