#pragma once
// The iterative method-of-moments technique ("IterativeMom"): the full
// interaction matrix is filled as by the dense technique but never factored.
// It is solved by the iterative solver that the configuration names for the
// system type "FULL", preconditioned by a sparse system that holds only the
// strongly interacting segment pairs (system type "SPARSE"), optionally
// preconditioned in turn by a nested sparse system ("SPARSEPRECON") of
// those of its pairs that lie within the nested interaction distance.
//
// Pairs interact either when their segment centres lie within the
// interaction distance, chosen at every fill so that a wanted percentage of
// all pairs interacts (fill method 1), or when their matrix element is
// larger than an averaged row threshold (fill method 3). The sparse
// preconditioners are made anew and factored once per frequency.
//
// Distances are in wavelengths at the current frequency; densities are
// percentages of all N x N ordered pairs, self pairs included. Segment
// numbers are 1-based.

#include <cstdint>
#include <memory>

#include "LookupTable.h"
#include "MOMBase.h"
#include "Watch.h"

namespace orvo {

class SimulationControl;

class IterativeMOM : public MOMBase {
public:
    // The structure, path finder, excitation and boundary condition are
    // borrowed; settings (borrowed, it must outlive the technique) chooses
    // the storages and solvers and gives the fill settings.
    IterativeMOM(NECSegST* structure, PathFinder* pathFinder, Excitation* excitation,
                 BoundaryCondition* boundaryCondition, SimulationControl& settings);
    ~IterativeMOM() override;

    // Unit currents on every segment; the interaction distance search, the
    // fill of the full matrix and of the sparse preconditioner(s), their
    // factorisation, the settings block; then the preconditioners are handed
    // to the full system, which owns them.
    void FillAndFactor() override;
    // Solves the full system iteratively, starting from the right-hand side
    // itself, and prints the MATRIX TIMING RESULTS block.
    void Solve(int includeNetworks) override;

    // The SIMULATION CONTROL SETTINGS block the first time, then the settings
    // of the full system and the sparse preconditioner (and the nested one).
    void PrintSettings();
    // The MATRIX TIMING RESULTS block: running totals over the run.
    void PrintTiming();

    // The percentage of ordered segment pairs (self pairs included) whose
    // centres lie at most distance (wavelengths) apart.
    double InteractionDensity(double distance) const;
    // The distance (wavelengths) whose interaction density lies within
    // [minimumDensity, maximumDensity] percent, by a secant search from half
    // the average segment distance; the search log goes into the output
    // file. A structure of fewer than 4 segments is a fatal error (0).
    double FindInteractionDist(double minimumDensity, double maximumDensity);

    // The interaction distance of the last fill (wavelengths).
    double InteractionDistance() const { return interactionDistance_; }
    // Bit (u, i) is set when observation u and source i interact.
    const LookupTable& InteractionTable() const { return interactionTable_; }

protected:
    // The full matrix (rows of the first symmetric cell) with the loads,
    // marking the interacting pairs on the way.
    void FillMatrix() override;

private:
    // Fill method 2 is refused; false after that fatal error.
    bool ReadSettings(SimulationControl& settings);
    bool HasSymmetry() const;
    // The number of symmetric cells, N / NP (1 without symmetry).
    int Cells() const;
    // A LinearSystem of type systemType called name for elements non-zeros,
    // with the configuration's storage and solver; null after a
    // configuration error.
    std::unique_ptr<BaseLinearSystem> MakePlainSystem(const char* systemType, const char* name,
                                                      std::int64_t elements);
    // A LinearSystemCB over the symmetric cells: one storage of blockElements
    // for each cell and a solver of solverRows rows; null after a
    // configuration error.
    std::unique_ptr<BaseLinearSystem> MakeBlockSystem(const char* systemType, const char* name,
                                                      std::int64_t blockElements, int solverRows,
                                                      std::int64_t nonZeros);

    // Source segment's column of the matrix (rows 1..NP) and its load.
    void FillSourceSegment(int source, const BoundaryCondition& terms);
    void SubtractLoad(int source, const BoundaryCondition& terms);
    // True for a segment with itself and for a pair whose centres lie at
    // most distance (wavelengths) apart.
    bool WithinDistance(int observation, int source, double distance) const;
    // Fill method 1: marks the pair when its centres lie within the
    // interaction distance.
    void MarkInteraction(int observation, int source);
    // With nesting, once the interaction table is complete: marks in the
    // nested table the interacting pairs that lie within the nested
    // distance.
    void MarkNestedInteractions();
    // The sparse preconditioner(s) from the marked elements of the full
    // matrix; fill method 3 marks them by magnitude first.
    void FillSparse();
    // Fill method 3: marks every element larger than the threshold.
    void MarkByMagnitude();
    // The keep-th largest magnitude averaged over every twentieth row.
    double MagnitudeThreshold();
    // Fills system (null passes through) with the elements of the full
    // matrix that table marks, leaving the full matrix as it is.
    std::unique_ptr<BaseLinearSystem> CopyMarked(std::unique_ptr<BaseLinearSystem> system,
                                                 const LookupTable& table);
    // Factors the full matrix for a direct solver, then the new
    // preconditioners: the nested one with nesting, and the sparse one.
    void FactorSystems();
    // The nested preconditioner to the sparse one, the sparse one to the full
    // system, which then owns them (and releases the previous ones).
    void AttachPreconditioners();

    // The secant passes of the search from the candidates (x1, d1) and
    // (x2, d2) towards the middle of the window; the result distance.
    double SearchDistance(double x1, double d1, double x2, double d2, double minimumDensity,
                          double maximumDensity);
    // The distance between the centres of segments i and j (wavelengths).
    double SegmentDistance(int i, int j) const;

    // The newest sparse and nested preconditioners. Owned here from their
    // fill until AttachPreconditioners hands them on; then the full system
    // (and the sparse one) own them and these point at them.
    BaseLinearSystem* sparsePreconditioner_ = nullptr;
    BaseLinearSystem* nestedPreconditioner_ = nullptr;
    std::unique_ptr<BaseLinearSystem> newSparse_;
    std::unique_ptr<BaseLinearSystem> newNested_;
    // N x N without symmetry, NP x N with it.
    LookupTable interactionTable_;
    // N x N, only with nesting.
    std::unique_ptr<LookupTable> nestedTable_;
    SimulationControl* settings_;
    int fillMethod_ = 1;
    int nestedFillMethod_ = 1;
    double interactionDistance_ = 0.0;
    double nestedDistance_ = 0.0;
    // Fill method 3: the fraction of each row to keep.
    double magnitudeFraction_ = 0.0;
    // Percent; fill method 1 only, else 0.
    double minimumDensity_ = 0.0;
    double maximumDensity_ = 0.0;
    int nesting_ = 0;
    int settingsPrinted_ = 0;
    // Running totals over the whole run: started and stopped, never reset.
    Watch fillWatch_;
    Watch factorWatch_;
    Watch solveWatch_;
};

}  // namespace orvo
