#pragma once
// The dense method-of-moments technique ("FullMom"): one dense linear system
// with the storage and solver that the configuration names for the system
// type "FULL", filled by point matching at the segment centres, factored
// once per frequency and solved for every right-hand side.
//
// Element (u, j) of the matrix is the tangential electric field at the
// centre of segment u of basis function j. For a structure with plane or
// rotational symmetry only the rows of the first symmetric cell are filled:
// the block-cyclic system (LinearSystemCB) supplies the rest.

#include <memory>
#include <vector>

#include "BasisTerm.h"
#include "MOMBase.h"
#include "ReducedKernelRow.h"

namespace orvo {

class NECSeg;
class SimulationControl;

class FullMOM : public MOMBase {
public:
    // The structure, path finder, excitation and boundary condition are
    // borrowed; settings chooses the storages and the solver.
    FullMOM(NECSegST* structure, PathFinder* pathFinder, Excitation* excitation,
            BoundaryCondition* boundaryCondition, SimulationControl& settings);

    // Unit currents on every segment, then the fill and the factorisation of
    // the matrix at the current frequency.
    void FillAndFactor() override;
    void Solve(int includeNetworks) override;

    // The threads the fill runs on: OpenMP's count (OMP_NUM_THREADS, else
    // every core), but one when the path finder cannot evaluate on several
    // threads at once (with the DB card's debug flag set, whose lines keep
    // their order) and when the matrix is not held in core.
    int FillThreads();

protected:
    // The fill on FillThreads() threads.
    void FillMatrix() override;
    // The fill on threads threads (1: on the calling thread alone). The
    // matrix is the same bit for bit whatever the count: each thread owns
    // blocks of rows and fills them source segment after source segment,
    // with its own pool, kernel copy and radiator copy of the source segment,
    // so every element sums its terms in the order of one thread.
    void FillMatrixOn(int threads);

private:
    // The basis terms on one source segment, each with the number of its
    // basis function (the matrix column).
    using TermList = std::vector<BasisTermCSC>;
    static TermList TermsOf(const BoundaryCondition& terms);

    // What one thread keeps while it fills: the reduced kernel's fields of a
    // block of rows, and the columns of the source segment's terms (null
    // where the storage does not keep a column together).
    struct RowScratch {
        ReducedKernelRow::Fields fields;
        std::vector<Complex*> columns;
    };
    class RowBlocks;

    void FillSerial();
    void FillParallel(int threads);
    // The reduced kernel over the observation segments when every field of
    // the fill is the source segment's own (no plates, cylinders or ground),
    // so that pairs at or beyond the approximation distance take its point-
    // dipole form; null otherwise.
    std::unique_ptr<ReducedKernelRow> ReducedKernel();
    // The interactions of source segment with rows: every block of them in
    // turn (AddInteractions), then its impedances on its own row when that
    // is one of rows. radiator is the caller's copy of the source segment.
    void FillSourceRows(int source, NECSeg& radiator, const TermList& terms, const RowBlocks& rows,
                        const ReducedKernelRow* reduced, RowScratch& scratch);
    // Adds the interactions of source with observation segments first..last:
    // the reduced kernel's fields where it has them, one path-finder
    // evaluation (AddInteraction) for every other pair.
    void AddInteractions(int first, int last, const NECSeg& source, NECSeg& radiator,
                         const TermList& terms, const ReducedKernelRow* reduced,
                         RowScratch& scratch);
    // Adds the reduced kernel's fields of rows first..last (those it has) to
    // the terms' columns.
    void AddReducedFields(int first, int last, const TermList& terms, const RowScratch& scratch);
    // Adds the interaction of source with observation to the row of
    // observation: one path-finder evaluation of radiator, the caller's
    // copy of source (put back in source's place first), tested on every
    // term.
    void AddInteraction(int observation, const NECSeg& source, NECSeg& radiator,
                        const TermList& terms);
    // The coating and load impedances of source (in the first cell) on its
    // own row.
    void AddSegmentImpedances(int source, const TermList& terms);
    // True when every storage of the system keeps its elements in core:
    // distinct elements are then distinct memory that threads may fill at
    // once (an out-of-core storage pages its blocks in and out).
    bool StoredInCore();
    // Without symmetry a LinearSystem, with symmetry a LinearSystemCB of
    // N / NP blocks; null after a configuration error.
    void CreateSystem(SimulationControl& settings);
    void CreatePlainSystem(SimulationControl& settings);
    void CreateBlockSystem(SimulationControl& settings);
};

}  // namespace orvo
