// The iterative MoM technique run by the engine on decks with a -c
// configuration file: its input impedances and currents against the dense
// technique's on the same deck, its print-out blocks (search log, SIMULATION
// CONTROL SETTINGS, the nested preconditioner, MATRIX TIMING RESULTS) and the
// runs it refuses.
#include <gtest/gtest.h>

#include <cctype>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::Count;
using test::EngineRun;
using test::FixturePath;
using test::HasBlock;
using test::HasLinesInOrder;
using test::InputParameters;
using test::InputRow;
using test::Near;
using test::ReadFile;
using test::RunEngine;
using test::ScratchDirectory;
using test::SolvedDeck;
using test::SplitLines;

std::string Fixture(const std::string& name) { return FixturePath("iterative/" + name); }

// Runs the fixture deck with the configuration file at configPath (empty:
// the dense technique).
SolvedDeck RunDeckWith(const std::string& deck, const std::string& configPath) {
    ScratchDirectory directory;
    const std::string configSwitch = configPath.empty() ? "" : "'-c" + configPath + "' ";
    const EngineRun run =
        RunEngine(directory.Path(), configSwitch + "'" + Fixture(deck) + "' out.txt");
    return {run.exitCode, run.console, ReadFile(directory.Path() / "out.txt")};
}

// Runs the deck with the fixture configuration file (none: the dense
// technique).
SolvedDeck RunDeck(const std::string& deck, const std::string& config = "") {
    return RunDeckWith(deck, config.empty() ? "" : Fixture(config));
}

struct DeckCase {
    const char* name;
    const char* deck;
    const char* config;
};

class IterativeDeck : public testing::TestWithParam<DeckCase> {};

// The solvers stop at a relative current change of 1e-11 (the fixtures'
// tolerances; single precision stalled near 1e-6), far below the print's
// five significant digits: the print-outs agree but where a value lies at a
// rounding boundary, by one unit of the fifth digit, at most 1e-4 of the
// impedance's magnitude or of the peak current.
// Expects the input impedances and the currents of the iterative run to be
// the dense run's.
void ExpectTheDenseSolution(const SolvedDeck& dense, const SolvedDeck& iterative) {
    ASSERT_EQ(dense.exitCode, 0) << dense.console;
    ASSERT_EQ(iterative.exitCode, 0) << iterative.console;
    const std::vector<InputRow> denseInputs = InputParameters(dense.output);
    const std::vector<InputRow> iterativeInputs = InputParameters(iterative.output);
    ASSERT_FALSE(denseInputs.empty());
    ASSERT_EQ(iterativeInputs.size(), denseInputs.size());
    for (std::size_t k = 0; k < denseInputs.size(); ++k) {
        const double magnitude =
            std::abs(std::complex<double>(denseInputs[k].resistance, denseInputs[k].reactance));
        EXPECT_TRUE(
            Near(iterativeInputs[k].resistance, denseInputs[k].resistance, 2e-4 * magnitude));
        EXPECT_TRUE(Near(iterativeInputs[k].reactance, denseInputs[k].reactance, 2e-4 * magnitude));
    }
    const auto denseCurrents = BlockRows(dense.output, "CURRENTS AND LOCATION");
    const auto iterativeCurrents = BlockRows(iterative.output, "CURRENTS AND LOCATION");
    ASSERT_EQ(iterativeCurrents.size(), denseCurrents.size());
    double peak = 0.0;
    for (const auto& row : denseCurrents) peak = std::max(peak, row[8]);
    for (std::size_t s = 0; s < denseCurrents.size(); ++s) {
        EXPECT_TRUE(Near(iterativeCurrents[s][6], denseCurrents[s][6], 2e-4 * peak)) << s + 1;
        EXPECT_TRUE(Near(iterativeCurrents[s][7], denseCurrents[s][7], 2e-4 * peak)) << s + 1;
    }
}

