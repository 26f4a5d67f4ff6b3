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
class ParallelFailure;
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

    // The most threads the fill may wake: OpenMP's count (OMP_NUM_THREADS,
    // else every core), but one when the path finder cannot evaluate on
    // several threads at once (with the DB card's debug flag set, whose lines
    // keep their order) and when the matrix is not held in core. The fill
    // takes fewer where its work pays for fewer.
    int FillThreads();

protected:
    // The fill on at most FillThreads() threads: the first source segments
    // on the calling thread, the rest on the threads their cost pays for.
    void FillMatrix() override;
    // The fill on threads threads from the start (1: on the calling thread
    // alone). The matrix is the same bit for bit whatever the count: every
    // element sums its terms in the order of one thread.
    void FillMatrixOn(int threads);

private:
    // The basis terms on one source segment, each with the number of its
    // basis function (the matrix column).
    using TermList = std::vector<BasisTermCSC>;
    static TermList TermsOf(const BoundaryCondition& terms);

    // What one thread keeps while it fills: the reduced kernel's fields of a
    // block of rows, the columns of the source segment's terms (null where
    // the storage does not keep a column together), and one element's
    // tested terms.
    struct RowScratch {
        ReducedKernelRow::Fields fields;
        std::vector<Complex*> columns;
        std::vector<Complex> tested;
    };
    class RowBlocks;

    // An element of the fill: a row of the first cell (1-based) of the
    // interactions of a source segment; the fill visits them source segment
    // after source segment, row after row.
    struct Element {
        int source;
        int row;
    };
    // The elements before element in that order.
    std::int64_t ElementIndex(const Element& element) const;
    // The elements from at on, on the calling thread, until seconds have
    // passed (checked after each element, or with wholeSources after each
    // source segment) or all are filled; returns the next one.
    Element FillElements(Element at, double seconds, bool wholeSources);
    // The elements from next on, on threads threads: one by one where they
    // are few enough to hold, else in blocks of rows from the next whole
    // source segment on.
    void FillElementsFrom(Element next, int threads);
    // The blocks of rows of the first cell at their fewest rows.
    int RowBlockCount() const;
    // The source segments first..N on threads threads: on the calling
    // thread for 1, each thread with blocks of rows of its own where there
    // are enough of them (and always with the reduced kernel, whose elements
    // cost little), element by element otherwise.
    void FillFrom(int first, int threads, const ReducedKernelRow* reduced);
    // The source segments from first on the calling thread until seconds
    // have passed (checked after each) or all are filled; returns the last
    // one filled.
    int FillSerial(int first, const ReducedKernelRow* reduced, double seconds);
    // The source segments first..N with each of threads threads filling
    // blocks of rows of its own, source segment after source segment, with
    // its own pool, kernel copy and radiator copy of the source segment.
    void FillRowBlocks(int first, int threads, const ReducedKernelRow* reduced);
    // The elements from first on with the threads taking them one by one;
    // each source segment's tested terms are added into the matrix
    // (AddTested) once it is complete and every one before it is added.
    void FillPairs(Element first, int threads);
    // The basis terms of the source segments first..N, on this thread.
    std::vector<TermList> SourceTerms(int first);
    // Adds a source segment's tested terms of rows firstRow.. (row after
    // row, each row's terms in order; tested holds every row's) into the
    // matrix, then its impedances on its own row, and prints its progress
    // mark unless it was begun on the calling thread (firstRow > 1).
    void AddTested(int source, int firstRow, const TermList& terms, const Complex* tested);
    // Raises the failure of a parallel fill, if any, after its marks.
    static void RethrowFillFailure(const ParallelFailure& failure);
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
    // observation (TestInteraction into scratch).
    void AddInteraction(int observation, const NECSeg& source, NECSeg& radiator,
                        const TermList& terms, RowScratch& scratch);
    // The interaction of source with observation tested on every term, into
    // tested (one value per term): one path-finder evaluation of radiator,
    // the caller's copy of source (put back in source's place first).
    void TestInteraction(int observation, const NECSeg& source, NECSeg& radiator,
                         const TermList& terms, Complex* tested) const;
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
