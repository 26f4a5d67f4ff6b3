#include "SimulationControl.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "BiCGSSolver.h"
#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "CRSILUSolver.h"
#include "CRSMatrix.h"
#include "FullOOCMatrix.h"
#include "FullOOCSolver.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SIMSolver.h"
#include "SparseLUSolver.h"
#include "SparseMatrix.h"

namespace orvo {

namespace {

// Words of the configuration file are read with this limit.
constexpr int kWordLength = 20;
// The most bytes a configuration file may hold: some forty keys with their
// values take a few hundred, and a stream without end (a device such as
// /dev/full, or a pipe whose writer never stops) is refused once this much
// has come.
constexpr std::size_t kLargestFile = 1 << 20;

// rows x columns x elementBytes < memory, evaluated without forming the
// product.
int FitsInMemory(std::int64_t rows, std::int64_t columns, std::int64_t memory,
                 std::int64_t elementBytes) {
    const std::int64_t elementBudget = memory / elementBytes;
    if (rows <= 0 || columns <= 0) return elementBudget > 0;
    if (elementBudget <= 0) return 0;
    return rows <= (elementBudget - 1) / columns;
}

// Prints "Control File Error :- <message> " on the console and ends the run
// with exit code 1. Configuration errors have this line of their own in
// place of ReportError's, and end the run as ReportError does: through
// FatalError, which the engine's entry turns into the exit code.
void ConfigurationError(const char* format, ...) __attribute__((format(printf, 1, 2)));

void ConfigurationError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> message(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(message.data(), message.size(), format, args);
    va_end(args);
    // An error, so where ReportError's lines go whatever the console is.
    std::FILE* const stream = ErrorStream();
    std::fprintf(stream, "Control File Error :- %s \n", message.data());
    std::fflush(stream);
    throw FatalError("SimulationControl", message.data());
}

// The whole of file, at most kLargestFile bytes.
std::string ReadBounded(std::FILE* file) {
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
        if (text.size() > kLargestFile) {
            ConfigurationError("The configuration file is longer than %zu bytes", kLargestFile);
        }
    }
    return text;
}

// The whole word as an integer as "%i" reads it (decimal, 0 octal, 0x hex).
bool ParseInt(const String& word, int& value) {
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(word.Text(), &end, 0);
    if (end == word.Text() || *end != '\0' || errno == ERANGE || parsed < INT_MIN ||
        parsed > INT_MAX) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// The whole word as a double as "%f" reads it.
bool ParseFloat(const String& word, double& value) {
    char* end = nullptr;
    const double parsed = std::strtod(word.Text(), &end);
    if (end == word.Text() || *end != '\0') return false;
    value = parsed;
    return true;
}

// The storage scheme a solver works on; null when any storage will do.
const char* RequiredStorage(const String& solver) {
    if (solver == "LUSolver" || solver == "BiCGS") return "FULL";
    if (solver == "ILUSolver") return "CRS";
    if (solver == "SparseLUSolver") return "SPARSE";
    return nullptr;
}

// Whether a solver of this name solves with the factors of its storage,
// leaving the preconditioner of its system unused.
bool IsDirectSolver(const String& solver) {
    return solver == "LUSolver" || solver == "SparseLUSolver" || solver == "ILUSolver";
}

// Whether a solver of this name iterates with the preconditioner of its
// system, which it cannot do without.
bool IsSIMSolver(const String& solver) {
    return solver == "SIMSolver" || solver == "SIMSolver2" || solver == "SIMBiCGSolver";
}

}  // namespace

SimulationControl::SimulationControl(const String& fileName, int read)
    : method_("FullMom"),
      full_{"Full", "UNDEFINED", "FULL", "LUSolver", "UNDEFINED", 0.0, 0, 0},
      sparse_{"Sparse", "UNDEFINED", "UNDEFINED", "UNDEFINED", "UNDEFINED", 0.0, 0, 0},
      sparse2_{"Sparse2", "UNDEFINED", "UNDEFINED", "UNDEFINED", "UNDEFINED", 0.0, 0, 0},
      testFileName_("UNDEFINED"),
      testMethod_("UNDEFINED"),
      sparsity_("UNDEFINED"),
      sparsity2_("UNDEFINED"),
      fillMethod_(1),
      fillMethod2_(1),
      useNestedPrecon_(0),
      iterations_(0),
      omegaControl_(1),
      stabIterations_(0),
      startOmega_(0.0),
      deltaOmega_(0.0),
      machineMem_(1e15),
      reservedMem_(0.0),
      interaction_(0.0),
      interaction2_(0.0),
      fullElemTolerance_(0.0),
      degredation_(0.0),
      minDensity_(0.0),
      maxDensity_(0.0) {
    if (read == 1 && fileName.Length() > 0) {
        std::FILE* file = std::fopen(fileName.Text(), "rt");
        if (file != nullptr) {
            // The file is closed whether reading ends normally or by a
            // configuration error; its words are then read from memory.
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
            std::string text = ReadBounded(file);
            closer.reset();
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> words(
                text.empty() ? nullptr : ::fmemopen(text.data(), text.size(), "r"), std::fclose);
            ReadFile(words.get());
        }
    }
    CheckSettings();
}

// Keys and values are blank-separated words; an unknown key drops the word
// after it as its value. END ends the file wherever it stands.
void SimulationControl::ReadFile(std::FILE* file) {
    String key;
    String value;
    while (true) {
        key.Read(file, kWordLength);
        if (key.Length() == 0) break;
        if (key == "END") return;
        value.Read(file, kWordLength);
        if (value.Length() == 0) break;
        // A misspelt key would otherwise leave its default in force unseen.
        if (!StoreValue(key, value)) {
            ReportWarning("SimulationControl",
                          "Unknown key %s in the configuration file: it is skipped with its "
                          "value %s",
                          key.Text(), value.Text());
        }
        if (value == "END") return;
    }
    ConfigurationError("The configuration file ends before END");
}

bool SimulationControl::StoreValue(const String& key, const String& value) {
    struct Key {
        const char* name;
        String* text;
        int* integer;
        double* real;
    };
    const Key keys[] = {
        {"Method", &method_, nullptr, nullptr},
        {"FillMethod", nullptr, &fillMethod_, nullptr},
        {"FillMethod2", nullptr, &fillMethod2_, nullptr},
        {"StabIterations", nullptr, &stabIterations_, nullptr},
        {"Degredation", nullptr, nullptr, &degredation_},
        {"Iterations", nullptr, &iterations_, nullptr},
        {"MachineMem", nullptr, nullptr, &machineMem_},
        {"ReservedMem", nullptr, nullptr, &reservedMem_},
        {"OmegaControl", nullptr, &omegaControl_, nullptr},
        {"StartOmega", nullptr, nullptr, &startOmega_},
        {"DeltaOmega", nullptr, nullptr, &deltaOmega_},
        {"UseNestedPrecon", nullptr, &useNestedPrecon_, nullptr},
        {"FullPrecon", &full_.precon, nullptr, nullptr},
        {"FullStorage", &full_.storage, nullptr, nullptr},
        {"FullSolver", &full_.solver, nullptr, nullptr},
        {"FullErrorParm", &full_.errorParm, nullptr, nullptr},
        {"FullETanTolerance", nullptr, nullptr, &full_.tolerance},
        {"FullElemTolerance", nullptr, nullptr, &fullElemTolerance_},
        {"FullPrintControl", nullptr, &full_.printControl, nullptr},
        {"FullUsePrevSol", nullptr, &full_.usePrevSol, nullptr},
        {"MinDensity", nullptr, nullptr, &minDensity_},
        {"MaxDensity", nullptr, nullptr, &maxDensity_},
        {"Interaction", nullptr, nullptr, &interaction_},
        {"SparsePrecon", &sparse_.precon, nullptr, nullptr},
        {"SparseStorage", &sparse_.storage, nullptr, nullptr},
        {"SparseSolver", &sparse_.solver, nullptr, nullptr},
        {"SparseErrorParm", &sparse_.errorParm, nullptr, nullptr},
        {"SparseTolerance", nullptr, nullptr, &sparse_.tolerance},
        {"SparsePrintControl", nullptr, &sparse_.printControl, nullptr},
        {"SparseUsePrevSol", nullptr, &sparse_.usePrevSol, nullptr},
        {"Interaction2", nullptr, nullptr, &interaction2_},
        {"Sparse2Precon", &sparse2_.precon, nullptr, nullptr},
        {"Sparse2Storage", &sparse2_.storage, nullptr, nullptr},
        {"Sparse2Solver", &sparse2_.solver, nullptr, nullptr},
        {"Sparse2ErrorParm", &sparse2_.errorParm, nullptr, nullptr},
        {"Sparse2Tolerance", nullptr, nullptr, &sparse2_.tolerance},
        {"Sparse2PrintControl", nullptr, &sparse2_.printControl, nullptr},
        {"Sparse2UsePrevSol", nullptr, &sparse2_.usePrevSol, nullptr},
        {"TestFileName", &testFileName_, nullptr, nullptr},
        {"TestMethod", &testMethod_, nullptr, nullptr},
        {"Sparsity", &sparsity_, nullptr, nullptr},
        {"Sparsity2", &sparsity2_, nullptr, nullptr},
    };
    for (const Key& entry : keys) {
        if (key != entry.name) continue;
        if (entry.text != nullptr) {
            *entry.text = value;
        } else if (value != "END") {
            const bool converted = entry.integer != nullptr ? ParseInt(value, *entry.integer)
                                                            : ParseFloat(value, *entry.real);
            if (!converted) {
                ConfigurationError("Value %s of %s is not a number", value.Text(), entry.name);
            } else if (entry.real != nullptr && !std::isfinite(*entry.real)) {
                // "%f" reads inf and nan, and a number past the double range
                // as inf.
                ConfigurationError("Value %s of %s is not a finite number", value.Text(),
                                   entry.name);
            }
        }
        return true;
    }
    return false;
}

void SimulationControl::CheckSettings() {
    // Counts, memory sizes, tolerances, the improvement factor and interaction
    // sizes are never negative; densities are percentages of the matrix.
    struct Bound {
        const char* key;
        double value;
        double highest;
    };
    constexpr double kNoLimit = std::numeric_limits<double>::infinity();
    const Bound bounds[] = {
        {"Iterations", static_cast<double>(iterations_), kNoLimit},
        {"StabIterations", static_cast<double>(stabIterations_), kNoLimit},
        {"MachineMem", machineMem_, kNoLimit},
        {"ReservedMem", reservedMem_, kNoLimit},
        {"Degredation", degredation_, kNoLimit},
        {"FullETanTolerance", full_.tolerance, kNoLimit},
        {"FullElemTolerance", fullElemTolerance_, kNoLimit},
        {"SparseTolerance", sparse_.tolerance, kNoLimit},
        {"Sparse2Tolerance", sparse2_.tolerance, kNoLimit},
        {"Interaction", interaction_, kNoLimit},
        {"Interaction2", interaction2_, kNoLimit},
        {"MinDensity", minDensity_, 100.0},
        {"MaxDensity", maxDensity_, 100.0},
    };
    for (const Bound& bound : bounds) {
        if (bound.value < 0.0) {
            ConfigurationError("Value %g of %s must not be negative", bound.value, bound.key);
            return;
        }
        if (bound.value > bound.highest) {
            ConfigurationError("Value %g of %s must be at most %g", bound.value, bound.key,
                               bound.highest);
            return;
        }
    }
    if (method_ != "FullMom" && method_ != "IterativeMom") {
        ConfigurationError("Value %s of Method is not a technique: FullMom or IterativeMom",
                           method_.Text());
        return;
    }
    if (fillMethod_ < 1 || fillMethod_ > 3) {
        ConfigurationError("Unknown filling method - for precon of full\n");
        return;
    }
    if (fillMethod2_ < 1 || fillMethod2_ > 2) {
        ConfigurationError("Unknown filling method - for precon of sparse\n");
        return;
    }
    if ((sparse_.solver == "SparseLUSolver") != (sparse_.storage == "SPARSE")) {
        ConfigurationError("SparseLUSolver must use SPARSE storage scheme");
        return;
    }
    CheckPreconditionedSolvers();
}

// The iterative technique solves its sparse preconditioner only for an
// iterative full solver, and the nested one only when the sparse one is
// solved iteratively as well. The sparse preconditioner has a preconditioner
// of its own only with nesting, the nested one never.
void SimulationControl::CheckPreconditionedSolvers() {
    if (method_ != "IterativeMom" || IsDirectSolver(full_.solver)) return;
    const bool nested = useNestedPrecon_ != 0;
    if (nested && IsDirectSolver(sparse_.solver)) return;
    // The solved system that has no preconditioner.
    const Group& alone = nested ? sparse2_ : sparse_;
    if (!IsSIMSolver(alone.solver)) return;
    ConfigurationError(
        "%sSolver %s needs a preconditioner to iterate with, and the %s preconditioner has "
        "none%s",
        alone.prefix, alone.solver.Text(), nested ? "nested" : "sparse",
        nested ? "" : " without UseNestedPrecon");
}

SimulationControl::Group* SimulationControl::FindGroup(const String& systemType) {
    if (systemType == "FULL") return &full_;
    if (systemType == "SPARSE") return &sparse_;
    if (systemType == "SPARSEPRECON") return &sparse2_;
    return nullptr;
}

std::unique_ptr<Matrix> SimulationControl::GetStorage(const String& systemType,
                                                      const String& matrixName, int rows,
                                                      std::int64_t elementCount, int tag) {
    const Group* group = FindGroup(systemType);
    if (group == nullptr) {
        ConfigurationError("Unknown system type in GetStorage");
        return nullptr;
    }
    return CreateStorage(*group, matrixName, rows, elementCount, tag);
}

std::unique_ptr<Solver> SimulationControl::GetSolver(const String& systemType,
                                                     const String& matrixName, int rows,
                                                     std::int64_t elementCount) {
    const Group* group = FindGroup(systemType);
    if (group == nullptr) {
        ConfigurationError("Unknown system type in GetSolver");
        return nullptr;
    }
    if (CheckGroupCombination(*group) == 0) return nullptr;
    return CreateSolver(*group, matrixName, rows, elementCount);
}

int SimulationControl::GetPrintControl(const String& systemType) {
    const Group* group = FindGroup(systemType);
    if (group == nullptr) {
        ConfigurationError("Unknown system type in GetSolver");
        return 0;
    }
    return group->printControl;
}

int SimulationControl::CheckCombination(const Solver& solver, const Matrix& storage) {
    if (solver.Accepts(storage) != 0) return 1;
    ConfigurationError("The solver of %s cannot work on its storage scheme", solver.Name().Text());
    return 0;
}

int SimulationControl::CheckGroupCombination(const Group& group) {
    const char* required = RequiredStorage(group.solver);
    if (required == nullptr || group.storage == required) return 1;
    ConfigurationError("%sSolver %s needs the %s storage scheme, not %sStorage %s", group.prefix,
                       group.solver.Text(), required, group.prefix, group.storage.Text());
    return 0;
}

int SimulationControl::SolvesFrequenciesApart(std::int64_t unknowns) const {
    return method_ == "FullMom" && full_.storage == "FULL" && full_.solver == "LUSolver" &&
                   FitsInCore(unknowns, unknowns, MachineMemBytes()) != 0
               ? 1
               : 0;
}

int SimulationControl::CheckFullMatrixMemory(int rows, std::int64_t columns) {
    if (full_.storage != "FULL") return 1;
    if (FitsInCore(rows, columns, MachineMemBytes()) != 0) {
        return BlasFullMatrix::CheckAllocation(rows) ? 1 : 0;
    }
    return OutOfCoreMemory(rows, columns)->Rows() > 0 ? 1 : 0;
}

std::int64_t SimulationControl::MachineMemBytes() const {
    // 2^63 is exactly representable as a double; every double below it converts.
    constexpr double kTwoToThe63 = 9223372036854775808.0;
    if (!(machineMem_ > 0.0)) return 0;
    if (machineMem_ >= kTwoToThe63) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(machineMem_);
}

int SimulationControl::FitsInCore(std::int64_t rows, std::int64_t columns, std::int64_t memory) {
    return FitsInMemory(rows, columns, memory, sizeof(Complex));
}

int SimulationControl::FitsWithSingleCopy(std::int64_t rows, std::int64_t columns,
                                          std::int64_t memory) {
    // A single-precision complex value is half a Complex.
    return FitsInMemory(rows, columns, memory, sizeof(Complex) + sizeof(Complex) / 2);
}

// Made by the first matrix that does not fit in core and shared by every
// later one, whatever its size: the sections of one symmetric structure
// share it.
std::shared_ptr<MatrixMemory> SimulationControl::OutOfCoreMemory(int rows, std::int64_t columns) {
    if (!matrixMemory_) {
        matrixMemory_ =
            std::make_shared<MatrixMemory>(rows, static_cast<int>(columns), MachineMemBytes());
    }
    return matrixMemory_;
}

std::unique_ptr<Matrix> SimulationControl::CreateStorage(const Group& group,
                                                         const String& matrixName, int rows,
                                                         std::int64_t elementCount, int tag) {
    const String& name = group.storage;
    if (name == "CRS") return std::make_unique<CRSMatrix>(rows, elementCount, tag);
    if (name == "SPARSE") {
        return std::make_unique<SparseMatrix>(rows, elementCount, 1, 1, matrixName, tag);
    }
    if (name == "FULL") {
        const std::int64_t columns = rows > 0 ? elementCount / rows : 0;
        if (FitsInCore(rows, columns, MachineMemBytes()) != 0) {
            const auto precision = FitsWithSingleCopy(rows, columns, MachineMemBytes()) != 0
                                       ? BlasFullMatrix::FactorPrecision::kRefinedSingle
                                       : BlasFullMatrix::FactorPrecision::kDouble;
            return std::make_unique<BlasFullMatrix>(rows, elementCount, tag, precision);
        }
        return std::make_unique<FullOOCMatrix>(rows, static_cast<int>(columns), elementCount, tag,
                                               OutOfCoreMemory(rows, columns));
    }
    ConfigurationError("Unknown storage scheme");
    return nullptr;
}

std::unique_ptr<Solver> SimulationControl::CreateSolver(const Group& group,
                                                        const String& matrixName, int rows,
                                                        std::int64_t elementCount) {
    const String& name = group.solver;
    if (name == "LUSolver") {
        const std::int64_t columns = rows > 0 ? elementCount / rows : 0;
        if (FitsInCore(rows, columns, MachineMemBytes()) != 0) {
            return std::make_unique<BlasLUSolver>(rows, group.printControl, matrixName);
        }
        OutOfCoreMemory(rows, columns);
        return std::make_unique<FullOOCSolver>(rows, group.printControl, matrixName);
    }
    const double etanTolerance = full_.tolerance;
    if (name == "BiCGS") {
        return std::make_unique<BlasBiCGSSolver>(rows, group.printControl, group.usePrevSol,
                                                 iterations_, etanTolerance, fullElemTolerance_,
                                                 group.errorParm, matrixName);
    }
    if (name == "CGS") {
        return std::make_unique<CGSSolver>(rows, group.printControl, group.usePrevSol, iterations_,
                                           etanTolerance, fullElemTolerance_, group.errorParm,
                                           matrixName);
    }
    if (name == "SIMSolver") {
        return std::make_unique<SIMSolver>(rows, group.printControl, iterations_, omegaControl_,
                                           stabIterations_, startOmega_, deltaOmega_, degredation_,
                                           etanTolerance, fullElemTolerance_, group.errorParm,
                                           matrixName);
    }
    if (name == "SIMSolver2") {
        return std::make_unique<SIMSolver2>(rows, group.printControl, iterations_, etanTolerance,
                                            fullElemTolerance_, group.errorParm, matrixName);
    }
    if (name == "SIMBiCGSolver") {
        return std::make_unique<SIMBiCGSolver>(rows, group.printControl, iterations_, omegaControl_,
                                               stabIterations_, startOmega_, deltaOmega_,
                                               degredation_, etanTolerance, fullElemTolerance_,
                                               group.errorParm, matrixName);
    }
    if (name == "SparseLUSolver") {
        return std::make_unique<SparseLUSolver>(rows, group.printControl, matrixName);
    }
    if (name == "ILUSolver") {
        return std::make_unique<CRSILUSolver>(rows, group.printControl, matrixName);
    }
    ConfigurationError("Unknown solver");
    return nullptr;
}

void SimulationControl::Print() const {
    std::FILE* out = OutputFile();
    std::fprintf(out, "\n");
    std::fprintf(out, "\t*************** SIMULATION CONTROL SETTINGS ***************\n");
    std::fprintf(out, "\n");
    std::fprintf(out, "\tMETHOD\n");
    std::fprintf(out, "\t\tSolution Method                \t%s\n", method_.Text());
    std::fprintf(out, "\n");
    std::fprintf(out, "\tMACHINE SETTINGS\n");
    std::fprintf(out, "\t\tMachine Memory                 \t%5.2f\n", machineMem_);
    std::fprintf(out, "\t\tReserved Memory                \t%5.2f\n", reservedMem_);
    std::fprintf(out, "\n");
    std::fprintf(out, "\tITERATION SETTINGS\n");
    std::fprintf(out, "\t\tMaximum Iterations             \t%i\n", iterations_);
    std::fprintf(out, "\n");
    std::fprintf(out, "\tFULL MATRIX SETTINGS\n");
    std::fprintf(out, "\t\tFull Precond                   \t%s\n", full_.precon.Text());
    std::fprintf(out, "\t\tFull Storage                   \t%s\n", full_.storage.Text());
    std::fprintf(out, "\t\tFull Solver                    \t%s\n", full_.solver.Text());
    std::fprintf(out, "\t\tUse previous solution (BiCGS)  \t%i\n", full_.usePrevSol);
    std::fprintf(out, "\t\tFull Error Parm                \t%s\n", full_.errorParm.Text());
    std::fprintf(out, "\t\tFull Error Etan Tolerance      \t%f\n", full_.tolerance);
    std::fprintf(out, "\t\tFull Error Elem Tolerance      \t%f\n", fullElemTolerance_);
    std::fprintf(out, "\t\tFull Print Control             \t%i\n", full_.printControl);
    std::fprintf(out, "\n");
    PrintSparseSettings(out);
    if (useNestedPrecon_ != 0) PrintNestedSettings(out);
    std::fprintf(out, "\tCOMBINED SOLVER SETTINGS (SIM + BiCGS) \n");
    std::fprintf(out, "\t\tStabilizing Iterations         \t%i\n", stabIterations_);
    std::fprintf(out, "\t\tDegredation                    \t%f\n", degredation_);
    std::fprintf(out, "\n");
    PrintOmegaAndTestSettings(out);
    std::fprintf(out, "\n");
}

void SimulationControl::PrintSparseSettings(std::FILE* out) const {
    std::fprintf(out, "\tSPARSE MATRIX SETTINGS\n");
    if (fillMethod_ == 1) std::fprintf(out, "\t\tFilling by interaction distance\n");
    if (fillMethod_ == 2) {
        std::fprintf(out, "\t\tFilling by interaction by two co-planar dipoles\n");
        std::fprintf(out, "\t\tInteration Strength         \t%f\n", interaction_);
    }
    std::fprintf(out, "\t\tMinimum Density                \t%f\n", minDensity_);
    std::fprintf(out, "\t\tMaximum Density                \t%f\n", maxDensity_);
    std::fprintf(out, "\t\tSparse Precon                  \t%s\n", sparse_.precon.Text());
    std::fprintf(out, "\t\tSparse Storage                 \t%s\n", sparse_.storage.Text());
    std::fprintf(out, "\t\tSparse Solver                  \t%s\n", sparse_.solver.Text());
    std::fprintf(out, "\t\tUse previous solution (BiCGS)  \t%i\n", sparse_.usePrevSol);
    std::fprintf(out, "\t\tSparse Error Parm              \t%s\n", sparse_.errorParm.Text());
    std::fprintf(out, "\t\tSparse Error Tolerance         \t%f\n", sparse_.tolerance);
    std::fprintf(out, "\t\tSparse Print Control           \t%i\n", sparse_.printControl);
    std::fprintf(out, "\n");
}

void SimulationControl::PrintNestedSettings(std::FILE* out) const {
    std::fprintf(out, "\n");
    std::fprintf(out, "\tSPARSE PRECONDITIONING MATRIX SETTINGS\n");
    if (fillMethod2_ == 1) std::fprintf(out, "\t\tFilling by interaction distance\n");
    if (fillMethod2_ == 2) {
        std::fprintf(out, "\t\tFilling by interaction by two co-planar dipoles\n");
    }
    std::fprintf(out, "\t\tInteration distance            \t%f\n", interaction2_);
    std::fprintf(out, "\t\tSparse2 Precon                 \t%s\n", sparse2_.precon.Text());
    std::fprintf(out, "\t\tSparse2 Storage                \t%s\n", sparse2_.storage.Text());
    std::fprintf(out, "\t\tSparse2 Solver                 \t%s\n", sparse2_.solver.Text());
    std::fprintf(out, "\t\tUse previous solution (BiCGS)  \t%i\n", sparse2_.usePrevSol);
    std::fprintf(out, "\t\tSparse2 Error Parm             \t%s\n", sparse2_.errorParm.Text());
    std::fprintf(out, "\t\tSparse2 Error Tolerance        \t%f\n", sparse2_.tolerance);
    std::fprintf(out, "\t\tSparse2 Print Control          \t%i\n", sparse2_.printControl);
    std::fprintf(out, "\n");
}

void SimulationControl::PrintOmegaAndTestSettings(std::FILE* out) const {
    std::fprintf(out, "\tOMEGA CONTROLLER SETTINGS \n");
    if (omegaControl_ == 1) {
        std::fprintf(out, "\t\tUsing Omega Controler \n");
        std::fprintf(out, "\t\tOmega                        \t%5.2f\n", startOmega_);
        std::fprintf(out, "\t\tDeltaOmega                   \t%5.2f\n", deltaOmega_);
    } else {
        std::fprintf(out, "\t\tOmega Control Not Used\n");
    }
    std::fprintf(out, "\n");
    if (testMethod_ == "Normal") return;
    std::fprintf(out, "\tTEST SETTINGS\n");
    std::fprintf(out, "\t\tTest Method                   \t%s \n", testMethod_.Text());
    std::fprintf(out, "\t\tFile for binary files         \t%s \n", testFileName_.Text());
    std::fprintf(out, "\t\tSparsity for outer loop is    \t%s \n", sparsity_.Text());
    std::fprintf(out, "\t\tSparsity for nested loop is   \t%s \n", sparsity2_.Text());
}

}  // namespace orvo
