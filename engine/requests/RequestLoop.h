#pragma once
// The loop of a field request over its items (the directions of a pattern,
// the points of a near-field grid) on the threads of the matrix fill. The
// request adds its items in its own order; the loop evaluates them in
// blocks, several at once, each thread through its own pool, kernel copy
// (EvaluationThread) and radiator copies of the wire segments and of the
// field source that lights the structure, if any (StructureRadiators), and
// hands every result back in the order of the items. An item's result
// depends on nothing but the item, so the print-out is the same on any
// number of threads.
//
// The first items are evaluated on the calling thread, each handed back
// before the next is added, until they have taken a few wake-ups of a
// thread: a request that costs less (a pattern cut of a small structure)
// never wakes the pool's sleeping threads, and a costlier one wakes for each
// block the threads that its items' cost pays for (PhaseThreads). An item's
// cost is the median of those first items' times, so an item that the
// system stalled (a busy machine, a page fault) does not wake the threads.
//
// On one thread (the DB card's debug flag, whose lines belong before the
// row of their item; a field source that has no copy; or a single OpenMP
// thread) every item is evaluated and handed back before the next one is
// added, as a plain loop would.
//
// Item and Result are copyable values; evaluate (item, radiators) gives an
// item's result; consume (item, result) takes it, and returns false to end
// the request (the items after it are neither evaluated nor consumed).
//
// A failure on a thread (a fatal error, a memory allocation that fails),
// while it sets up its copies or evaluates an item, stops the block and is
// raised on the calling thread once the threads have joined: a thread that
// could not set up fails the block's first item.

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "NECSegST.h"
#include "ParallelEvaluation.h"
#include "PathFinder.h"
#include "StructureRadiators.h"
#include "ThreadBudget.h"

namespace orvo {

template <typename Item, typename Result>
class RequestLoop {
public:
    using Evaluate = std::function<Result(const Item&, StructureRadiators&)>;
    using Consume = std::function<bool(const Item&, const Result&)>;

    // fieldSource (borrowed; null for none) is the source that lights the
    // structure: every thread radiates it through a copy of its own
    // (StructureRadiators::PlacedFieldSource), which the ray searches may
    // mirror in place. The path finder is borrowed.
    RequestLoop(PathFinder& pathFinder, EMSource* fieldSource, Evaluate evaluate, Consume consume)
        : structure_(*pathFinder.Structure()),
          fieldSource_(fieldSource),
          evaluate_(std::move(evaluate)),
          consume_(std::move(consume)),
          own_(structure_, fieldSource) {
        const bool copied = own_.radiators.OwnsFieldSource();
        threads_ = copied && pathFinder.EvaluatesConcurrently() ? omp_get_max_threads() : 1;
        if (threads_ > 1) items_.reserve(BlockSize());
    }

    RequestLoop(const RequestLoop&) = delete;
    RequestLoop& operator=(const RequestLoop&) = delete;

    // Adds the next item; false once the request has ended, when the caller
    // stops adding.
    bool Add(const Item& item) {
        if (ended_) return false;
        if (threads_ > 1 && Probed()) {
            items_.push_back(item);
            if (items_.size() == BlockSize()) EvaluateBlock();
            return !ended_;
        }
        const auto start = std::chrono::steady_clock::now();
        const Result result = evaluate_(item, own_.radiators);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        probedSeconds_ += seconds;
        if (threads_ > 1) probedTimes_.push_back(seconds);
        ended_ = !consume_(item, result);
        return !ended_;
    }
    // Evaluates and hands back the items still held; call once the last
    // item is added. False when the request has ended early.
    bool Finish() {
        if (!items_.empty() && !ended_) EvaluateBlock();
        return !ended_;
    }

private:
    // Items evaluated at once per thread: enough to keep every thread busy
    // while some items cost far more than others.
    static constexpr std::size_t kItemsPerThread = 32;
    // The time the first items take on the calling thread before their cost
    // decides the threads of the rest: a few wake-ups of a thread.
    static constexpr double kProbeSeconds = 2e-4;
    // The fewest items the first items' median is taken over.
    static constexpr std::size_t kProbeItems = 5;

    // What one thread evaluates through: its pool and kernel copy
    // (EvaluationThread) and its radiators, which radiate through that
    // kernel. Made and destroyed on that thread.
    struct ThreadRadiators {
        ThreadRadiators(const NECSegST& structure, EMSource* fieldSource)
            : thread(structure.GetPropagator()),
              radiators(structure, thread.Kernel(), fieldSource) {}
        const EvaluationThread thread;
        StructureRadiators radiators;
    };

    std::size_t BlockSize() const { return kItemsPerThread * static_cast<std::size_t>(threads_); }

    bool Probed() const {
        return probedSeconds_ >= kProbeSeconds && probedTimes_.size() >= kProbeItems;
    }

    // One item's cost: the median of the first items' times.
    double ItemSeconds() {
        const auto middle = probedTimes_.begin() + static_cast<std::ptrdiff_t>(probedTimes_.size() / 2);
        std::nth_element(probedTimes_.begin(), middle, probedTimes_.end());
        return *middle;
    }

    // Evaluates the held items on the threads their cost pays for, then
    // hands the results back in order up to the first item that failed,
    // whose error is raised.
    void EvaluateBlock() {
        const std::int64_t count = static_cast<std::int64_t>(items_.size());
        results_.assign(items_.size(), Result());
        const double seconds = ItemSeconds() * static_cast<double>(count);
        const int threads = PhaseThreads(seconds, threads_);
        ParallelFailure failure;
        if (threads == 1) {
            for (std::int64_t i = 0; i < count && !failure.Failed(); ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                failure.Guard(i, [&] { results_[k] = evaluate_(items_[k], own_.radiators); });
            }
        } else {
#pragma omp parallel num_threads(threads)
            {
                std::unique_ptr<ThreadRadiators> own;
                failure.Guard(
                    0, [&] { own = std::make_unique<ThreadRadiators>(structure_, fieldSource_); });
#pragma omp for schedule(dynamic)
                for (std::int64_t i = 0; i < count; ++i) {
                    if (own == nullptr || i > failure.FirstItem()) continue;
                    const std::size_t k = static_cast<std::size_t>(i);
                    failure.Guard(i, [&] { results_[k] = evaluate_(items_[k], own->radiators); });
                }
            }
        }
        const std::size_t consumed = static_cast<std::size_t>(std::min(count, failure.FirstItem()));
        for (std::size_t k = 0; k < consumed && !ended_; ++k) {
            ended_ = !consume_(items_[k], results_[k]);
        }
        items_.clear();
        failure.Rethrow();
    }

    const NECSegST& structure_;
    EMSource* fieldSource_;
    int threads_ = 1;
    Evaluate evaluate_;
    Consume consume_;
    bool ended_ = false;
    // The calling thread's own, for the items it evaluates itself.
    ThreadRadiators own_;
    // The time the items evaluated on the calling thread before the blocks
    // took, in all and each.
    double probedSeconds_ = 0.0;
    std::vector<double> probedTimes_;
    // The block of items being gathered and their results.
    std::vector<Item> items_;
    std::vector<Result> results_;
};

}  // namespace orvo
