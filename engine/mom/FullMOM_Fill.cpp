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
//
// In free space (no plates, cylinders or ground) a pair of segments at or
// beyond the kernel's approximation distance interacts through the point-
// dipole form of the kernel alone: the reduced kernel gives those fields for
// a block of rows at once (ReducedKernelRow), added column by column to the
// rows of each term; only the nearer pairs go through the path finder.
//
// The pool's threads sleep between phases, so the fill wakes only the
// threads its work pays for: it fills the first source segments on the
// calling thread, and what they took says what the rest will cost
// (PhaseThreads). A cheap fill (a small structure in free space) never
// leaves the calling thread. When the rows are too few to give every thread
// blocks of its own (a dipole among plates, whose every element follows a
// great many ray paths), the threads take the elements one by one instead,
// and the source segments' values are added into the matrix in their order
// as each source segment is complete: the same additions in the same order
// as on one thread.
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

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
#include "Propagator.h"
#include "ReducedKernelRow.h"
#include "ThreadBudget.h"

namespace orvo {

namespace {

// Rows in a block of one thread: from four cache lines of a column, for a
// small structure whose rows would otherwise leave threads without work, to
// sixteen, whose longer runs the processor streams from memory and back
// (every source segment adds to a few columns in every block of rows).
constexpr int kFewestBlockRows = 16;
constexpr int kMostBlockRows = 64;
// Blocks per thread at least, for the balance of the near interactions.
constexpr int kBlocksPerThread = 4;
static_assert(kMostBlockRows <= ReducedKernelRow::kMostRows,
              "a block of rows fits the reduced kernel");
// The time the first source segments fill on the calling thread before
// their cost decides the threads of the rest: a few wake-ups of a thread.
constexpr double kProbeSeconds = 2e-4;
// The most complex values that the element-by-element fill holds at once
// (16 bytes each): the tested terms of every source segment not yet added.
constexpr std::int64_t kMostPairValues = std::int64_t{1} << 22;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The rows 1..rows of the first cell that one of count threads fills: blocks
// of rows dealt out in turn, so that the near interactions, which cost the
// most, spread over the threads. The matrix does not depend on the size of
// the blocks: each element gathers the same terms in the same order.
class FullMOM::RowBlocks {
public:
    RowBlocks(int rows, int thread, int count)
        : rows_(rows),
          thread_(thread),
          count_(count),
          blockRows_(
              std::clamp(rows / (kBlocksPerThread * count), kFewestBlockRows, kMostBlockRows)) {}