TEST_P(IterativeDeck, PrintsTheDenseSolution) {
    ExpectTheDenseSolution(RunDeck(GetParam().deck), RunDeck(GetParam().deck, GetParam().config));
}

// The console lines that report the solvers' error measure as they go;
// any other line that speaks of an error reports a fault.
bool IsProgressLine(const std::string& line) {
    for (const char* progress : {"Average Etan error = ", " error after iteration number ",
                                 "Starting EtanError for ", "Starting normalised error for "}) {
        if (line.find(progress) != std::string::npos) return true;
    }
    return false;
}

// Expects every console line that speaks of an error to be a progress line.
void ExpectNoErrorLine(const std::string& console) {
    for (const std::string& line : SplitLines(console)) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("error") == std::string::npos) continue;
        EXPECT_TRUE(IsProgressLine(line)) << line;
    }
}

// Every solver times what it does and the timing blocks read only the
// watches that ran: a stopwatch read before it was started once printed
// "Watch error" lines on every BiCGS and CGS solve, on the ILU
// preconditioner's, and on a preconditioner that the direct solver leaves
// unused.
TEST_P(IterativeDeck, CompletesWithoutAnErrorLine) {
    const SolvedDeck run = RunDeck(GetParam().deck, GetParam().config);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    ExpectNoErrorLine(run.console);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, IterativeDeck,
    testing::Values(DeckCase{"DipoleBiCGS", "dipole.nec", "bicgs.cfg"},
                    DeckCase{"YagiSIM", "yagi.nec", "sim.cfg"},
                    // Both dipoles' pairs have the same density at every
                    // distance of the search: it has no gradient to follow.
                    DeckCase{"DistantDipolesBiCGS", "two_dipoles.nec", "bicgs.cfg"},
                    // A direct full solver needs the full matrix factored.
                    DeckCase{"DipoleLU", "dipole.nec", "lu.cfg"},
                    DeckCase{"SymmetricDipolesLU", "parallel_dipoles.nec", "lu.cfg"},
                    DeckCase{"DipoleNested", "dipole.nec", "nested.cfg"},
                    // The direct full solver leaves both preconditioners
                    // unused; the unfactored sparse LU's factoring watch
                    // was read idle once per solve.
                    DeckCase{"DipoleNestedLU", "dipole.nec", "nested_lu.cfg"},
                    DeckCase{"YagiByMagnitude", "yagi.nec", "magnitude.cfg"}),
    [](const testing::TestParamInfo<DeckCase>& info) { return std::string(info.param.name); });

// The first line of text that starts with prefix, from line first on; the
// number of lines when there is none.
std::size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix,
                     std::size_t first = 0) {
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    }
    return lines.size();
}

// The density of the dipole deck's 21 segments when pairs up to k segment
// lengths apart interact: 21 self pairs and 2 (21 - m) pairs m apart.
std::string DipoleDensity(int k) {
    int pairs = 21;
    for (int m = 1; m <= k; ++m) pairs += 2 * (21 - m);
    char text[32];
    std::snprintf(text, sizeof text, "%f", 100.0 * pairs / (21 * 21));
    return text;
}

// The dipole deck at two frequencies, run once for the tests below.
class DipoleRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<SolvedDeck>(RunDeck("dipole.nec", "bicgs.cfg"));
    }
    static void TearDownTestSuite() { run_.reset(); }

    static inline std::unique_ptr<SolvedDeck> run_;
};

TEST_F(DipoleRun, LogsTheDensitySearchOfEachFrequency) {
    ASSERT_EQ(run_->exitCode, 0) << run_->console;
    // Half the average distance takes 2 neighbours on each side, the average
    // 5; one secant pass lands at 8, within the 60 - 80 percent window.
    EXPECT_EQ(Count(run_->output, "At start : (dist1, density1) = "), 2);
    EXPECT_NE(run_->output.find(", " + DipoleDensity(2) + " \nAt start : (dist2, density2) = "),
              std::string::npos);
    EXPECT_NE(run_->output.find(", " + DipoleDensity(5) + " \ncounter = 1 : gradient = "),
              std::string::npos);
    EXPECT_EQ(Count(run_->output, "Took 1 tries to find interaction distance \n"), 2);
    EXPECT_EQ(Count(run_->output, "(density = " + DipoleDensity(8) + ") \n"), 2);
}

