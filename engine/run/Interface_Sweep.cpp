// Interface: the frequencies of a sweep, and the incidence directions of a
// plane wave, side by side. A sweep's frequencies are independent, and so
// are the directions of a plane wave (each a right-hand side of its own, or
// an evaluation of the fields of the objects it lights), while a small
// matrix gives the threads of one frequency little to share: so each thread
// takes piece after piece of the sweep (a frequency, or a run of the
// directions of one when the frequencies are fewer than the threads) on a
// copy of the model of its own (ModelCopier: its own structure, matrix,
// solution and requests), evaluating it on that thread alone. What each
// piece prints is held back (HeldOutput) and written in the order of the
// pieces, as soon as every piece before it is written; a piece that starts
// within a frequency fills and factors the matrix of that frequency again,
// printing nothing of it. The model itself takes the last piece, so that it
// ends the sweep as a sweep on one thread leaves it; the points of the
// input impedance tables are handed to the model's sources in order. The
// print-out is the one of the sweep on one thread.
//
// A sweep runs piece after piece on the model alone where the pieces are
// not independent or copies cannot be had: the iterative
// technique (which may start from the last solution), a matrix out of core
// or of 400 unknowns and more (whose fill and factorisation share the
// threads well), a structure with coupling requests (whose runs change the
// sources), a bsc file, a measured source (whose file is read once), the DB
// card's debug lines, one thread, or memory for fewer than three models
// (SweepPlan: a copy is made only where its matrices, its thread's BLAS
// buffer, stack and heap and its held print-out fit, and where making one
// runs out of memory all the same, the sweep takes the copies made; of those,
// no more run than BLAS's buffers fit beside them, BlasBuffers.h).
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AddressSpace.h"
#include "BlasBuffers.h"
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
#include "SweepPlan.h"
#include "ThreadBudget.h"
#include "ThreadLimit.h"

namespace orvo {

namespace {

// From this many unknowns on, one frequency's fill and factorisation share
// the threads well: the factorisation runs on several threads from there.
constexpr int kLargestSideBySideOrder = 400;

// The print-out a copy holds back in memory at most: its piece's and, where
// the piece starts within a frequency, the dropped print of the frequency's
// start (HeldOutput spills the rest to a temporary file).
constexpr std::int64_t kHeldOutputBytes = 2 * static_cast<std::int64_t>(HeldOutput::kMemoryBound);

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

// One planned piece of a sweep side by side as it runs: the plan's piece,
// what it printed, its table points, and whether it has ended (with or
// without an error).
struct Interface::SweepPiece {
    explicit SweepPiece(const SweepPlan::Piece& planned) : planned(planned) {}

