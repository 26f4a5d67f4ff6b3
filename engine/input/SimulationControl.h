#pragma once
// The solution settings of one structure, read from the configuration file
// named by the command line's c switch (defaults where the file is silent):
// the MoM technique, the storage and solver of each system type, tolerances,
// iteration limits, the omega controller, the memory budget and test
// options. Also the factory of the matrix storages and solvers the MoM
// techniques ask for by system type ("FULL", "SPARSE", "SPARSEPRECON").
//
// Configuration errors print "Control File Error :- <message> " on the
// console and end the run with exit code 1 (FatalError). Values are checked
// as card values are: every real must be finite; counts, memory sizes,
// tolerances, the improvement factor (Degredation) and interaction sizes must
// not be negative; densities are percentages, 0 to 100; Method is FullMom or
// IterativeMom. A SIM solver of a preconditioner that the iterative
// technique solves without a preconditioner of its own is refused. An
// unknown key is skipped with its value and warned of.

#include <cstdint>
#include <memory>

#include "Matrix.h"
#include "MatrixMemory.h"
#include "Solver.h"
#include "String.h"

namespace orvo {

class SimulationControl {
public:
    // Sets the defaults; when read is 1 and fileName names a file that opens,
    // reads it. Then checks the settings.
    SimulationControl(const String& fileName, int read);

    // A new storage of the system type's group for a matrix of rows rows
    // and elementCount elements; tag is passed on to the storage.
    std::unique_ptr<Matrix> GetStorage(const String& systemType, const String& matrixName, int rows,
                                       std::int64_t elementCount, int tag);
    // A new solver of the system type's group; the group's storage must
    // suit it.
    std::unique_ptr<Solver> GetSolver(const String& systemType, const String& matrixName, int rows,
                                      std::int64_t elementCount);
    int GetPrintControl(const String& systemType);
    // 1 when solver can work on storage; otherwise a configuration error.
    int CheckCombination(const Solver& solver, const Matrix& storage);

    String GetMethod() const { return method_; }
    int GetFillMethod() const { return fillMethod_; }
    int GetFillMethod2() const { return fillMethod2_; }
    double GetInteraction() const { return interaction_; }
    double GetInteraction2() const { return interaction2_; }
    int GetUseNestedPrecon() const { return useNestedPrecon_; }
    String GetTestMethod() const { return testMethod_; }
    String GetTestFileName() const { return testFileName_; }
    String GetSparsity() const { return sparsity_; }
    String GetSparsity2() const { return sparsity2_; }
    double GetDeltaOmega() const { return deltaOmega_; }
    double GetStartOmega() const { return startOmega_; }
    double GetMinDensity() const { return minDensity_; }
    double GetMaxDensity() const { return maxDensity_; }
    // 1 when the solution of a structure of unknowns segments at one
    // frequency takes nothing from the frequency before: the dense technique
    // with the LU solver, its matrix in core. A sweep's frequencies may then
    // run side by side.
    int SolvesFrequenciesApart(std::int64_t unknowns) const;
    // 1 when the memory holds the FULL storage's matrix of rows x columns
    // (columns / rows sections of rows x rows), in core or out of core
    // (whose memory is then made, for the matrices to share); else 0 after
    // the fatal error that making the matrix would report. Other storage
    // schemes give 1.
    int CheckFullMatrixMemory(int rows, std::int64_t columns);
    // MachineMem in bytes as a 64-bit integer: 0 for a negative or undefined
    // value, the largest 64-bit value for a larger one.
    std::int64_t MachineMemBytes() const;

    // The SIMULATION CONTROL SETTINGS block, into the run's output file.
    void Print() const;

    // 1 when a rows x columns matrix of complex values (16 bytes an element)
    // is smaller than memory bytes.
    static int FitsInCore(std::int64_t rows, std::int64_t columns, std::int64_t memory);
    // 1 when the matrix and its single-precision copy (24 bytes an element
    // in all) are smaller than memory bytes: the dense storage may then
    // factor the copy and refine its solutions.
    static int FitsWithSingleCopy(std::int64_t rows, std::int64_t columns, std::int64_t memory);

private:
    // The settings of one system type.
    struct Group {
        const char* prefix;  // key prefix: "Full", "Sparse" or "Sparse2"
        String precon;
        String storage;
        String solver;
        String errorParm;
        double tolerance;
        int printControl;
        int usePrevSol;
    };

    // Reads key and value words up to END.
    void ReadFile(std::FILE* file);
    // Stores value into the setting called key; false for an unknown key.
    bool StoreValue(const String& key, const String& value);
    // The configuration errors of the settings read.
    void CheckSettings();
    // A SIM solver of a preconditioner that the iterative technique solves
    // without giving it a preconditioner is a configuration error.
    void CheckPreconditionedSolvers();
    // The group of a system type; null for another type.
    Group* FindGroup(const String& systemType);
    // 1 when the group's storage suits its solver; otherwise a configuration
    // error naming both keys.
    int CheckGroupCombination(const Group& group);
    std::unique_ptr<Matrix> CreateStorage(const Group& group, const String& matrixName, int rows,
                                          std::int64_t elementCount, int tag);
    std::unique_ptr<Solver> CreateSolver(const Group& group, const String& matrixName, int rows,
                                         std::int64_t elementCount);
    // The memory of the out-of-core matrices, made once for rows x columns.
    std::shared_ptr<MatrixMemory> OutOfCoreMemory(int rows, std::int64_t columns);
    void PrintSparseSettings(std::FILE* out) const;
    void PrintNestedSettings(std::FILE* out) const;
    void PrintOmegaAndTestSettings(std::FILE* out) const;

    String method_;
    Group full_;
    Group sparse_;
    Group sparse2_;
    String testFileName_;
    String testMethod_;
    String sparsity_;
    String sparsity2_;
    int fillMethod_;
    int fillMethod2_;
    int useNestedPrecon_;
    int iterations_;
    int omegaControl_;
    int stabIterations_;
    double startOmega_;
    double deltaOmega_;
    double machineMem_;
    double reservedMem_;
    double interaction_;
    double interaction2_;
    double fullElemTolerance_;
    double degredation_;
    double minDensity_;
    double maxDensity_;
    // Null until a FULL matrix does not fit in MachineMem; shared with the
    // out-of-core matrices, whose scratch files close with the last owner.
    std::shared_ptr<MatrixMemory> matrixMemory_;
};

}  // namespace orvo