TEST_F(DipoleRun, PrintsTheSettingsOnceAndTheSystemsAtEveryFill) {
    EXPECT_EQ(
        Count(run_->output, "\t*************** SIMULATION CONTROL SETTINGS ***************\n"), 1);
    EXPECT_TRUE(
        HasBlock(run_->output, {"\tMETHOD", "\t\tSolution Method                \tIterativeMom"}));
    EXPECT_EQ(
        Count(run_->output, "\t********************     FullMatrix     **********************"), 2);
    EXPECT_NE(
        run_->output.find("\t********************     sparseMatrix     **********************"),
        std::string::npos);
    EXPECT_EQ(run_->output.find("Nested Preconditioner"), std::string::npos);
}

TEST_F(DipoleRun, PrintsTheTimingBlockAfterEverySolveBeforeTheResults) {
    const std::vector<std::string> lines = SplitLines(run_->output);
    const std::string title = "\t----------------------- MATRIX TIMING RESULTS ------------------";
    // The sparse LU's factoring line shows only when its watch read more
    // than 0 seconds.
    const std::string factoring = "\t\tTotal factoring time for sparseMatrix = ";
    const std::vector<std::string> block = {
        "",
        "\t\tTime spent filling matrix = ",
        "\t\tTotal solution time for FullMatrix = ",
        "\t\tTotal solution time for sparseMatrix = ",
        "\t\tTotal matrix equation solution time = ",
        "",
        "\t----------------------------------------------------------------"};
    std::size_t from = 0;
    for (int frequency = 1; frequency <= 2; ++frequency) {
        const std::size_t at = FindLine(lines, title, from);
        ASSERT_LT(at + block.size() + 2, lines.size()) << "timing block " << frequency;
        EXPECT_EQ(lines[at - 1], "");
        std::size_t line = at + 1;
        for (const std::string& start : block) {
            if (lines[line].compare(0, factoring.size(), factoring) == 0) ++line;
            EXPECT_EQ(lines[line].compare(0, start.size(), start), 0) << lines[line];
            ++line;
        }
        EXPECT_NE(lines[at + 2].find(" seconds"), std::string::npos);
        // The FREQUENCY block of the same frequency follows the timing.
        const std::size_t results =
            FindLine(lines, "                                - - - - - - FREQUENCY", at);
        EXPECT_LT(results, FindLine(lines, title, at + 1));
        from = at + 1;
    }
    EXPECT_EQ(FindLine(lines, title, from), lines.size());
}

// The BLAS products of the iterative solver run on one thread inside their
// phase: a list of nested thread counts gave each band's product a team of
// its own, whose sums changed the roundings, and the wire's iteration lines
// differed in their last digits from one thread's.
TEST(NestedThreadListRun, PrintsWhatOneThreadPrints) {
    std::string printOuts[3];
    const char* const lists[3] = {"1", "1,8", "2,4"};
    for (int run = 0; run < 3; ++run) {
        setenv("OMP_NUM_THREADS", lists[run], 1);
        const SolvedDeck solved = RunDeck("wire300.nec", "bicgs.cfg");
        ASSERT_EQ(solved.exitCode, 0) << lists[run] << "\n" << solved.console;
        printOuts[run] = test::WithoutTimes(solved.output);
    }
    unsetenv("OMP_NUM_THREADS");
    EXPECT_NE(printOuts[0].find("Iteration 2"), std::string::npos);
    EXPECT_EQ(printOuts[1], printOuts[0]) << lists[1];
    EXPECT_EQ(printOuts[2], printOuts[0]) << lists[2];
}

