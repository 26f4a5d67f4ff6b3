// FullMOM: the matrix fill, on one thread or on several.
//
// Element (u, j) gathers the interactions of every source segment whose basis
// terms include basis function j, in the order of the source segments, and
// the impedances of segment u on its own row after u's own interactions. The
// parallel fill keeps that order: the rows are dealt out to the threads in
// blocks, and each thread fills its rows source segment after source segment
// exactly as one thread fills them all. So the matrix is the same bit for bit
// as the one-thread fill, and the threads never wait for each other until
// the end.
//
// Every element is evaluated through a radiator copy of its source segment
// (one per source segment and thread, with the thread's kernel), whose
// placement is the segment's own at the start of each element: a ground's
// image and a plate's reflection mirror the radiator in place, so the shared
// segments are never moved, and no element depends on the roundings of the
// mirrorings before it.
#include <omp.h>

#include <algorithm>
#include <cstdio>

#include "BaseLinearSystem.h"
#include "BlasFullMatrix.h"
#include "BoundaryCondition.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "FullMOM.h"
#include "FullMatrix.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "ParallelEvaluation.h"
#include "PathFinder.h"
#include "ProgressLine.h"

namespace orvo {

namespace {

// Rows in a block of one thread: four cache lines of a column.
constexpr int kRowBlock = 16;

// The rows 1..rows of the first cell that one of count threads fills: blocks
// of kRowBlock rows dealt out in turn, so that the near interactions, which
// cost the most, spread over the threads.
class RowBlocks {
public:
    RowBlocks(int rows, int thread, int count) : rows_(rows), thread_(thread), count_(count) {}

    int Thread() const { return thread_; }
    // True when row (1-based) is one of this thread's.
    bool Owns(int row) const { return row <= rows_ && (row - 1) / kRowBlock % count_ == thread_; }
    // Calls visit with each of this thread's rows in ascending order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (int first = thread_ * kRowBlock + 1; first <= rows_; first += count_ * kRowBlock) {
            const int last = std::min(rows_, first + kRowBlock - 1);
            for (int row = first; row <= last; ++row) visit(row);
        }
    }

private:
    const int rows_;
    const int thread_;
    const int count_;
};

}  // namespace

int FullMOM::FillThreads() {
    if (!Paths().EvaluatesConcurrently() || !StoredInCore()) return 1;
    if (Structure().GetPropagator() == nullptr) return 1;
    // A thread without a block of rows would only wait.
    const int rowBlocks = (CellUnknowns() + kRowBlock - 1) / kRowBlock;
    return std::max(1, std::min(omp_get_max_threads(), rowBlocks));
}

bool FullMOM::StoredInCore() {
    const int cells = Unknowns() / CellUnknowns();
    for (int k = 0; k < cells; ++k) {
        const Matrix* storage = LinearSystem().GetMatrix(k);
        if (dynamic_cast<const BlasFullMatrix*>(storage) == nullptr &&
            dynamic_cast<const FullMatrix*>(storage) == nullptr) {
            return false;
        }
    }
    return true;
}

void FullMOM::FillMatrix() { FillMatrixOn(FillThreads()); }

void FullMOM::FillMatrixOn(int threads) {
    if (threads > 1) {
        FillParallel(threads);
    } else {
        FillSerial();
    }
}

void FullMOM::FillSerial() {
    BoundaryCondition& terms = MutableTerms();
    for (int source = 1; source <= Unknowns(); ++source) {
        PrintProgressMark('.');
        terms.ComputeSegmentTerms(source);
        FillSourceSegment(source, terms);
    }
    EndProgressLine();
}

void FullMOM::FillParallel(int threads) {
    // The basis terms of every source segment, on this thread: the threads
    // share them, and a segment whose connections cannot be walked ends the
    // run here, once.
    std::vector<TermList> sourceTerms(static_cast<std::size_t>(Unknowns()) + 1);
    for (int source = 1; source <= Unknowns(); ++source) {
        MutableTerms().ComputeSegmentTerms(source);
        sourceTerms[static_cast<std::size_t>(source)] = TermsOf(Terms());
    }
    const Propagator* modelKernel = Structure().GetPropagator();
    ParallelFailure failure;
#pragma omp parallel num_threads(threads)
    {
        const EvaluationThread thread(modelKernel);
        const RowBlocks rows(CellUnknowns(), omp_get_thread_num(), omp_get_num_threads());
        for (int source = 1; source <= Unknowns() && !failure.Failed(); ++source) {
            if (rows.Thread() == 0) PrintProgressMark('.');
            const TermList& terms = sourceTerms[static_cast<std::size_t>(source)];
            failure.Guard(source, [&] {
                const NECSeg& segment = *Structure().GetSegment(source);
                NECSeg radiator(segment, thread.Kernel());
                rows.ForEach([&](int observation) {
                    AddInteraction(observation, segment, radiator, terms);
                });
                if (rows.Owns(source)) AddSegmentImpedances(source, terms);
            });
        }
    }
    if (failure.Failed()) {
        // A mark may have followed the error line.
        BreakProgressLine();
        failure.Rethrow();
    }
    EndProgressLine();
}

FullMOM::TermList FullMOM::TermsOf(const BoundaryCondition& terms) {
    TermList list;
    list.reserve(static_cast<std::size_t>(terms.GetTermCount()));
    for (int t = 1; t <= terms.GetTermCount(); ++t) list.push_back(terms.GetTerm(t));
    return list;
}

void FullMOM::FillSourceSegment(int source, const BoundaryCondition& terms) {
    const TermList list = TermsOf(terms);
    const NECSeg& segment = *Structure().GetSegment(source);
    NECSeg radiator(segment, segment.GetPropagator());
    // Symmetry: only the rows of the first cell are filled.
    for (int observation = 1; observation <= CellUnknowns(); ++observation) {
        AddInteraction(observation, segment, radiator, list);
    }
    if (source <= CellUnknowns()) AddSegmentImpedances(source, list);
}

void FullMOM::AddInteraction(int observation, const NECSeg& source, NECSeg& radiator,
                             const TermList& terms) {
    radiator.RestorePlacement(source);
    const LentField<ElecField> field(InteractionField(observation, radiator));
    for (const BasisTermCSC& term : terms) {
        LinearSystem().Element(observation, term.SegmentNumber()) += field->TestBasisTerm(term);
    }
}

void FullMOM::AddSegmentImpedances(int source, const TermList& terms) {
    const NECSeg& segment = *Structure().GetSegment(source);
    const Complex coating = segment.CoatingImpedance();
    const Complex load = segment.LoadImpedance();
    const Complex zero;
    if (coating == zero && load == zero) return;
    for (const BasisTermCSC& term : terms) {
        Complex& element = LinearSystem().Element(source, term.SegmentNumber());
        // The coating acts through the cosine part, a load through the
        // current at the segment centre (A + C).
        element += -(term.c * coating);
        element += -(term.Value(0.0) * load);
    }
}

}  // namespace orvo