    SweepPlan::Piece planned;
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
    if (model.settings_) settings_ = std::make_unique<SimulationControl>(*model.settings_);
    // The model printed the set-up (the segmentation and the plates): the
    // copy joins the plates to the wires without printing it again, the
    // objects resting on the ground as the model's rest.
    ConnectOnce(model.contactFrequency_);
    if (structure_->SegmentCount() > 0) SetUpSolution();
}

bool Interface::StopsHere() const {
    if (copyStopsAt_ == 0) return false;
    if (cardsNamed_ == copyStopsAt_) throw CopyReady();
    return true;
}

int Interface::SideBySideThreads() const {
    if (!copier_ || coupling_ || bscWritten_ != 0 || measuredSourceRead_ != 0 ||
        !pathFinder_->EvaluatesConcurrently()) {
        return 0;
    }
    const std::int64_t unknowns = structure_->SegmentCount();
    if (unknowns > 0 &&
        (unknowns >= kLargestSideBySideOrder || settings_->SolvesFrequenciesApart(unknowns) == 0)) {
        return 0;
    }
    const int threads = omp_get_max_threads();
    return threads >= 2 ? threads : 0;
}

SweepPlan Interface::PlanSweep(int first, int count, int threads) const {
    SweepPlan::Sweep sweep;
    sweep.firstFrequency = first;
    sweep.frequencies = count;
    sweep.directions = rightHandSides_;
    sweep.threads = threads;
    SweepPlan::Memory memory;
    memory.unknowns = structure_->SegmentCount();
    if (settings_) memory.machineMem = settings_->MachineMemBytes();
    memory.addressRoom = AddressSpaceRoom();
    // Only a copy with wires factors a matrix.
    memory.blasBuffer = memory.unknowns > 0 ? kBlasBufferBytes : 0;
    memory.thread = ThreadBytes();
    memory.heldOutput = kHeldOutputBytes;
    return SweepPlan(sweep, memory, SweepPieceSeconds());
}

std::vector<double> Interface::SweepFrequencies(int count) const {
    std::vector<double> frequencies;
    double frequency = frequency_;
    for (int i = 1; i <= count; ++i) {
        frequencies.push_back(frequency);
        if (i < count) frequency = NextFrequency(frequency);
    }
    return frequencies;
}

std::vector<Interface::SweepPiece> Interface::SweepPieces(const SweepPlan& plan) {
    std::vector<SweepPiece> pieces;
    for (const SweepPlan::Piece& planned : plan.Pieces()) pieces.emplace_back(planned);
    return pieces;
}

std::vector<int> Interface::DirectionIndices() const {
    std::vector<int> indices;
    for (int i = 1; i <= excitation_->GetFieldSourceCount(); ++i) {
        indices.push_back(excitation_->GetFieldSource(i)->NextDirectionIndex());
    }
    return indices;
}

// Every right-hand side takes each field source's next direction (the run
// without wires: the first field source's): a piece starts at the
// directions the sweep started at, steps further on.
void Interface::TakeDirectionsOf(std::int64_t steps, const std::vector<int>& start, int sources) {
    for (int i = 1; i <= sources; ++i) {
        IlluminatingSource& source = *excitation_->GetFieldSource(i);
        const std::int64_t count = source.DirectionCount();
        if (count <= 1) continue;
        source.SetNextDirection(
            static_cast<int>((start[static_cast<std::size_t>(i - 1)] + steps % count) % count));
    }
}

// Copies cost about the same each (the deck read again and the solution set
// up) and are made one after the other: c of them share work seconds in about
// c x copy + seconds / c, least at c = sqrt(seconds / copy).
std::vector<std::unique_ptr<Interface>> Interface::MakeCopies(int most, double seconds) {
    std::vector<std::unique_ptr<Interface>> copies;
    // Reading the deck again names its cards and sets the DB card's flag
    // as reading it did; both come back to the model's card and flag.
    const int verbose = Verbose();
    const auto start = std::chrono::steady_clock::now();
    int wanted = most;
    for (int i = 0; i < wanted; ++i) {
        std::unique_ptr<Interface> copy = copier_->Make(*this);
        if (!copy) break;
        copies.push_back(std::move(copy));
        if (i == 0) {
            const double copySeconds = std::max(Seconds(start), 1e-6);
            wanted =
                std::min(most, std::max(2, static_cast<int>(std::sqrt(seconds / copySeconds))));
        }
    }
    SetErrorCard(card_);
    SetVerbose(verbose);
    return copies;
}

void Interface::RunSweepPiece(const SweepRun& run, SweepPiece& running) {
    const SweepPlan::Piece& piece = running.planned;
    const bool withoutWires = structure_->SegmentCount() == 0;
    const std::vector<int> counts = PointCounts(*excitation_);
    frequency_ = run.frequencies[static_cast<std::size_t>(piece.frequency)];
    TakeDirectionsOf(static_cast<std::int64_t>(piece.frequency) * rightHandSides_ + piece.first - 1,
                     run.directions, withoutWires ? 1 : excitation_->GetFieldSourceCount());
    stage_ = run.stage;
    {
        // Within a frequency, its start was printed by the piece before.
        std::unique_ptr<HeldOutput> dropped;
        std::unique_ptr<HeldOutput::Hold> hold;
        if (piece.first > 1) {
            dropped = std::make_unique<HeldOutput>();
            hold = std::make_unique<HeldOutput::Hold>(*dropped);
        }
        if (withoutWires) {
            PrepareUTDFrequency();
        } else {
            PrepareFrequency();
        }
    }
    if (withoutWires) {
        RunUTDDirections(*excitation_->GetFieldSource(1), piece.first, piece.last);
    } else {
        SolveDirections(piece.first, piece.last, run.keepDirections);
    }
    running.points = TakePoints(*excitation_, counts);
}

// A piece's work is taken as its fill, of about half a microsecond an element
// in free space: a sweep too cheap for copies at that rate is cheap indeed,
// and where the elements cost more (objects, grounds), copies pay all the
// more. Without wires each piece evaluates fields of the objects a source
// lights: taken as the least work worth copies.
double Interface::SweepPieceSeconds() const {
    constexpr double kSecondsPerElement = 5e-7;
    const double unknowns = structure_->SegmentCount();
    return unknowns > 0 ? unknowns * unknowns * kSecondsPerElement : sideBySideSeconds_;
}

bool Interface::RunSweepSideBySide(int count, int keepDirections) {
    const int threads = SideBySideThreads();
    if (threads == 0) return false;
    const bool withoutWires = structure_->SegmentCount() == 0;
    // A sweep that starts on a matrix filled and factored already (a request
    // after a change of the sources) takes its first frequency on the model,
    // as one thread would, before the others.
    const int first = !withoutWires && stage_ > 1 ? 1 : 0;
    const SweepPlan plan = PlanSweep(first, count, threads);
    if (plan.Copies() == 0 || plan.Seconds() < sideBySideSeconds_) return false;
    std::vector<std::unique_ptr<Interface>> copies = MakeCopies(plan.Copies(), plan.Seconds());
    // Each copy's thread calls BLAS at the same time as the others: no more
    // of them than BLAS's buffers fit beside the copies made, and beside what
    // each may map before its first call (its thread's heap, its held
    // print-out, its matrices' single-precision copy).
    if (!withoutWires) {
        const auto count = static_cast<std::int64_t>(copies.size());
        const std::int64_t mappedFirst =
            count * (kThreadHeapBytes + kHeldOutputBytes +
                     SweepPlan::MatrixBytes(structure_->SegmentCount()));
        const int callers = BlasBuffers::CallersThatFit(static_cast<int>(count), mappedFirst);
        copies.resize(std::min(copies.size(), static_cast<std::size_t>(callers)));
    }
    if (copies.size() < 2) return false;
    std::vector<SweepPiece> pieces = SweepPieces(plan);
    sweepModels_ = static_cast<int>(copies.size()) + 1;
    SweepRun run;
    run.frequencies = SweepFrequencies(count);
    run.directions = DirectionIndices();
    run.keepDirections = keepDirections;
    if (first == 1) RunFrequency(keepDirections);
    run.stage = withoutWires ? stage_ : 1;
    RunPiecesOn(copies, run, pieces);
    return true;
}

void Interface::RunPiecesOn(std::vector<std::unique_ptr<Interface>>& copies, const SweepRun& run,
                            std::vector<SweepPiece>& pieces) {
    const int count = static_cast<int>(pieces.size());
    std::FILE* const printOut = OutputFile();
    std::FILE* const console = Console();
    std::FILE* const errors = ErrorStream();
    std::atomic<int> next{0};
    int written = 0;
    ParallelFailure failure;
#pragma omp parallel num_threads(TeamWithIdleThreads(static_cast <int>(copies.size())))
    {
        // Each piece on its thread alone. A kept pool (ThreadBudget.h) runs
        // the sweep on all its threads: those beyond the copies take none.
        const ThreadLimit oneThread(1);
        const auto thread = static_cast<std::size_t>(omp_get_thread_num());
        std::unique_ptr<Interface> none;
        std::unique_ptr<Interface>& copy = thread < copies.size() ? copies[thread] : none;
        for (int k = copy ? next++ : count; k < count && k <= failure.FirstItem(); k = next++) {
            SweepPiece& piece = pieces[static_cast<std::size_t>(k)];
            // The model takes the last piece.
            Interface& model = k == count - 1 ? *this : *copy;
            failure.Guard(k, [&] {
                auto output = std::make_unique<HeldOutput>();
#pragma omp critical(orvo_sweep_output)
                {
                    // The piece next in order prints straight away.
                    if (k == written) output->WriteThrough(printOut, console, errors);
                    piece.output = std::move(output);
                }
                const HeldOutput::Hold hold(*piece.output);
                model.RunSweepPiece(run, piece);
            });
#pragma omp critical(orvo_sweep_output)
            {
                piece.ended = true;
                // In order, up to the first piece that failed; the piece
                // then next in order prints straight on.
                for (; written < count && pieces[static_cast<std::size_t>(written)].ended &&
                       written <= failure.FirstItem();
                     ++written) {
                    SweepPiece& done = pieces[static_cast<std::size_t>(written)];
                    if (done.output) done.output->Release(printOut, console, errors);
                }
                if (written < count && written <= failure.FirstItem()) {
                    SweepPiece& printing = pieces[static_cast<std::size_t>(written)];
                    if (printing.output) printing.output->WriteThrough(printOut, console, errors);
                }
            }
        }
        // Out of pieces: the copy goes while other threads still work (its
        // unmapped memory costs every core a flush of its address cache).
        copy.reset();
    }
    for (int k = 0; k < count && k <= failure.FirstItem(); ++k) {
        AddPoints(*excitation_, pieces[static_cast<std::size_t>(k)].points);
    }
    failure.Rethrow();
    CheckOutputFile();
}

}  // namespace orvo