TEST(NestedPreconditionerRun, PrintsItsSettingsUnderItsOwnTitle) {
    const SolvedDeck run = RunDeck("dipole.nec", "nested.cfg");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_TRUE(HasBlock(run.output, {"\tSPARSE PRECONDITIONING MATRIX SETTINGS",
                                      "\t\tFilling by interaction distance",
                                      "\t\tInteration distance            \t0.100000"}));
    EXPECT_TRUE(
        HasBlock(run.output,
                 {"", "\t----------------------- Nested Preconditioner ------------------", "", "",
                  "\t********************     sparsePreconMatrix     **********************"}));
    EXPECT_TRUE(HasLinesInOrder(
        run.output, {"\t********************     FullMatrix     **********************",
                     "\t********************     sparseMatrix     **********************",
                     "\t----------------------- Nested Preconditioner ------------------"}));
}

// A configuration of the iterative technique: the full solver, then the
// storage and the solver of the sparse preconditioner and of the nested one
// (none: no nesting), with the fixtures' tolerances.
struct IterativeConfiguration {
    const char* name;
    const char* fullSolver;
    const char* sparseStorage;
    const char* sparseSolver;
    const char* nestedStorage;
    const char* nestedSolver;
};

// The fixture deck run with configuration c and settings, the lines of its
// tolerances, iteration limit, omega control and density window.
SolvedDeck RunWith(const std::string& deck, const IterativeConfiguration& c,
                   const std::string& settings) {
    std::string text = std::string("Method IterativeMom\nFullSolver ") + c.fullSolver + "\n" +
                       settings + "SparseStorage " + c.sparseStorage + "\nSparseSolver " +
                       c.sparseSolver + "\n";
    if (c.nestedSolver != nullptr) {
        text += std::string("UseNestedPrecon 1\nInteraction2 0.1\nSparse2Storage ") +
                c.nestedStorage + "\nSparse2Solver " + c.nestedSolver + "\n";
    }
    return test::SolveDeck(ReadFile(Fixture(deck)), text + "END\n");
}

// The dipole deck run with configuration c.
SolvedDeck RunDipoleWith(const IterativeConfiguration& c) {
    return RunWith("dipole.nec", c,
                   "OmegaControl 0\nFullETanTolerance 1e-11\nFullElemTolerance 1e-11\n"
                   "Iterations 200\nMinDensity 60\nMaxDensity 80\n");
}

class NestedConfigurationRun : public testing::TestWithParam<IterativeConfiguration> {};

// With the nested preconditioner the sparse one was left unfactored, as
// if only an iterative solver could solve it: a direct one then failed
// in the first solve, the sparse LU with "Have not factored the sparse LU
// matrix", the ILU with a current that is not a finite number (its
// diagonal never computed), and read its idle factoring watch. Each is the
// dense solution (to the print's digits, as above).
TEST_P(NestedConfigurationRun, PrintsTheDenseSolution) {
    const SolvedDeck nested = RunDipoleWith(GetParam());
    ExpectTheDenseSolution(RunDeck("dipole.nec"), nested);
    ExpectNoErrorLine(nested.console);
}

INSTANTIATE_TEST_SUITE_P(
    Dipole, NestedConfigurationRun,
    testing::Values(
        IterativeConfiguration{"BiCGSOnSparseLU", "BiCGS", "SPARSE", "SparseLUSolver", "SPARSE",
                               "SparseLUSolver"},
        IterativeConfiguration{"CGSOnSparseLU", "CGS", "SPARSE", "SparseLUSolver", "CRS",
                               "ILUSolver"},
        IterativeConfiguration{"SIMOnSparseLU", "SIMSolver", "SPARSE", "SparseLUSolver", "CRS",
                               "CGS"},
        IterativeConfiguration{"BiCGSOnILU", "BiCGS", "CRS", "ILUSolver", "CRS", "ILUSolver"},
        IterativeConfiguration{"SIMBiCGOnILU", "SIMBiCGSolver", "CRS", "ILUSolver", "SPARSE",
                               "SparseLUSolver"},
        // The sparse preconditioner solved iteratively, itself
        // preconditioned by the nested one, as before.
        IterativeConfiguration{"CGSOnCGSOnILU", "CGS", "CRS", "CGS", "CRS", "ILUSolver"}),
    [](const testing::TestParamInfo<IterativeConfiguration>& info) {
        return std::string(info.param.name);
    });

