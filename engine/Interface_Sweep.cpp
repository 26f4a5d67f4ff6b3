// Interface: the frequencies of a sweep side by side. A sweep's frequencies
// are independent, and a small matrix gives the threads of one frequency
// little to share: so each thread takes frequency after frequency on a copy
// of the model of its own (ModelCopier: its own structure, matrix, solution
// and requests), evaluating it on that thread alone, and what each frequency
// prints is held back (HeldOutput) and written in the order of the
// frequencies, as soon as every frequency before it is written. The model
// itself takes the last frequency, so that it ends the sweep as a sweep on
// one thread leaves it; the points of the input impedance tables are handed
// to the model's sources in the order of the frequencies. The print-out is
// the one of the sweep on one thread.
//
// A sweep runs frequency after frequency on the model alone where the
// frequencies are not independent or copies cannot be had: the iterative
// technique (which may start from the last solution), a matrix out of core
// or of 400 unknowns and more (whose fill and factorisation share the
// threads well), a structure with coupling requests (whose runs change the
// sources), a bsc file, a measured source (whose file is read once), the DB
// card's debug lines, one thread, or memory for fewer than three models.
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "Console.h"
#include "CouplingCalculator.h"
#include "Excitation.h"
#include "HeldOutput.h"
#include "IlluminatingSource.h"
#include "InputImpedanceTable.h"
#include "Interface.h"
#include "MOMBase.h"
#include "ModelCopier.h"
#include "NECSegST.h"
#include "ParallelEvaluation.h"
#include "PathFinder.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "ThreadLimit.h"

namespace orvo {

namespace {

// From this many unknowns on, one frequency's fill and factorisation share
// the threads well: the factorisation runs on several threads from there.
constexpr int kLargestSideBySideOrder = 400;

// The input impedance points that one frequency's solutions added to each
// table of a model's segment sources (empty for a source without one).
using TablePoints = std::vector<std::vector<InputImpedanceTable::Point>>;

// The point count of each table (0 for a source without one).
std::vector<int> PointCounts(const Excitation& excitation) {
    std::vector<int> counts;
    for (const InputImpedanceTable* table : excitation.ImpedanceTables()) {
        counts.push_back(table != nullptr ? table->PointCount() : 0);
    }
    return counts;
}

// Takes the points each table holds beyond counts out of it.
TablePoints TakePoints(const Excitation& excitation, const std::vector<int>& counts) {
    TablePoints points;
    std::size_t k = 0;
    for (InputImpedanceTable* table : excitation.ImpedanceTables()) {
        points.push_back(table != nullptr ? table->TakePointsAfter(counts[k])
                                          : TablePoints::value_type());
        ++k;
    }
    return points;
}

void AddPoints(const Excitation& excitation, const TablePoints& points) {
    std::size_t k = 0;
    for (InputImpedanceTable* table : excitation.ImpedanceTables()) {
        if (table != nullptr && k < points.size()) {
            for (const InputImpedanceTable::Point& p : points[k]) {
                table->AddPoint(p.frequency, p.impedance);
            }
        }
        ++k;
    }
}

}  // namespace

// One frequency of a sweep side by side: what it printed, its table points,
// and whether it has ended (with or without an error).
struct Interface::SweptFrequency {
    std::unique_ptr<HeldOutput> output;
    TablePoints points;
    bool ended = false;
};

void Interface::SetModelCopier(std::unique_ptr<ModelCopier> copier) { copier_ = std::move(copier); }

void Interface::StopAtRun(std::int64_t cardsNamed) { copyStopsAt_ = cardsNamed; }

void Interface::AdoptRunState(const Interface& model) {
    copyStopsAt_ = 0;
    rightHandSides_ = model.rightHandSides_;
    patternRequested_ = model.patternRequested_;
    nearFieldRequested_ = model.nearFieldRequested_;
    environmentFrequencySet_ = model.environmentFrequencySet_;
    // The technique (and the coupling that borrows it) come again, with the
    // model's settings.
    couplingPending_ = 0;
    coupling_.reset();
    technique_.reset();
    settings_ = std::make_unique<SimulationControl>(*model.settings_);
    SetUpSolution();
}

bool Interface::StopsHere() const {
    if (copyStopsAt_ == 0) return false;
    if (cardsNamed_ == copyStopsAt_) throw CopyReady();
    return true;
}

int Interface::SideBySideCopies(int frequencies) const {
    if (!copier_ || coupling_ || bscWritten_ != 0 || measuredSourceRead_ != 0 ||
        !pathFinder_->EvaluatesConcurrently()) {
        return 0;
    }
    const std::int64_t unknowns = structure_->SegmentCount();
    if (unknowns >= kLargestSideBySideOrder ||
        settings_->SolvesFrequenciesApart(unknowns) == 0) {
        return 0;
    }
    // Every model holds its matrix and the single-precision copy; the model
    // itself is one of them.
    const std::int64_t modelBytes = 24 * std::max<std::int64_t>(unknowns * unknowns, 1);
    const std::int64_t copies = settings_->MachineMemBytes() / modelBytes - 1;
    const std::int64_t most =
        std::min<std::int64_t>({copies, omp_get_max_threads(), frequencies});
    // One copy alone would take the frequencies one after the other too.
    return most >= 2 ? static_cast<int>(most) : 0;
}

std::vector<double> Interface::SweepFrequencies(int count) {
    std::vector<double> frequencies;
    const double first = frequency_;
    for (int i = 1; i <= count; ++i) {
        frequencies.push_back(frequency_);
        if (i < count) StepFrequency();
    }
    frequency_ = first;
    return frequencies;
}

std::vector<int> Interface::DirectionIndices() const {
    std::vector<int> indices;
    for (int i = 1; i <= excitation_->GetFieldSourceCount(); ++i) {
        indices.push_back(excitation_->GetFieldSource(i)->NextDirectionIndex());
    }
    return indices;
}

// Each frequency solves rightHandSides_ times, and every solve takes each
// field source's next direction: frequency k (0-based) of the sweep starts
// at the directions the sweep started at, k x rightHandSides_ further on.
void Interface::TakeDirectionsOf(int frequency, const std::vector<int>& start) {
    for (int i = 1; i <= excitation_->GetFieldSourceCount(); ++i) {
        IlluminatingSource& source = *excitation_->GetFieldSource(i);
        const std::int64_t count = source.DirectionCount();
        if (count <= 1) continue;
        const std::int64_t steps = static_cast<std::int64_t>(frequency) * rightHandSides_;
        source.SetNextDirection(
            static_cast<int>((start[static_cast<std::size_t>(i - 1)] + steps % count) % count));
    }
}

std::vector<std::unique_ptr<Interface>> Interface::MakeCopies(int count) {
    std::vector<std::unique_ptr<Interface>> copies;
    // Reading the deck again names its cards and sets the DB card's flag
    // as reading it did; both come back to the model's card and flag.
    const int verbose = Verbose();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Interface> copy = copier_->Make(*this);
        if (!copy) break;
        copies.push_back(std::move(copy));
    }
    SetErrorCard(card_);
    SetVerbose(verbose);
    return copies;
}

