// The sparse side of the iterative technique: which segment pairs interact
// (by distance, with the density search, or by element magnitude) and the
// sparse preconditioners made of their matrix elements.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "ArrayInt.h"
#include "BaseLinearSystem.h"
#include "Console.h"
#include "IterativeMOM.h"
#include "MagnitudeHeapSort.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// The secant search gives up after this many passes.
constexpr int kMaximumPasses = 5;

bool WithinWindow(double density, double minimumDensity, double maximumDensity) {
    return density >= minimumDensity && density <= maximumDensity;
}

}  // namespace

double IterativeMOM::SegmentDistance(int i, int j) const {
    return Structure().GetSegment(i)->Location().Distance(Structure().GetSegment(j)->Location());
}

// A segment always interacts with itself, as the density counts it: the
// search can end at a negative distance, which would otherwise leave the
// preconditioner without its diagonal.
bool IterativeMOM::WithinDistance(int observation, int source, double distance) const {
    return observation == source || SegmentDistance(observation, source) <= distance;
}

void IterativeMOM::MarkInteraction(int observation, int source) {
    if (fillMethod_ == 1 && WithinDistance(observation, source, interactionDistance_)) {
        interactionTable_.Set(observation, source);
    }
}

// The nested preconditioner stands in for the sparse one in the sparse
// solver's iteration, so it keeps to the sparse one's pairs. A pair of its
// own, one the sparse matrix does not hold, would be an element of the
// splitting N - S as large as the sparse matrix's own near elements: a SIM
// iteration x + N^-1 (b - S x) then diverges. That is the case whenever the
// nested distance reaches beyond the sparse one, which the density search
// sets anew at every frequency.
void IterativeMOM::MarkNestedInteractions() {
    const int n = Unknowns();
    for (int observation = 1; observation <= n; ++observation) {
        for (int source = 1; source <= n; ++source) {
            if (interactionTable_.Get(observation, source) &&
                WithinDistance(observation, source, nestedDistance_)) {
                nestedTable_->Set(observation, source);
            }
        }
    }
}

double IterativeMOM::InteractionDensity(double distance) const {
    const int n = Unknowns();
    if (n <= 0) return 0.0;
    std::int64_t count = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (SegmentDistance(j, i) <= distance) ++count;
        }
    }
    const double pairs = static_cast<double>(n) * n;
    return 100.0 * (2.0 * static_cast<double>(count) + n) / pairs;
}

double IterativeMOM::FindInteractionDist(double minimumDensity, double maximumDensity) {
    const int n = Unknowns();
    // The reference segments N/4, N/2 and 3N/4 must be distinct segments.
    if (n < 4) {
        ReportError("IterativeMOM",
                    "The interaction distance search needs at least 4 segments; the structure "
                    "has %i",
                    n);
        return 0.0;
    }
    const int quarter = n / 4;
    double sum = 0.0;
    for (int pass = 1; pass <= 3; ++pass) {
        for (int j = pass; j <= n; ++j) sum += SegmentDistance(pass * quarter, j);
    }
    const double average = sum / static_cast<double>(3 * n);
    const double x1 = average / 2.0;
    const double d1 = InteractionDensity(x1);
    const double x2 = average;
    const double d2 = InteractionDensity(x2);
    if (WithinWindow(d1, minimumDensity, maximumDensity)) return x1;
    if (WithinWindow(d2, minimumDensity, maximumDensity)) return x2;
    std::FILE* out = OutputFile();
    std::fprintf(out, "At start : (dist1, density1) = %f, %f \n", x1, d1);
    std::fprintf(out, "At start : (dist2, density2) = %f, %f \n", x2, d2);
    return SearchDistance(x1, d1, x2, d2, minimumDensity, maximumDensity);
}