class NestedSIMConfigurationRun : public testing::TestWithParam<IterativeConfiguration> {};

// Regression: a SIM solver of the sparse preconditioner iterates
// x + N^-1 (b - S x) with the nested preconditioner N. The close Yagi's
// density search keeps each segment's neighbours in S, but N took every pair
// within 0.1 wavelength, two neighbours on each side: the pairs of N that S
// lacks made the iteration diverge by a factor of about 2.6 a step. The
// sparse solves overflowed, and each full solver iterated on their NaN to
// its limit: with the nested sparse LU it wrote 34 MB and ended with "a
// current that is not a finite number", with the nested CGS it wrote more
// than 200 MB in 30 s and went on. The nested preconditioner now holds
// those of S's pairs that lie within 0.1 wavelength, and each of these
// configurations prints the dense solution without a warning. Their
// tolerances of 1e-6 leave the currents within about 1e-6 of the dense
// ones, well inside the comparison's 2e-4.
TEST_P(NestedSIMConfigurationRun, PrintsTheDenseSolution) {
    const SolvedDeck nested =
        RunWith("close_yagi.nec", GetParam(),
                "FullETanTolerance 1e-6\nFullElemTolerance 1e-6\nIterations 300\n"
                "StartOmega 0.5\nDeltaOmega 0.1\nMinDensity 5\nMaxDensity 10\n");
    ExpectTheDenseSolution(RunDeck("close_yagi.nec"), nested);
    ExpectNoErrorLine(nested.console);
    EXPECT_EQ(nested.console.find("WARNING"), std::string::npos) << nested.console;
}

INSTANTIATE_TEST_SUITE_P(
    CloseYagi, NestedSIMConfigurationRun,
    testing::Values(
        IterativeConfiguration{"BiCGSOnSIM2OnSparseLU", "BiCGS", "CRS", "SIMSolver2", "SPARSE",
                               "SparseLUSolver"},
        IterativeConfiguration{"BiCGSOnSIM2OnCGS", "BiCGS", "CRS", "SIMSolver2", "CRS", "CGS"},
        IterativeConfiguration{"CGSOnSIM2OnSparseLU", "CGS", "CRS", "SIMSolver2", "SPARSE",
                               "SparseLUSolver"},
        IterativeConfiguration{"CGSOnSIM2OnCGS", "CGS", "CRS", "SIMSolver2", "CRS", "CGS"},
        IterativeConfiguration{"SIMBiCGOnSIM2OnSparseLU", "SIMBiCGSolver", "CRS", "SIMSolver2",
                               "SPARSE", "SparseLUSolver"},
        IterativeConfiguration{"SIMBiCGOnSIM2OnCGS", "SIMBiCGSolver", "CRS", "SIMSolver2", "CRS",
                               "CGS"}),
    [](const testing::TestParamInfo<IterativeConfiguration>& info) {
        return std::string(info.param.name);
    });