void Interface::RunSweptFrequency(int index, double frequency, const std::vector<int>& directions,
                                  int keepDirections, SweptFrequency& task) {
    frequency_ = frequency;
    stage_ = 1;
    TakeDirectionsOf(index, directions);
    const std::vector<int> counts = PointCounts(*excitation_);
    RunFrequency(keepDirections);
    task.points = TakePoints(*excitation_, counts);
}

bool Interface::RunSweepSideBySide(int count, int keepDirections) {
    // A sweep that starts on a matrix filled and factored already (a request
    // after a change of the sources) takes its first frequency on the model,
    // as one thread would, before the others.
    const int first = stage_ > 1 ? 1 : 0;
    const int most = SideBySideCopies(count - first);
    if (most == 0) return false;
    std::vector<std::unique_ptr<Interface>> copies = MakeCopies(most);
    if (copies.size() < 2) return false;
    sweepModels_ = static_cast<int>(copies.size()) + 1;
    const std::vector<double> frequencies = SweepFrequencies(count);
    const std::vector<int> directions = DirectionIndices();
    if (first == 1) RunFrequency(keepDirections);
    std::vector<SweptFrequency> swept(static_cast<std::size_t>(count));
    std::FILE* const printOut = OutputFile();
    std::FILE* const console = Console();
    std::FILE* const errors = ErrorStream();
    std::atomic<int> next{first};
    int written = first;
    ParallelFailure failure;
#pragma omp parallel num_threads(static_cast<int>(copies.size()))
    {
        // Each frequency on its thread alone.
        const ThreadLimit oneThread(1);
        Interface& copy = *copies[static_cast<std::size_t>(omp_get_thread_num())];
        for (int k = next++; k < count && k <= failure.FirstItem(); k = next++) {
            SweptFrequency& task = swept[static_cast<std::size_t>(k)];
            // The model takes the last frequency.
            Interface& model = k == count - 1 ? *this : copy;
            failure.Guard(k, [&] {
                task.output = std::make_unique<HeldOutput>();
                const HeldOutput::Hold hold(*task.output);
                model.RunSweptFrequency(k, frequencies[static_cast<std::size_t>(k)], directions,
                                        keepDirections, task);
            });
#pragma omp critical(orvo_sweep_output)
            {
                task.ended = true;
                // In order, up to the first frequency that failed.
                for (; written < count && swept[static_cast<std::size_t>(written)].ended &&
                       written <= failure.FirstItem();
                     ++written) {
                    SweptFrequency& done = swept[static_cast<std::size_t>(written)];
                    if (done.output) done.output->Release(printOut, console, errors);
                }
            }
        }
    }
    for (int k = first; k < count && k <= failure.FirstItem(); ++k) {
        AddPoints(*excitation_, swept[static_cast<std::size_t>(k)].points);
    }
    failure.Rethrow();
    CheckOutputFile();
    return true;
}

}  // namespace orvo
