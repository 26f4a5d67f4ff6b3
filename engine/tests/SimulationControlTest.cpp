#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "BiCGSSolver.h"
#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "CRSILUSolver.h"
#include "CRSMatrix.h"
#include "FullMatrix.h"
#include "FullOOCMatrix.h"
#include "FullOOCSolver.h"
#include "PrintCapture.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SIMSolver.h"
#include "SimulationControl.h"
#include "SparseLUSolver.h"
#include "SparseMatrix.h"

namespace orvo {
namespace {

// The configuration fixtures beside this source.
String Fixture(const std::string& name) {
    std::string path = __FILE__;
    path = path.substr(0, path.find_last_of('/')) + "/data/config/" + name;
    return String(path.c_str());
}

// A configuration file holding text, removed with the object.
class ConfigFile {
public:
    explicit ConfigFile(const std::string& text) {
        char name[] = "/tmp/orvo-config-XXXXXX";
        const int descriptor = mkstemp(name);
        name_ = name;
        std::FILE* file = fdopen(descriptor, "w");
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    ~ConfigFile() { std::remove(name_.c_str()); }
    String Name() const { return String(name_.c_str()); }

private:
    std::string name_;
};

using test::OutputCapture;

// Runs action, which must end with a configuration error; returns what it
// printed on the standard error.
template <typename Action>
std::string ConfigurationErrorOf(Action action) {
    testing::internal::CaptureStderr();
    try {
        action();
        ADD_FAILURE() << "no configuration error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "SimulationControl");
    }
    return testing::internal::GetCapturedStderr();
}

const char* const kDefaultSettings =
    "\n"
    "\t*************** SIMULATION CONTROL SETTINGS ***************\n"
    "\n"
    "\tMETHOD\n"
    "\t\tSolution Method                \tFullMom\n"
    "\n"
    "\tMACHINE SETTINGS\n"
    "\t\tMachine Memory                 \t1000000000000000.00\n"
    "\t\tReserved Memory                \t 0.00\n"
    "\n"
    "\tITERATION SETTINGS\n"
    "\t\tMaximum Iterations             \t0\n"
    "\n"
    "\tFULL MATRIX SETTINGS\n"
    "\t\tFull Precond                   \tUNDEFINED\n"
    "\t\tFull Storage                   \tFULL\n"
    "\t\tFull Solver                    \tLUSolver\n"
    "\t\tUse previous solution (BiCGS)  \t0\n"
    "\t\tFull Error Parm                \tUNDEFINED\n"
    "\t\tFull Error Etan Tolerance      \t0.000000\n"
    "\t\tFull Error Elem Tolerance      \t0.000000\n"
    "\t\tFull Print Control             \t0\n"
    "\n"
    "\tSPARSE MATRIX SETTINGS\n"
    "\t\tFilling by interaction distance\n"
    "\t\tMinimum Density                \t0.000000\n"
    "\t\tMaximum Density                \t0.000000\n"
    "\t\tSparse Precon                  \tUNDEFINED\n"
    "\t\tSparse Storage                 \tUNDEFINED\n"
    "\t\tSparse Solver                  \tUNDEFINED\n"
    "\t\tUse previous solution (BiCGS)  \t0\n"
    "\t\tSparse Error Parm              \tUNDEFINED\n"
    "\t\tSparse Error Tolerance         \t0.000000\n"
    "\t\tSparse Print Control           \t0\n"
    "\n"
    "\tCOMBINED SOLVER SETTINGS (SIM + BiCGS) \n"
    "\t\tStabilizing Iterations         \t0\n"
    "\t\tDegredation                    \t0.000000\n"
    "\n"
    "\tOMEGA CONTROLLER SETTINGS \n"
    "\t\tUsing Omega Controler \n"
    "\t\tOmega                        \t 0.00\n"
    "\t\tDeltaOmega                   \t 0.00\n"
    "\n"
    "\tTEST SETTINGS\n"
    "\t\tTest Method                   \tUNDEFINED \n"
    "\t\tFile for binary files         \tUNDEFINED \n"
    "\t\tSparsity for outer loop is    \tUNDEFINED \n"
    "\t\tSparsity for nested loop is   \tUNDEFINED \n"
    "\n";

// Without a file, with read 0, or with a file that does not open, the
// defaults stand: a full method with a Blas LU solver on a Blas full matrix.
TEST(SimulationControlDefaults, StandWithoutAFile) {
    for (const auto& [name, read] :
         {std::pair<const char*, int>{"", 1}, {"/nonexistent/none.cfg", 1}, {"ignored.cfg", 0}}) {
        SimulationControl control(name, read);
        EXPECT_EQ(control.GetMethod(), String("FullMom"));
        EXPECT_EQ(control.GetPrintControl("FULL"), 0);
        EXPECT_EQ(control.GetFillMethod(), 1);
        EXPECT_EQ(control.GetTestMethod(), String("UNDEFINED"));
        auto solver = control.GetSolver("FULL", "DenseMatrix", 40, 1600);
        auto storage = control.GetStorage("FULL", "DenseMatrix", 40, 1600, 1);
        EXPECT_NE(dynamic_cast<BlasLUSolver*>(solver.get()), nullptr);
        EXPECT_NE(dynamic_cast<BlasFullMatrix*>(storage.get()), nullptr);
        EXPECT_EQ(storage->Tag(), 1);
        EXPECT_EQ(control.CheckCombination(*solver, *storage), 1);
        OutputCapture output;
        control.Print();
        EXPECT_EQ(output.Text(), kDefaultSettings);
    }
}

// The default budget of 1e15 bytes is no longer taken modulo 2^32 (which
// capped a full matrix at 18545 unknowns).
TEST(SimulationControlMemory, DefaultBudgetHoldsLargeMatrices) {
    SimulationControl control("", 0);
    EXPECT_EQ(control.MachineMemBytes(), std::int64_t(1000000000000000));
    EXPECT_EQ(SimulationControl::FitsInCore(20000, 20000, control.MachineMemBytes()), 1);
    EXPECT_EQ(SimulationControl::FitsInCore(1000000, 1000000, control.MachineMemBytes()), 1);
    EXPECT_EQ(SimulationControl::FitsInCore(20000000, 20000000, control.MachineMemBytes()), 0);
}

// rows x columns x 16 bytes must stay below the budget.
TEST(SimulationControlMemory, FitsInCoreComparesBytesIn64Bits) {
    struct Case {
        std::int64_t rows;
        std::int64_t columns;
        std::int64_t memory;
        int fits;
    };
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {{400, 400, 2560000, 0},
                          {400, 400, 2560016, 1},
                          {300, 300, 1600000, 1},
                          {400, 400, 1600000, 0},
                          // (2^31 - 1)^2 elements need about 2^66 bytes.
                          {2147483647, 2147483647, largest, 0},
                          {500000000, 500000000, largest, 1},
                          {1, 1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SimulationControl::FitsInCore(c.rows, c.columns, c.memory), c.fits)
            << c.rows << " x " << c.columns << " in " << c.memory;
    }
}

// MachineMem converts to 64-bit bytes over the whole double range: 2^32 +
// 1280000 is not 1280000, a budget above the largest 64-bit value
// saturates, and a budget of 0 holds nothing (negative and undefined budgets
// are configuration errors).
TEST(SimulationControlMemory, MachineMemConvertsOverTheWholeRange) {
    struct Case {
        const char* value;
        std::int64_t bytes;
    };
    const Case cases[] = {{"800000", 800000},
                          {"4296247296", std::int64_t(4296247296)},
                          {"1e30", std::numeric_limits<std::int64_t>::max()},
                          {"0", 0}};
    for (const Case& c : cases) {
        ConfigFile file(std::string("MachineMem ") + c.value + "\nEND\n");
        SimulationControl control(file.Name(), 1);
        EXPECT_EQ(control.MachineMemBytes(), c.bytes) << c.value;
    }
    ConfigFile above2To32("MachineMem 4296247296\nEND\n");
    SimulationControl control(above2To32.Name(), 1);
    auto storage = control.GetStorage("FULL", "DenseMatrix", 400, 160000, 1);
    EXPECT_NE(dynamic_cast<BlasFullMatrix*>(storage.get()), nullptr);
}

// The dense storage factors a single-precision copy (8 bytes an element
// beside the matrix's 16) only when both fit in MachineMem: 200 unknowns
// need 640000 bytes in double precision and 960000 with the copy, which
// the budget must exceed by a whole element (24 bytes), as for FitsInCore.
// Between the two the storage stays in core and factors in double
// precision.
TEST(SimulationControlMemory, SingleCopyOnlyWhereMachineMemHoldsIt) {
    struct Case {
        const char* memory;
        bool single;
    };
    const Case cases[] = {{"960000", false}, {"960024", true}, {"700000", false}};
    const int n = 200;
    for (const Case& c : cases) {
        ConfigFile file(std::string("MachineMem ") + c.memory + "\nEND\n");
        SimulationControl control(file.Name(), 1);
        auto storage = control.GetStorage("FULL", "DenseMatrix", n, n * n, 1);
        auto* dense = dynamic_cast<BlasFullMatrix*>(storage.get());
        ASSERT_NE(dense, nullptr) << c.memory;
        for (int i = 1; i <= n; ++i) dense->Element(i, i) = Complex(1.0, 0.0);
        ASSERT_EQ(dense->Factor(), 0) << c.memory;
        EXPECT_EQ(dense->HasSingleFactors(), c.single) << c.memory;
        EXPECT_EQ(SimulationControl::FitsWithSingleCopy(n, n, control.MachineMemBytes()),
                  c.single ? 1 : 0)
            << c.memory;
    }
}

// 400 unknowns need 2560000 bytes: with MachineMem 1600000 (E = 100000
// values) the matrix goes out of core in blocks of 100000 / 800 = 125
// equations (25 in the last), with the out-of-core solver; 300 unknowns
// stay in core.
TEST(SimulationControlMemory, MatrixAboveMachineMemGoesOutOfCore) {
    SimulationControl control(Fixture("settings.cfg"), 1);
    auto storage = control.GetStorage("FULL", "DenseMatrix", 300, 90000, 1);
    EXPECT_NE(dynamic_cast<BlasFullMatrix*>(storage.get()), nullptr);
    auto solver = control.GetSolver("FULL", "DenseMatrix", 400, 160000);
    auto outOfCore = control.GetStorage("FULL", "DenseMatrix", 400, 160000, 1);
    EXPECT_NE(dynamic_cast<FullOOCSolver*>(solver.get()), nullptr);
    ASSERT_NE(dynamic_cast<FullOOCMatrix*>(outOfCore.get()), nullptr);
    EXPECT_EQ(control.CheckCombination(*solver, *outOfCore), 1);
    OutputCapture output;
    outOfCore->PrintStorage();
    EXPECT_EQ(output.Text(),
              "\n\nMATRIX FILE STORAGE -  NO. BLOCKS=     4 COLUMNS PER BLOCK=   125 COLUMNS IN "
              "LAST BLOCK=    25 \n"
              " SUBMATRIX PARTITIONING -  NO. BLOCKS=     4 COLUMNS PER BLOCK=   125 COLUMNS IN "
              "LAST BLOCK=    25 \n");
}

// The four sections of a symmetric structure of 4 x 200 unknowns (200 x 800
// elements, more than 100000) share one memory; a section's 200 x 200
// matrix fits in core.
TEST(SimulationControlMemory, SectionsShareOneOutOfCoreMemory) {
    SimulationControl control(Fixture("settings.cfg"), 1);
    std::vector<std::unique_ptr<Matrix>> sections;
    for (int k = 1; k <= 4; ++k) {
        sections.push_back(control.GetStorage("FULL", "DenseCBMatrix", 200, 160000, k));
    }
    auto solver = control.GetSolver("FULL", "DenseCBMatrix", 200, 160000);
    EXPECT_NE(dynamic_cast<FullOOCSolver*>(solver.get()), nullptr);
    auto* first = dynamic_cast<FullOOCMatrix*>(sections.front().get());
    ASSERT_NE(first, nullptr);
    for (int k = 1; k <= 4; ++k) {
        auto* section = dynamic_cast<FullOOCMatrix*>(sections[k - 1].get());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->Section(), k);
        EXPECT_EQ(&section->Memory(), &first->Memory());
    }
    OutputCapture output;
    first->PrintStorage();
    EXPECT_EQ(output.Text(),
              "\n\nMATRIX FILE STORAGE -  NO. BLOCKS=     2 COLUMNS PER BLOCK=   125 COLUMNS IN "
              "LAST BLOCK=    75 \n"
              " SUBMATRICIES FIT IN CORE \n");
}

// Octal and hexadecimal integers as "%i" reads them, an unknown key skipped
// with its value, words after END ignored (its FillMethod 9 would be an
// error), tabs and newlines as separators.
TEST(SimulationControlFile, ReadsKeysAndValues) {
    SimulationControl control(Fixture("settings.cfg"), 1);
    EXPECT_EQ(control.GetMethod(), String("IterativeMom"));
    EXPECT_DOUBLE_EQ(control.GetMinDensity(), 1.5);
    EXPECT_DOUBLE_EQ(control.GetMaxDensity(), 3.0);
    EXPECT_EQ(control.GetFillMethod(), 1);
    OutputCapture output;
    control.Print();
    const std::string text = output.Text();
    EXPECT_NE(text.find("\t\tSolution Method                \tIterativeMom\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tMachine Memory                 \t1600000.00\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tMaximum Iterations             \t8\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tStabilizing Iterations         \t16\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tFull Error Etan Tolerance      \t0.010000\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tFull Error Elem Tolerance      \t0.020000\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tSparse Error Tolerance         \t0.500000\n"), std::string::npos);
    // TestMethod Normal leaves out the TEST SETTINGS part.
    EXPECT_EQ(text.find("TEST SETTINGS"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");
}

TEST(SimulationControlFile, UnknownKeyWithoutValueSwallowsTheNextKey) {
    SimulationControl control(Fixture("swallowed.cfg"), 1);
    OutputCapture output;
    control.Print();
    const std::string text = output.Text();
    EXPECT_NE(text.find("\t\tMaximum Iterations             \t0\n"), std::string::npos);
    // "7" was read as a key and swallowed "OmegaControl"; "0" then swallowed END's
    // predecessor... the file still ends at END.
    EXPECT_NE(text.find("\t\tUsing Omega Controler \n"), std::string::npos);
}

TEST(SimulationControlFile, EndAsATextValueEndsTheFile) {
    SimulationControl control(Fixture("endvalue.cfg"), 1);
    OutputCapture output;
    control.Print();
    EXPECT_NE(output.Text().find("\t\tFull Error Parm                \tEND\n"), std::string::npos);
    EXPECT_NE(output.Text().find("\t\tMaximum Iterations             \t0\n"), std::string::npos);
}

// A misspelt key is skipped with its value, as any unknown key is, but no
// longer unseen: the dense technique ran in place of the iterative one
// without a word.
TEST(SimulationControlFile, UnknownKeyIsWarnedOfOnTheConsole) {
    ConfigFile file("Methd IterativeMom\nMinDensity 7\nEND\n");
    testing::internal::CaptureStdout();
    SimulationControl control(file.Name(), 1);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(control.GetMethod(), String("FullMom"));
    EXPECT_DOUBLE_EQ(control.GetMinDensity(), 7.0);
    EXPECT_EQ(console,
              "WARNING SimulationControl : Unknown key Methd in the configuration file: it is "
              "skipped with its value IterativeMom\n");
}

TEST(SimulationControlFile, NestedPreconditionerAndOptionalParts) {
    SimulationControl control(Fixture("nested.cfg"), 1);
    EXPECT_EQ(control.GetUseNestedPrecon(), 1);
    EXPECT_EQ(control.GetFillMethod2(), 2);
    EXPECT_DOUBLE_EQ(control.GetInteraction(), 0.75);
    EXPECT_DOUBLE_EQ(control.GetInteraction2(), 1.25);
    EXPECT_EQ(control.GetTestFileName(), String("run.bin"));
    OutputCapture output;
    control.Print();
    const std::string text = output.Text();
    const std::string sparse =
        "\tSPARSE MATRIX SETTINGS\n"
        "\t\tFilling by interaction by two co-planar dipoles\n"
        "\t\tInteration Strength         \t0.750000\n"
        "\t\tMinimum Density                \t0.000000\n";
    const std::string nested =
        "\n"
        "\n"
        "\tSPARSE PRECONDITIONING MATRIX SETTINGS\n"
        "\t\tFilling by interaction by two co-planar dipoles\n"
        "\t\tInteration distance            \t1.250000\n"
        "\t\tSparse2 Precon                 \tUNDEFINED\n"
        "\t\tSparse2 Storage                \tCRS\n"
        "\t\tSparse2 Solver                 \tILUSolver\n"
        "\t\tUse previous solution (BiCGS)  \t0\n"
        "\t\tSparse2 Error Parm             \tUNDEFINED\n"
        "\t\tSparse2 Error Tolerance        \t0.000000\n"
        "\t\tSparse2 Print Control          \t0\n"
        "\n"
        "\tCOMBINED SOLVER SETTINGS (SIM + BiCGS) \n";
    const std::string omegaAndTest =
        "\tOMEGA CONTROLLER SETTINGS \n"
        "\t\tOmega Control Not Used\n"
        "\n"
        "\tTEST SETTINGS\n"
        "\t\tTest Method                   \tBinary \n"
        "\t\tFile for binary files         \trun.bin \n"
        "\t\tSparsity for outer loop is    \tUNDEFINED \n"
        "\t\tSparsity for nested loop is   \tUNDEFINED \n"
        "\n";
    EXPECT_NE(text.find(sparse), std::string::npos) << text;
    EXPECT_NE(text.find(nested), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - omegaAndTest.size()), omegaAndTest) << text;
}

// Each configuration error prints its message after "Control File Error :- "
// and ends the run.
TEST(SimulationControlFile, ErrorsOfTheFile) {
    struct Case {
        const char* fixture;
        const char* message;
    };
    const Case cases[] = {
        {"fillmethod.cfg", "Unknown filling method - for precon of full\n"},
        {"fillmethod2.cfg", "Unknown filling method - for precon of sparse\n"},
        {"sparsestorage.cfg", "SparseLUSolver must use SPARSE storage scheme"},
        {"sparsesolver.cfg", "SparseLUSolver must use SPARSE storage scheme"},
        {"noend.cfg", "The configuration file ends before END"},
        {"notanumber.cfg", "Value abc of Iterations is not a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigurationErrorOf([&] { SimulationControl control(Fixture(c.fixture), 1); }),
                  std::string("Control File Error :- ") + c.message + " \n")
            << c.fixture;
    }
}

// A caller that runs the engine in-process and moves the error lines (the
// fuzzing harness) finds the configuration's errors there too: they went to
// the standard error regardless, so its failed runs seemed to say nothing.
TEST(SimulationControlFile, ErrorsGoWhereTheErrorLinesGo) {
    std::FILE* const moved = std::tmpfile();
    ASSERT_NE(moved, nullptr);
    SetErrorStream(moved);
    const std::string onStderr =
        ConfigurationErrorOf([] { SimulationControl control(Fixture("noend.cfg"), 1); });
    SetErrorStream(nullptr);
    std::rewind(moved);
    char line[200] = {};
    const bool read = std::fgets(line, sizeof line, moved) != nullptr;
    std::fclose(moved);
    EXPECT_EQ(onStderr, "");
    EXPECT_TRUE(read);
    EXPECT_STREQ(line, "Control File Error :- The configuration file ends before END \n");
}

// A stream without end is read up to a bound and refused: /dev/full gives
// zero bytes for ever, one word that never ended (the reader used to take
// it whole); a megabyte of blanks before END is past the bound as well.
TEST(SimulationControlFile, StreamWithoutEndIsRefusedAtTheBound) {
    const std::string refused =
        "Control File Error :- The configuration file is longer than "
        "1048576 bytes \n";
    EXPECT_EQ(ConfigurationErrorOf([] { SimulationControl control(String("/dev/full"), 1); }),
              refused);
    ConfigFile blanks(std::string(1 << 20, ' ') + "END\n");
    EXPECT_EQ(ConfigurationErrorOf([&] { SimulationControl control(blanks.Name(), 1); }), refused);
}

// Values are checked as card values are: NaN, infinity and negative numbers
// were accepted and reached the solvers and the density search.
TEST(SimulationControlFile, ValuesOutsideTheirRangeAreErrors) {
    struct Case {
        const char* config;
        const char* message;
    };
    const Case cases[] = {
        {"Interaction nan\nEND\n", "Value nan of Interaction is not a finite number"},
        {"FullETanTolerance inf\nEND\n", "Value inf of FullETanTolerance is not a finite number"},
        {"MaxDensity -INFINITY\nEND\n", "Value -INFINITY of MaxDensity is not a finite number"},
        // Past the double range.
        {"MachineMem 1e400\nEND\n", "Value 1e400 of MachineMem is not a finite number"},
        {"Iterations -5\nEND\n", "Value -5 of Iterations must not be negative"},
        {"StabIterations -1\nEND\n", "Value -1 of StabIterations must not be negative"},
        {"MachineMem -1e6\nEND\n", "Value -1e+06 of MachineMem must not be negative"},
        {"ReservedMem -1\nEND\n", "Value -1 of ReservedMem must not be negative"},
        {"Degredation -0.5\nEND\n", "Value -0.5 of Degredation must not be negative"},
        {"FullElemTolerance -1e-5\nEND\n",
         "Value -1e-05 of FullElemTolerance must not be negative"},
        {"SparseTolerance -1\nEND\n", "Value -1 of SparseTolerance must not be negative"},
        {"Sparse2Tolerance -1\nEND\n", "Value -1 of Sparse2Tolerance must not be negative"},
        {"Interaction -0.2\nEND\n", "Value -0.2 of Interaction must not be negative"},
        {"Interaction2 -0.1\nEND\n", "Value -0.1 of Interaction2 must not be negative"},
        {"MinDensity -1\nEND\n", "Value -1 of MinDensity must not be negative"},
        {"MinDensity 20 MaxDensity 100.5\nEND\n", "Value 100.5 of MaxDensity must be at most 100"},
        // A misspelt technique used to be blamed on the deck's request card.
        {"Method IterativMom\nEND\n",
         "Value IterativMom of Method is not a technique: FullMom or IterativeMom"},
        {"Method END\n", "Value END of Method is not a technique: FullMom or IterativeMom"},
    };
    for (const Case& c : cases) {
        ConfigFile file(c.config);
        EXPECT_EQ(ConfigurationErrorOf([&] { SimulationControl control(file.Name(), 1); }),
                  std::string("Control File Error :- ") + c.message + " \n")
            << c.config;
    }
    // The ends of the ranges stand.
    ConfigFile edges("MinDensity 0\nMaxDensity 100\nIterations 0\nInteraction 0\nEND\n");
    SimulationControl control(edges.Name(), 1);
    EXPECT_EQ(control.GetMaxDensity(), 100.0);
}

// A SIM solver iterates with the preconditioner of the system it solves.
// The iterative technique gives the sparse preconditioner one only with
// nesting and the nested one never, so such a solver of a system that the
// run solves (its full solver iterative, and with nesting the sparse solver
// too) ended the first solve with "No sparse defined". Where the system is
// never solved, or has its preconditioner, the configuration stands.
TEST(SimulationControlFile, SIMSolverOfAPreconditionerWithoutOneIsRefused) {
    struct Case {
        const char* config;   // after Method IterativeMom
        const char* message;  // null: accepted
    };
    const Case cases[] = {
        {"FullSolver BiCGS\nSparseStorage CRS\nSparseSolver SIMSolver\nEND\n",
         "SparseSolver SIMSolver needs a preconditioner to iterate with, and the sparse "
         "preconditioner has none without UseNestedPrecon"},
        {"FullSolver SIMSolver\nSparseStorage CRS\nSparseSolver SIMSolver2\nEND\n",
         "SparseSolver SIMSolver2 needs a preconditioner to iterate with, and the sparse "
         "preconditioner has none without UseNestedPrecon"},
        {"FullSolver CGS\nSparseStorage CRS\nSparseSolver CGS\nUseNestedPrecon 1\n"
         "Sparse2Storage CRS\nSparse2Solver SIMBiCGSolver\nEND\n",
         "Sparse2Solver SIMBiCGSolver needs a preconditioner to iterate with, and the nested "
         "preconditioner has none"},
        {"FullSolver SIMSolver2\nSparseStorage CRS\nSparseSolver SIMSolver\nUseNestedPrecon 1\n"
         "Sparse2Storage CRS\nSparse2Solver SIMSolver\nEND\n",
         "Sparse2Solver SIMSolver needs a preconditioner to iterate with, and the nested "
         "preconditioner has none"},
        // The sparse preconditioner has the nested one.
        {"FullSolver BiCGS\nSparseStorage CRS\nSparseSolver SIMSolver\nUseNestedPrecon 1\n"
         "Sparse2Storage SPARSE\nSparse2Solver SparseLUSolver\nEND\n",
         nullptr},
        // A direct solver leaves the preconditioner of its system unused.
        {"FullSolver LUSolver\nSparseStorage CRS\nSparseSolver SIMSolver\nEND\n", nullptr},
        {"FullSolver BiCGS\nSparseStorage CRS\nSparseSolver ILUSolver\nUseNestedPrecon 1\n"
         "Sparse2Storage CRS\nSparse2Solver SIMSolver\nEND\n",
         nullptr},
    };
    for (const Case& c : cases) {
        ConfigFile file(std::string("Method IterativeMom\n") + c.config);
        if (c.message == nullptr) {
            SimulationControl control(file.Name(), 1);
            EXPECT_EQ(control.GetMethod(), String("IterativeMom")) << c.config;
            continue;
        }
        EXPECT_EQ(ConfigurationErrorOf([&] { SimulationControl control(file.Name(), 1); }),
                  std::string("Control File Error :- ") + c.message + " \n")
            << c.config;
    }
    // The dense technique solves no preconditioner.
    ConfigFile dense("SparseStorage CRS\nSparseSolver SIMSolver\nEND\n");
    SimulationControl control(dense.Name(), 1);
    EXPECT_EQ(control.GetMethod(), String("FullMom"));
}

// The factories: unknown types and names, and solvers whose storage does not
// suit them.
TEST(SimulationControlFactory, ErrorsOfTheFactories) {
    struct Case {
        const char* config;
        bool storage;  // ask for the storage, else for the solver
        const char* message;
    };
    const Case cases[] = {
        {"FullStorage XYZ\nEND\n", true, "Unknown storage scheme"},
        {"FullSolver XYZ\nEND\n", false, "Unknown solver"},
        {"FullStorage CRS\nFullSolver BiCGS\nEND\n", false,
         "FullSolver BiCGS needs the FULL storage scheme, not FullStorage CRS"},
        {"FullSolver ILUSolver\nEND\n", false,
         "FullSolver ILUSolver needs the CRS storage scheme, not FullStorage FULL"},
        {"FullStorage CRS\nEND\n", false,
         "FullSolver LUSolver needs the FULL storage scheme, not FullStorage CRS"},
        {"FullSolver SparseLUSolver\nEND\n", false,
         "FullSolver SparseLUSolver needs the SPARSE storage scheme, not FullStorage FULL"},
    };
    for (const Case& c : cases) {
        ConfigFile file(c.config);
        SimulationControl control(file.Name(), 1);
        const std::string console = ConfigurationErrorOf([&] {
            if (c.storage) {
                control.GetStorage("FULL", "DenseMatrix", 10, 100, 1);
            } else {
                control.GetSolver("FULL", "DenseMatrix", 10, 100);
            }
        });
        EXPECT_EQ(console, std::string("Control File Error :- ") + c.message + " \n") << c.config;
    }
    SimulationControl control("", 0);
    EXPECT_EQ(ConfigurationErrorOf([&] { control.GetStorage("BOGUS", "M", 10, 100, 1); }),
              "Control File Error :- Unknown system type in GetStorage \n");
    EXPECT_EQ(ConfigurationErrorOf([&] { control.GetSolver("BOGUS", "M", 10, 100); }),
              "Control File Error :- Unknown system type in GetSolver \n");
    EXPECT_EQ(ConfigurationErrorOf([&] { control.GetPrintControl("BOGUS"); }),
              "Control File Error :- Unknown system type in GetSolver \n");
}

// Each storage and solver name makes its class, with the group's print
// control and the matrix name.
TEST(SimulationControlFactory, MakesTheNamedClasses) {
    struct Case {
        const char* storage;
        const char* solver;
        bool (*storageIs)(const Matrix*);
        bool (*solverIs)(const Solver*);
    };
    const Case cases[] = {
        {"FULL", "LUSolver",
         [](const Matrix* m) { return !!dynamic_cast<const BlasFullMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const BlasLUSolver*>(s); }},
        {"FULL", "BiCGS", [](const Matrix* m) { return !!dynamic_cast<const BlasFullMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const BlasBiCGSSolver*>(s); }},
        {"FULL", "CGS", [](const Matrix* m) { return !!dynamic_cast<const BlasFullMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const CGSSolver*>(s); }},
        {"FULL", "SIMSolver",
         [](const Matrix* m) { return !!dynamic_cast<const BlasFullMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const SIMSolver*>(s); }},
        {"FULL", "SIMSolver2",
         [](const Matrix* m) { return !!dynamic_cast<const BlasFullMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const SIMSolver2*>(s); }},
        {"FULL", "SIMBiCGSolver",
         [](const Matrix* m) { return !!dynamic_cast<const BlasFullMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const SIMBiCGSolver*>(s); }},
        {"CRS", "ILUSolver", [](const Matrix* m) { return !!dynamic_cast<const CRSMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const CRSILUSolver*>(s); }},
        {"SPARSE", "SparseLUSolver",
         [](const Matrix* m) { return !!dynamic_cast<const SparseMatrix*>(m); },
         [](const Solver* s) { return !!dynamic_cast<const SparseLUSolver*>(s); }},
    };
    for (const Case& c : cases) {
        ConfigFile file(std::string("SparseStorage ") + c.storage + "\nSparseSolver " + c.solver +
                        "\nSparsePrintControl 2\nEND\n");
        SimulationControl control(file.Name(), 1);
        EXPECT_EQ(control.GetPrintControl("SPARSE"), 2);
        EXPECT_EQ(control.GetPrintControl("SPARSEPRECON"), 0);
        testing::internal::CaptureStdout();
        auto solver = control.GetSolver("SPARSE", "sparseMatrix", 10, 30);
        auto storage = control.GetStorage("SPARSE", "sparseMatrix", 10, 30, 3);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(solver && storage) << c.solver;
        EXPECT_TRUE(c.solverIs(solver.get())) << c.solver;
        EXPECT_TRUE(c.storageIs(storage.get())) << c.storage;
        EXPECT_EQ(solver->Name(), String("sparseMatrix"));
        EXPECT_EQ(storage->Tag(), 3);
        EXPECT_EQ(control.CheckCombination(*solver, *storage), 1) << c.solver;
    }
}

TEST(SimulationControlFactory, CheckCombinationRefusesAnUnsuitableStorage) {
    SimulationControl control("", 0);
    auto blasSolver = control.GetSolver("FULL", "DenseMatrix", 2, 4);
    FullMatrix full(2, 4, 1);
    EXPECT_EQ(ConfigurationErrorOf([&] { control.CheckCombination(*blasSolver, full); }),
              "Control File Error :- The solver of DenseMatrix cannot work on its storage "
              "scheme \n");
}

}  // namespace
}  // namespace orvo