// The console lines of a run that speak of an error, in order.
std::vector<std::string> ErrorLines(const std::string& console) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(console)) {
        if (line.find("rror") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// A direct sparse solver leaves the nested preconditioner unused, so the run
// prints the results, the solver's lines and its warnings of the same
// configuration without nesting, digit for digit. SIMSolver cannot solve the
// dipole with the ILU: the D-ILU is too poor an inverse, its error grows and
// it stops after three iterations, nested or not, with a warning. Nested, it
// used to end with a current that is not a finite number after a Watch
// error.
TEST(NestedConfigurationRun, DirectSparseSolverPrintsWhatItPrintsWithoutNesting) {
    const IterativeConfiguration configurations[] = {
        {"SIMOnILU", "SIMSolver", "CRS", "ILUSolver", "SPARSE", "SparseLUSolver"},
        {"BiCGSOnSparseLU", "BiCGS", "SPARSE", "SparseLUSolver", "CRS", "CGS"},
    };
    for (const IterativeConfiguration& nesting : configurations) {
        IterativeConfiguration alone = nesting;
        alone.nestedSolver = nullptr;
        const SolvedDeck nested = RunDipoleWith(nesting);
        const SolvedDeck single = RunDipoleWith(alone);
        ASSERT_EQ(nested.exitCode, 0) << nesting.name << "\n" << nested.console;
        ASSERT_EQ(single.exitCode, 0) << nesting.name << "\n" << single.console;
        EXPECT_EQ(ErrorLines(nested.console), ErrorLines(single.console)) << nesting.name;
        for (const char* block : {"ANTENNA INPUT PARAMETERS", "CURRENTS AND LOCATION"}) {
            for (std::size_t frequency = 0; frequency < 2; ++frequency) {
                const auto rows = BlockRows(nested.output, block, frequency);
                EXPECT_FALSE(rows.empty()) << nesting.name << " " << block;
                EXPECT_EQ(rows, BlockRows(single.output, block, frequency))
                    << nesting.name << " " << block << " " << frequency + 1;
            }
        }
    }
}

TEST(DistantDipolesRun, EndsTheSearchWithoutAGradient) {
    const SolvedDeck run = RunDeck("two_dipoles.nec", "bicgs.cfg");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_NE(run.output.find("Took 0 tries to find interaction distance \n"), std::string::npos);
    EXPECT_NE(run.output.find("(density = 50.000000) \n"), std::string::npos);
    EXPECT_EQ(run.output.find("counter = "), std::string::npos);
    EXPECT_EQ(run.output.find("nan"), std::string::npos);
    EXPECT_EQ(run.output.find("inf"), std::string::npos);
}

// The helix's BLAS BiCGS solve needs 30 iterations for its 18 unknowns: it
// used to stop at 18 whatever the configuration said and print that
// iterate's impedance (a negative resistance) as the solution.
// examples/iterative.cfg allows 500 and asks for tolerances of 1e-6, so the
// impedance is the dense one to the print's digits (1e-4 of its magnitude,
// as above).
TEST(HelixRun, ReachesTheDenseSolutionWithinTheConfiguredIterations) {
    const SolvedDeck dense = RunDeck("helix.nec");
    const SolvedDeck iterative =
        RunDeckWith("helix.nec", std::string(ORVO_EXAMPLES) + "/iterative.cfg");
    ASSERT_EQ(dense.exitCode, 0) << dense.console;
    ASSERT_EQ(iterative.exitCode, 0) << iterative.console;
    EXPECT_EQ(iterative.console.find("WARNING"), std::string::npos) << iterative.console;
    const std::vector<InputRow> denseInputs = InputParameters(dense.output);
    const std::vector<InputRow> iterativeInputs = InputParameters(iterative.output);
    ASSERT_EQ(denseInputs.size(), 1u);
    ASSERT_EQ(iterativeInputs.size(), 1u);
    const double magnitude =
        std::abs(std::complex<double>(denseInputs[0].resistance, denseInputs[0].reactance));
    EXPECT_TRUE(Near(iterativeInputs[0].resistance, denseInputs[0].resistance, 2e-4 * magnitude));
    EXPECT_TRUE(Near(iterativeInputs[0].reactance, denseInputs[0].reactance, 2e-4 * magnitude));
}

// Three iterations cannot reach the tolerances: the run still completes with
// the last iterate, but says so in the print-out and on the console, with
// its distance from the tolerances.
TEST(HelixRun, UnconvergedSolveIsWarnedInThePrintOutAndOnTheConsole) {
    const SolvedDeck run = RunDeck("helix.nec", "three_iterations.cfg");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const std::string warning =
        "WARNING BlasBiCGSSolver : The solution did not converge: after 3 iterations the average "
        "Etan error is ";
    EXPECT_EQ(Count(run.console, "\n" + warning), 1) << run.console;
    EXPECT_EQ(Count(run.output, "\t" + warning), 1);
    EXPECT_NE(run.output.find("(tolerance 1.000000e-06); the results are those of the last "
                              "iterate \n"),
              std::string::npos);
    EXPECT_NE(run.output.find("BiCGS error after iteration number 3 was"), std::string::npos);
}

// examples/iterative.cfg with another full solver and iteration limit.
std::string ExampleWith(const std::string& solver, const std::string& iterations) {
    std::string text = ReadFile(std::string(ORVO_EXAMPLES) + "/iterative.cfg");
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"FullSolver ", solver},
                                     {"Iterations ", iterations}}) {
        const std::size_t at = text.find("\n" + key) + 1 + key.size();
        text.replace(at, text.find('\n', at) - at, value);
    }
    return text;
}