    int Thread() const { return thread_; }
    // True when row (1-based) is one of this thread's.
    bool Owns(int row) const { return row <= rows_ && (row - 1) / blockRows_ % count_ == thread_; }
    // Calls visit(first, last) with each of this thread's blocks of rows in
    // ascending order.
    template <typename Visit>
    void ForEachBlock(Visit visit) const {
        for (int first = thread_ * blockRows_ + 1; first <= rows_; first += count_ * blockRows_) {
            visit(first, std::min(rows_, first + blockRows_ - 1));
        }
    }

private:
    const int rows_;
    const int thread_;
    const int count_;
    const int blockRows_;
};

int FullMOM::FillThreads() {
    if (!Paths().EvaluatesConcurrently() || !StoredInCore()) return 1;
    if (Structure().GetPropagator() == nullptr) return 1;
    return std::max(1, omp_get_max_threads());
}

int FullMOM::RowBlockCount() const {
    return (CellUnknowns() + kFewestBlockRows - 1) / kFewestBlockRows;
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

void FullMOM::FillMatrix() {
    const int most = FillThreads();
    const std::unique_ptr<ReducedKernelRow> reduced = ReducedKernel();
    if (most == 1) {
        FillSerial(1, reduced.get(), std::numeric_limits<double>::infinity());
    } else if (reduced) {
        // Elements that cost little: whole source segments measure them.
        const auto start = std::chrono::steady_clock::now();
        const int probed = FillSerial(1, reduced.get(), kProbeSeconds);
        const double rest = Seconds(start) / probed * (Unknowns() - probed);
        if (probed < Unknowns()) FillFrom(probed + 1, PhaseThreads(rest, most), reduced.get());
    } else {
        // An element may cost seconds (a dipole in a closed box of plates
        // at high orders of reflection): single elements measure them.
        const auto start = std::chrono::steady_clock::now();
        const Element next = FillElements({1, 1}, kProbeSeconds, false);
        const std::int64_t done = ElementIndex(next);
        const std::int64_t all = ElementIndex({Unknowns() + 1, 1});
        const double rest =
            Seconds(start) / static_cast<double>(done) * static_cast<double>(all - done);
        if (done < all) FillElementsFrom(next, PhaseThreads(rest, most));
    }
    EndProgressLine();
}

std::int64_t FullMOM::ElementIndex(const Element& element) const {
    return static_cast<std::int64_t>(element.source - 1) * CellUnknowns() + element.row - 1;
}

void FullMOM::FillElementsFrom(Element next, int threads) {
    const std::int64_t sources = Unknowns() - next.source + 1;
    if (threads > 1 && sources * CellUnknowns() * Terms().GetTermCount() <= kMostPairValues) {
        FillPairs(next, threads);
        return;
    }
    // Blocks of rows take whole source segments: the one begun is finished
    // here first.
    if (threads == 1) {
        next = FillElements(next, std::numeric_limits<double>::infinity(), false);
    } else if (next.row > 1) {
        next = FillElements(next, 0.0, true);
    }
    if (next.source <= Unknowns()) FillFrom(next.source, threads, nullptr);
}

FullMOM::Element FullMOM::FillElements(Element at, double seconds, bool wholeSources) {
    const auto start = std::chrono::steady_clock::now();
    // Without a time limit the clock is not read at every element.
    const bool timed = seconds < std::numeric_limits<double>::infinity();
    RowScratch scratch;
    for (; at.source <= Unknowns(); ++at.source, at.row = 1) {
        if (at.row == 1) PrintProgressMark('.');
        MutableTerms().ComputeSegmentTerms(at.source);
        const TermList terms = TermsOf(Terms());
        const NECSeg& segment = *Structure().GetSegment(at.source);
        NECSeg radiator(segment, segment.GetPropagator());
        for (; at.row <= CellUnknowns(); ++at.row) {
            AddInteraction(at.row, segment, radiator, terms, scratch);
            if (timed && !wholeSources && at.row < CellUnknowns() && Seconds(start) >= seconds) {
                return {at.source, at.row + 1};
            }
        }
        if (at.source <= CellUnknowns()) AddSegmentImpedances(at.source, terms);
        if (timed && Seconds(start) >= seconds) return {at.source + 1, 1};
    }
    return at;
}

void FullMOM::FillMatrixOn(int threads) {
    const std::unique_ptr<ReducedKernelRow> reduced = ReducedKernel();
    FillFrom(1, threads, reduced.get());
    EndProgressLine();
}

void FullMOM::FillFrom(int first, int threads, const ReducedKernelRow* reduced) {
    const std::int64_t pairValues =
        static_cast<std::int64_t>(Unknowns() - first + 1) * CellUnknowns() * Terms().GetTermCount();
    if (threads <= 1) {
        FillSerial(first, reduced, std::numeric_limits<double>::infinity());
    } else if (reduced != nullptr || RowBlockCount() >= threads || pairValues > kMostPairValues) {
        // A kept pool (ThreadBudget.h) runs fewer blocks than its threads on one.
        FillRowBlocks(first, TeamThreads(std::min(threads, RowBlockCount())), reduced);
    } else {
        FillPairs({first, 1}, threads);
    }
}

int FullMOM::FillSerial(int first, const ReducedKernelRow* reduced, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    BoundaryCondition& terms = MutableTerms();
    const RowBlocks rows(CellUnknowns(), 0, 1);
    RowScratch scratch;
    int source = first;
    for (; source <= Unknowns(); ++source) {
        PrintProgressMark('.');
        terms.ComputeSegmentTerms(source);
        const NECSeg& segment = *Structure().GetSegment(source);
        NECSeg radiator(segment, segment.GetPropagator());
        FillSourceRows(source, radiator, TermsOf(terms), rows, reduced, scratch);
        if (Seconds(start) >= seconds) return source;
    }
    return Unknowns();
}

std::unique_ptr<ReducedKernelRow> FullMOM::ReducedKernel() {
    const auto* kernel = dynamic_cast<const CSCPropagatorHD*>(Structure().GetPropagator());
    if (kernel == nullptr || !Paths().RadiatorFieldOnly()) return nullptr;
    return std::make_unique<ReducedKernelRow>(Structure(), CellUnknowns());
}

std::vector<FullMOM::TermList> FullMOM::SourceTerms(int first) {
    std::vector<TermList> sourceTerms;
    sourceTerms.reserve(static_cast<std::size_t>(Unknowns() - first + 1));
    for (int source = first; source <= Unknowns(); ++source) {
        MutableTerms().ComputeSegmentTerms(source);
        sourceTerms.push_back(TermsOf(Terms()));
    }
    return sourceTerms;
}

void FullMOM::FillRowBlocks(int first, int threads, const ReducedKernelRow* reduced) {
    // The basis terms of every source segment, on this thread: the threads
    // share them, and a segment whose connections cannot be walked ends the
    // run here, once.
    const std::vector<TermList> sourceTerms = SourceTerms(first);
    const Propagator* modelKernel = Structure().GetPropagator();
    ParallelFailure failure;
#pragma omp parallel num_threads(threads)
    {
        // A thread that cannot be set up fails the first source segment.
        std::unique_ptr<EvaluationThread> thread;
        failure.Guard(first, [&] { thread = std::make_unique<EvaluationThread>(modelKernel); });
        const RowBlocks rows(CellUnknowns(), omp_get_thread_num(), omp_get_num_threads());
        RowScratch scratch;
        for (int source = first; source <= Unknowns() && !failure.Failed(); ++source) {
            if (rows.Thread() == 0) PrintProgressMark('.');
            const TermList& terms = sourceTerms[static_cast<std::size_t>(source - first)];
            failure.Guard(source, [&] {
                NECSeg radiator(*Structure().GetSegment(source), thread->Kernel());
                FillSourceRows(source, radiator, terms, rows, reduced, scratch);
            });
        }
    }
    RethrowFillFailure(failure);
}

// The elements from first on, numbered source-major from 0; each one's
// tested terms stand at its source segment's offset plus (row - 1) times
// the segment's term count.
void FullMOM::FillPairs(Element first, int threads) {
    const std::vector<TermList> sourceTerms = SourceTerms(first.source);
    const int rows = CellUnknowns();
    const std::size_t sources = sourceTerms.size();
    std::vector<std::size_t> offsets(sources + 1, 0);
    for (std::size_t s = 0; s < sources; ++s) {
        offsets[s + 1] = offsets[s] + static_cast<std::size_t>(rows) * sourceTerms[s].size();
    }
    std::vector<Complex> tested(offsets[sources]);
    // The rows of each source segment still to evaluate, and the first
    // source segment not yet added into the matrix.
    std::vector<int> remaining(sources, rows);
    remaining[0] = rows - first.row + 1;
    std::size_t added = 0;
    const Propagator* modelKernel = Structure().GetPropagator();
    const std::int64_t skipped = first.row - 1;
    const std::int64_t pairs = static_cast<std::int64_t>(sources) * rows - skipped;
    ParallelFailure failure;
#pragma omp parallel num_threads(threads)
    {
        // A thread that cannot be set up fails the first pair.
        std::unique_ptr<EvaluationThread> thread;
        failure.Guard(0, [&] { thread = std::make_unique<EvaluationThread>(modelKernel); });
        std::unique_ptr<NECSeg> radiator;
        int radiatorSource = 0;
#pragma omp for schedule(dynamic)
        for (std::int64_t pair = 0; pair < pairs; ++pair) {
            if (thread == nullptr || pair > failure.FirstItem()) continue;
            const std::size_t s = static_cast<std::size_t>((pair + skipped) / rows);
            const int row = static_cast<int>((pair + skipped) % rows) + 1;
            const int source = first.source + static_cast<int>(s);
            const TermList& terms = sourceTerms[s];
            failure.Guard(pair, [&] {
                const NECSeg& segment = *Structure().GetSegment(source);
                if (radiatorSource != source) {
                    radiator = std::make_unique<NECSeg>(segment, thread->Kernel());
                    radiatorSource = source;
                }
                TestInteraction(
                    row, segment, *radiator, terms,
                    &tested[offsets[s] + static_cast<std::size_t>(row - 1) * terms.size()]);
            });
#pragma omp critical(orvo_fill_pairs)
            if (--remaining[s] == 0 && !failure.Failed()) {
                for (; added < sources && remaining[added] == 0; ++added) {
                    AddTested(first.source + static_cast<int>(added), added == 0 ? first.row : 1,
                              sourceTerms[added], &tested[offsets[added]]);
                }
            }
        }
    }
    RethrowFillFailure(failure);
}

void FullMOM::AddTested(int source, int firstRow, const TermList& terms, const Complex* tested) {
    // A source segment begun on the calling thread has its mark already.
    if (firstRow == 1) PrintProgressMark('.');
    tested += static_cast<std::size_t>(firstRow - 1) * terms.size();
    for (int row = firstRow; row <= CellUnknowns(); ++row) {
        for (const BasisTermCSC& term : terms) {
            LinearSystem().Element(row, term.SegmentNumber()) += *tested++;
        }
    }
    if (source <= CellUnknowns()) AddSegmentImpedances(source, terms);
}

void FullMOM::RethrowFillFailure(const ParallelFailure& failure) {
    if (!failure.Failed()) return;
    // A mark may have followed the error line.
    BreakProgressLine();
    failure.Rethrow();
}

FullMOM::TermList FullMOM::TermsOf(const BoundaryCondition& terms) {
    TermList list;
    list.reserve(static_cast<std::size_t>(terms.GetTermCount()));
    for (int t = 1; t <= terms.GetTermCount(); ++t) list.push_back(terms.GetTerm(t));
    return list;
}

void FullMOM::FillSourceRows(int source, NECSeg& radiator, const TermList& terms,
                             const RowBlocks& rows, const ReducedKernelRow* reduced,
                             RowScratch& scratch) {
    const NECSeg& segment = *Structure().GetSegment(source);
    if (reduced != nullptr) {
        scratch.columns.clear();
        for (const BasisTermCSC& term : terms) {
            scratch.columns.push_back(LinearSystem().ColumnElements(term.SegmentNumber()));
        }
    }
    // Symmetry: only the rows of the first cell are filled.
    rows.ForEachBlock([&](int first, int last) {
        AddInteractions(first, last, segment, radiator, terms, reduced, scratch);
    });
    if (rows.Owns(source)) AddSegmentImpedances(source, terms);
}

void FullMOM::AddInteractions(int first, int last, const NECSeg& source, NECSeg& radiator,
                              const TermList& terms, const ReducedKernelRow* reduced,
                              RowScratch& scratch) {
    ReducedKernelRow::Fields& fields = scratch.fields;
    if (reduced == nullptr) {
        for (int observation = first; observation <= last; ++observation) {
            AddInteraction(observation, source, radiator, terms, scratch);
        }
        return;
    }
    reduced->Evaluate(source.GetCentre(), source.GetDirection(), source.GetLength(),
                      radiator.GetPropagator()->GetApproximationDistance(), first, last, fields);
    AddReducedFields(first, last, terms, scratch);
    for (int observation = first; observation <= last; ++observation) {
        if (fields.far[observation - first] == 0) {
            AddInteraction(observation, source, radiator, terms, scratch);
        }
    }
}

void FullMOM::AddReducedFields(int first, int last, const TermList& terms,
                               const RowScratch& scratch) {
    const ReducedKernelRow::Fields& fields = scratch.fields;
    const int count = last - first + 1;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        // The test of the term, A EtanConst + C EtanCos: the point dipole's
        // sine part is 0. The rows the reduced kernel leaves to the path
        // finder have fields of 0 and add exactly nothing here.
        const double a = terms[t].a;
        const double c = terms[t].c;
        Complex* column = scratch.columns[t];
        if (column == nullptr) {
            for (int k = 0; k < count; ++k) {
                LinearSystem().Element(first + k, terms[t].SegmentNumber()) +=
                    Complex(fields.constantRe[k] * a + fields.cosineRe[k] * c,
                            fields.constantIm[k] * a + fields.cosineIm[k] * c);
            }
            continue;
        }
        Complex* rows = column + (first - 1);
        for (int k = 0; k < count; ++k) {
            rows[k].re += fields.constantRe[k] * a + fields.cosineRe[k] * c;
            rows[k].im += fields.constantIm[k] * a + fields.cosineIm[k] * c;
        }
    }
}

void FullMOM::AddInteraction(int observation, const NECSeg& source, NECSeg& radiator,
                             const TermList& terms, RowScratch& scratch) {
    scratch.tested.resize(terms.size());
    TestInteraction(observation, source, radiator, terms, scratch.tested.data());
    for (std::size_t t = 0; t < terms.size(); ++t) {
        LinearSystem().Element(observation, terms[t].SegmentNumber()) += scratch.tested[t];
    }
}

void FullMOM::TestInteraction(int observation, const NECSeg& source, NECSeg& radiator,
                              const TermList& terms, Complex* tested) const {
    radiator.RestorePlacement(source);
    const LentField<ElecField> field(InteractionField(observation, radiator));
    for (const BasisTermCSC& term : terms) *tested++ = field->TestBasisTerm(term);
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