double IterativeMOM::SearchDistance(double x1, double d1, double x2, double d2,
                                    double minimumDensity, double maximumDensity) {
    std::FILE* out = OutputFile();
    const double target = (minimumDensity + maximumDensity) / 2.0;
    // Equal densities give no gradient and end the search: no pair lies
    // between the two distances, so the shorter one marks the same pairs.
    double x = x1;
    int pass = 0;
    bool found = false;
    while (!found && pass < kMaximumPasses && d2 != d1) {
        ++pass;
        const double gradient = (x2 - x1) / (d2 - d1);
        x = x1 + gradient * (target - d1);
        std::fprintf(out, "counter = %i : gradient = %f : distX = %f \n", pass, gradient, x);
        double density = 0.0;
        if (x - x1 < x2 - x) {
            x2 = x;
            density = d2 = InteractionDensity(x);
        } else {
            x1 = x;
            density = d1 = InteractionDensity(x);
        }
        found = WithinWindow(density, minimumDensity, maximumDensity);
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(d1, d2);
        }
        std::fprintf(out, "Pass %i : (dist1, density1) = %f, %f \n", pass, x1, d1);
        std::fprintf(out, "Pass %i : (dist2, density2) = %f, %f \n", pass, x2, d2);
        std::fflush(out);
    }
    const double density = InteractionDensity(x);
    std::fprintf(out, "Took %i tries to find interaction distance \n", pass);
    std::fprintf(out, "distance = %f (density = %f) \n", x, density);
    if (density < 0.01) {
        ReportError("MOMI", "Programming error in FindInteractionDist, density < 0.01 \n");
    }
    return x;
}

void IterativeMOM::FillSparse() {
    if (fillMethod_ == 3) {
        if (HasSymmetry()) {
            std::fprintf(OutputFile(),
                         "Filling sparse using matrix element magnitude not implemented for "
                         "symmetry \n");
            ReportError("IterativeMOM",
                        "Filling sparse using matrix element magnitude not implemented for "
                        "symmetry");
            return;
        }
        MarkByMagnitude();
    }
    ConsolePrint("In process of newing sparse matrix and filling \n");
    const std::int64_t marked = interactionTable_.Count();
    if (HasSymmetry()) {
        newSparse_ =
            CopyMarked(MakeBlockSystem("SPARSE", "SparseCBMatrix", marked, Unknowns(), marked),
                       interactionTable_);
    } else {
        newSparse_ =
            CopyMarked(MakePlainSystem("SPARSE", "sparseMatrix", marked), interactionTable_);
        if (nestedTable_) {
            MarkNestedInteractions();
            newNested_ = CopyMarked(
                MakePlainSystem("SPARSEPRECON", "sparsePreconMatrix", nestedTable_->Count()),
                *nestedTable_);
        }
    }
    if (newSparse_) sparsePreconditioner_ = newSparse_.get();
    if (newNested_) nestedPreconditioner_ = newNested_.get();
}

std::unique_ptr<BaseLinearSystem> IterativeMOM::CopyMarked(std::unique_ptr<BaseLinearSystem> system,
                                                           const LookupTable& table) {
    if (system) system->CopySelected(table, LinearSystem(), 0);
    return system;
}

double IterativeMOM::MagnitudeThreshold() {
    const int n = Unknowns();
    const int samples = std::max(static_cast<int>(0.05 * static_cast<double>(n)), 1);
    const int keep =
        std::clamp(static_cast<int>(magnitudeFraction_ * static_cast<double>(n)), 1, n);
    const int step = n / samples;
    const std::size_t size = static_cast<std::size_t>(n);
    ArrayComplex row(size);
    ArrayInt companion(size);
    double sum = 0.0;
    for (int r = 0; r < samples; ++r) {
        const int m = 1 + r * step;
        for (int j = 1; j <= n; ++j)
            row[static_cast<std::size_t>(j)] = LinearSystem().Element(m, j);
        MagnitudeHeapSort(row, companion, size);
        // The keep-th largest magnitude of the row.
        const double smallestKept = Abs(row[static_cast<std::size_t>(n - keep + 1)]);
        sum += smallestKept;
        ConsolePrint("Min mat element %i = %f \n", r, smallestKept);
    }
    const double threshold = sum / static_cast<double>(samples);
    ConsolePrint("Average Min mat element = %f \n", threshold);
    return threshold;
}

void IterativeMOM::MarkByMagnitude() {
    const double threshold = MagnitudeThreshold();
    const int n = Unknowns();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (Abs(LinearSystem().Element(i, j)) > threshold) interactionTable_.Set(i, j);
        }
    }
}

}  // namespace orvo