struct UnconvergedRun {
    const char* name;
    const char* solver;
    const char* iterations;
    const char* warning;  // its start, after "WARNING "
    const char* ending;   // its end
    const char* last;     // the last iteration's line (null: not checked)
};

class UnconvergedSIMRun : public testing::TestWithParam<UnconvergedRun> {};

// Regression: the SIM solvers printed an unconverged iterate as the
// solution without a word, and SIMSolver2 ran one iteration beyond the
// limit. On the helix, SIMSolver with the example's settings stops after its
// first iteration: omega control is on by default with a starting omega of
// 0 and a delta of 0, so every correction is scaled to nothing and the
// controller gives up (the impedance is 460 % off the dense one). SIMSolver2
// diverges: each correction multiplies the error by about 1.18 (the
// near-neighbour system is too poor an inverse here), and the residual of
// iteration 3630 overflows. That iteration used to go on to the limit on
// numbers that were not finite and end the run with the engine's error for
// a current that is not a finite number; the solve now ends there with
// iteration 3629's iterate, as a breakdown. Each run completes with its last
// iterate and warns once, in the print-out and on the console.
TEST_P(UnconvergedSIMRun, WarnsOnceOfTheLastIterate) {
    const UnconvergedRun& c = GetParam();
    const SolvedDeck run =
        test::SolveDeck(ReadFile(Fixture("helix.nec")), ExampleWith(c.solver, c.iterations));
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.console.find("ERROR"), std::string::npos) << run.console;
    const std::string warning = std::string("WARNING ") + c.warning;
    EXPECT_EQ(Count(run.console, "WARNING"), 1) << run.console;
    EXPECT_EQ(Count(run.console, "\n" + warning), 1) << run.console;
    EXPECT_EQ(Count(run.output, "WARNING"), 1);
    const std::size_t at = run.output.find("\t" + warning);
    ASSERT_NE(at, std::string::npos);
    const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
    const std::string ending = std::string(c.ending) + " ";
    ASSERT_GT(line.size(), ending.size());
    EXPECT_EQ(line.substr(line.size() - ending.size()), ending);
    if (c.last != nullptr) {
        const std::size_t last = run.output.find(c.last);
        EXPECT_NE(last, std::string::npos);
        EXPECT_LT(last, at);
        // No iteration after the last.
        const std::string iterationLine = " error after iteration number ";
        EXPECT_EQ(run.output.rfind(iterationLine), last + std::string(c.last).find(iterationLine));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Helix, UnconvergedSIMRun,
    testing::Values(
        UnconvergedRun{"SIMWithoutAStep", "SIMSolver", "500",
                       "SIMSolver : The solution did not converge: after 1 iterations the "
                       "average Etan error is ",
                       "; the results are those of the last iterate", nullptr},
        UnconvergedRun{"SIM2Diverging", "SIMSolver2", "500",
                       "SIMSolver2 : The solution did not converge: after 500 iterations the "
                       "average Etan error is ",
                       "; the results are those of the last iterate",
                       "\t\t The SIM2 error after iteration number 500 was : "},
        UnconvergedRun{"SIM2Overflowing", "SIMSolver2", "5000",
                       "SIMSolver2 : The solution did not converge: after 3629 iterations the "
                       "average Etan error is ",
                       "; the results are those of the last iterate (the method broke down: its "
                       "next iterate is not a finite number)",
                       "\t\t The SIM2 error after iteration number 3629 was : "}),
    [](const testing::TestParamInfo<UnconvergedRun>& info) {
        return std::string(info.param.name);
    });

// The helix swept over 240, 250 and 260 MHz.
std::string SweptHelix() {
    std::string deck = ReadFile(Fixture("helix.nec"));
    const std::string single = "FR 0 1 0 0 250\n";
    return deck.replace(deck.find(single), single.size(), "FR 0 3 0 0 240 10\n");
}

// The print-out as a trace of its FREQUENCY headings (F) and solver
// warnings (W), in order.
std::string HeadingsAndWarnings(const std::string& output) {
    std::string trace;
    for (const std::string& line : SplitLines(output)) {
        if (line.find("FREQUENCY=") != std::string::npos) trace += " F";
        if (line.rfind("\tWARNING ", 0) == 0) trace += " W";
    }
    return trace.empty() ? trace : trace.substr(1);
}

// In a sweep each unconverged solve is warned of in its frequency's
// results, under their FREQUENCY heading, whichever solver: before, the
// warning came with the solve, ahead of the heading, in the results of the
// frequency before (the first ahead of every heading). Two iterations meet
// no solver's tolerances on the helix. The console still warns as the solve
// ends, before the frequency's next step.
TEST(HelixSweep, WarnsOfEachUnconvergedSolveUnderItsFrequency) {
    for (const char* solver : {"BiCGS", "CGS", "SIMSolver", "SIMSolver2", "SIMBiCGSolver"}) {
        const SolvedDeck run = test::SolveDeck(SweptHelix(), ExampleWith(solver, "2"));
        ASSERT_EQ(run.exitCode, 0) << solver << "\n" << run.console;
        EXPECT_EQ(HeadingsAndWarnings(run.output), "F W F W F W") << solver;
        EXPECT_EQ(Count(run.console, "\nWARNING "), 3) << solver << "\n" << run.console;
    }
}

struct RefusedRun {
    const char* name;
    const char* config;
    const char* console;
    const char* output;
};

class RefusedSymmetricRun : public testing::TestWithParam<RefusedRun> {};

TEST_P(RefusedSymmetricRun, EndsWithExitCode1AndItsMessage) {
    const SolvedDeck run = RunDeck("parallel_dipoles.nec", GetParam().config);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.console.find(GetParam().console), std::string::npos) << run.console;
    EXPECT_NE(run.output.find(GetParam().output), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    IterativeMOM, RefusedSymmetricRun,
    testing::Values(
        RefusedRun{"Nested", "nested_lu.cfg",
                   "\nERROR IterativeMOM : Iterative MOM with nested preconditioning not "
                   "implemented on card NO. 3 XQ\n",
                   "SEGMENTATION DATA"},
        RefusedRun{"ByMagnitude", "magnitude_lu.cfg",
                   "\nERROR IterativeMOM : Filling sparse using matrix element magnitude not "
                   "implemented for symmetry on card NO. 3 XQ\n",
                   "\nFilling sparse using matrix element magnitude not implemented for "
                   "symmetry \n"}),
    [](const testing::TestParamInfo<RefusedRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvo
