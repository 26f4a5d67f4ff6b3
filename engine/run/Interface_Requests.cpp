// Interface: the request cards and the stage machine that runs the
// method-of-moments solution frequency by frequency. The stage is the last
// step done for the current frequency (1 frequency set, 2 matrix filled and
// factored, 3 excitation set up, 4 solved and printed, 5 fields evaluated);
// the cards that change the model lower it, so that a request recomputes only
// what they invalidated.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Console.h"
#include "CouplingCalculator.h"
#include "Environment.h"
#include "Excitation.h"
#include "FullMOM.h"
#include "IlluminatingSource.h"
#include "Interface.h"
#include "IterativeMOM.h"
#include "MOMBase.h"
#include "NECSegST.h"
#include "NearFieldRequest.h"
#include "PathFinder.h"
#include "RadPat.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "SolverWarningHold.h"
#include "UTDStructure.h"

namespace orvo {

void Interface::SetUpSolution() {
    if (kernelSelected_ == 0) SelectKernel(-1);
    if (!settings_) settings_ = std::make_unique<SimulationControl>(configurationName_, 1);
    if (pathFinder_->HasUTDObjects() != 0 && excitation_->GetFieldSourceCount() > 0) {
        ReportError("Interface",
                    "Orvane does not support illuminating sources for structures containing UTD "
                    "primitives");
        return;
    }
    if (setUpPrinted_ == 0 || !technique_) {
        structure_->SetSolutionCell(environment_->GetPrimaryGround() != nullptr);
        // A technique made for another cell (before a GN card, say) would
        // solve with it: it is made again for the cell that is printed.
        if (technique_ && (technique_->CellUnknowns() != structure_->CellSize() ||
                           technique_->SymmetryWord() != structure_->SymmetryFlag())) {
            technique_.reset();
        }
        if (!technique_ && !CheckMatrixMemory()) return;
    }
    if (setUpPrinted_ == 0) PrintSetUp();
    if (!technique_) {
        CreateTechnique();
        if (coupling_) coupling_->SetTechnique(technique_.get());
    }
    if (technique_) technique_->SetOptions(currentPrint_, chargePrint_);
}

// Before the connection search and the set-up's print, which take time with
// every segment: a matrix that the memory cannot hold is refused at once,
// as making it would refuse it. With symmetry each section holds the rows of
// one symmetric cell.
bool Interface::CheckMatrixMemory() {
    const int unknowns = structure_->SegmentCount();
    const int cell = structure_->CellSize();
    const int cells = cell > 0 ? unknowns / cell : 1;
    const int rows = structure_->SymmetryFlag() != 0 && cells > 1 ? unknowns / cells : unknowns;
    return settings_->CheckFullMatrixMemory(rows, unknowns) != 0;
}

void Interface::ConnectOnce() { ConnectOnce(ContactFrequency()); }

void Interface::ConnectOnce(double contactFrequency) {
    if (setUpPrinted_ != 0) return;
    setUpPrinted_ = 1;
    contactFrequency_ = contactFrequency;
    WarnOfCornerMoves(contactFrequency);
    if (!SetUpGround(contactFrequency)) return;
    pathFinder_->ConnectToUTD(wireEndFlag_);
    pathFinder_->WarnOfEndsOnRims();
}

double Interface::ContactFrequency() const {
    const std::vector<double> frequencies =
        SweepFrequencies(allFrequenciesRun_ == 0 ? frequencyCount_ : 1);
    return *std::max_element(frequencies.begin(), frequencies.end());
}

void Interface::PrintSetUp() {
    ConnectOnce();
    std::FILE* out = OutputFile();
    if (environment_->GetPrimaryGround() != nullptr) {
        std::fputs("\n\n  GROUND PLANE SPECIFIED\n", out);
        if (wireEndFlag_ == 1) {
            std::fputs(
                "\n  WHERE WIRE ENDS TOUCH GROUND, CURRENT WILL BE INTERPOLATED TO IMAGE IN "
                "GROUND PLANE.\n\n",
                out);
        }
    }
    structure_->PrintSegmentation();
    utd_->Print(out);
}

void Interface::CreateTechnique() {
    const String method = settings_->GetMethod();
    if (method == "FullMom") {
        technique_ = std::make_unique<FullMOM>(structure_, pathFinder_.get(), excitation_.get(),
                                               boundaryCondition_.get(), *settings_);
    } else if (method == "IterativeMom") {
        technique_ = std::make_unique<IterativeMOM>(
            structure_, pathFinder_.get(), excitation_.get(), boundaryCondition_.get(), *settings_);
    } else {
        ReportError("Interface", "Unknown MOM Solution Technique Requested");
    }
}

void Interface::Simulate(int allFrequencies, int keepDirections) {
    if (StopsHere()) return;
    if (structure_->SegmentCount() == 0) {
        SimulateUTD();
        return;
    }
    SetUpSolution();
    if (!technique_) return;
    const int count = allFrequencies != 0 ? StartSweep() : 1;
    if (keepDirections == 0) rightHandSides_ = 1;
    const std::int64_t pieces = SweepPieceCount(count);
    if (pieces > 1) sweepModels_ = 1;
    if (pieces == 1 || !RunSweepSideBySide(count, keepDirections)) {
        for (int i = 1; i <= count; ++i) {
            RunFrequency(keepDirections);
            if (i < count) {
                StepFrequency();
                stage_ = 1;
            }
        }
    }
    // The coupling has been computed at every frequency of the run.
    couplingPending_ = 0;
    if (count > 1) excitation_->PrintInputImpedance(OutputFile());
}

std::int64_t Interface::SweepPieceCount(int count) const {
    return std::int64_t{count} * std::max(rightHandSides_, 1);
}

double Interface::NextFrequency(double frequency) const {
    return stepMode_ == 1.0 ? frequency * frequencyStep_ : frequency + frequencyStep_;
}

void Interface::StepFrequency() { frequency_ = NextFrequency(frequency_); }

// NEC-2's rule: once the frequencies of an FR card have been run, a later
// request (after a card that rewound the stage, say) runs at the current
// frequency, the last of the sweep, instead of repeating the sweep.
int Interface::StartSweep() {
    if (allFrequenciesRun_ != 0) return 1;
    allFrequenciesRun_ = 1;
    return frequencyCount_;
}

void Interface::RunFrequency(int keepDirections) {
    PrepareFrequency();
    // A pending coupling takes the place of the excitation, solve and output.
    if (couplingPending_ != 0) {
        ConsolePrint("Computing coupling \n");
        coupling_->Print(frequency_);
        stage_ = 3;
        return;
    }
    SolveDirections(1, rightHandSides_, keepDirections);
}

void Interface::PrepareFrequency() {
    if (stage_ <= 1) {
        ConsolePrint("\nStarting simulation at %f MHz \n", frequency_);
        technique_->SetFrequency(frequency_);
        stage_ = 1;
    }
    if (stage_ <= 2) {
        technique_->FillAndFactor();
        stage_ = 2;
    }
}

void Interface::SolveDirections(int first, int last, int keepDirections) {
    for (int direction = first; direction <= last; ++direction) {
        SolveDirection(direction);
        // Every further incidence direction needs its own right-hand side.
        if (keepDirections != 0 && direction < rightHandSides_) stage_ = 3;
    }
}

void Interface::SolveDirection(int direction) {
    if (stage_ <= 3) {
        technique_->SetupExcitation();
        stage_ = 3;
    }
    if (stage_ <= 4) {
        ConsolePrint("Solving the matrix equation \n");
        // The solve's warnings belong in the results it gives: held until
        // their FREQUENCY heading (MOMBase::PrintResults) where it prints one.
        const SolverWarningHold warnings;
        technique_->Solve(1);
        solutionRun_ = 1;
        if (direction == 1) {
            technique_->PrintResults();
        } else {
            PrintDirectionResults(direction);
        }
        stage_ = 4;
    }
    if (stage_ <= 5) {
        OutputResults();
        stage_ = 5;
    }
}

void Interface::PrintDirectionResults(int direction) {
    std::FILE* out = OutputFile();
    excitation_->PrintExcitation(out);
    if (currentPrint_ != -1) structure_->PrintCurrents();
    if (chargePrint_ != -1) structure_->PrintCharges();
    if (direction == rightHandSides_) std::fputs("\n\n\n\n\n\n", out);
}

void Interface::OutputResults() {
    if (environmentFrequencySet_ == 0) {
        environment_->SetFrequency(frequency_);
        environmentFrequencySet_ = 1;
    }
    if (patternRequested_ != 0) {
        ConsolePrint("Finding far fields \n");
        radiationPattern_->Evaluate(frequency_);
    }
    if (nearFieldRequested_ != 0) {
        ConsolePrint("Finding near fields \n");
        nearFieldRequest_->Evaluate(frequency_);
    }
}

void Interface::SimulateUTD() {
    if (patternRequested_ == 0 && nearFieldRequested_ == 0) return;
    if (excitation_->GetFieldSourceCount() == 0) {
        ReportError("ORVO", "No illuminating sources specified for pure UTD solution");
        return;
    }
    IlluminatingSource& source = *excitation_->GetFieldSource(1);
    // The plates are joined once, as for a structure with wires.
    ConnectOnce();
    const int count = StartSweep();
    if (SweepPieceCount(count) > 1) sweepModels_ = 1;
    if (!RunSweepSideBySide(count, 1)) {
        for (int i = 1; i <= count; ++i) {
            RunUTDFrequency(source);
            if (i < count) StepFrequency();
        }
    }
    stage_ = 4;
}

void Interface::RunUTDFrequency(IlluminatingSource& source) {
    PrepareUTDFrequency();
    RunUTDDirections(source, 1, rightHandSides_);
}

void Interface::PrepareUTDFrequency() {
    if (stage_ < 4) {
        ConsolePrint("\nStarting simulation at %f MHz \n", frequency_);
        structure_->PrintSegmentation();
        utd_->Print(OutputFile());
    }
    // Every frequency of the sweep is set, also on a later request, so that
    // each pattern is evaluated where its heading says.
    pathFinder_->SetFrequency(frequency_);
    excitation_->SetFrequency(frequency_);
}

void Interface::RunUTDDirections(IlluminatingSource& source, int first, int last) {
    std::FILE* out = OutputFile();
    for (int direction = first; direction <= last; ++direction) {
        source.NextDirection();
        if (direction == 1) {
            MOMBase::PrintFrequencyHeader(frequency_);
            pathFinder_->PrintEnvironment();
        }
        excitation_->PrintExcitation(out);
        if (patternRequested_ != 0) {
            ConsolePrint("Finding far fields \n");
            radiationPattern_->EvaluateUTD(source, frequency_);
        }
        if (nearFieldRequested_ != 0) {
            ConsolePrint("Finding near fields \n");
            nearFieldRequest_->EvaluateUTD(source, frequency_);
        }
    }
}

void Interface::RequestRadiationPattern(int normalMode, int thetaCount, int phiCount, int xDigit,
                                        int nDigit, int dDigit, int aDigit, double theta,
                                        double phi, double distance, double thetaStep,
                                        double phiStep, double gainNormalisation, int cliffShape) {
    if (nDigit > RadPat::kLargestGainKind) {
        ReportCardValue("The normalised gain (N of XNDA) must be 0 to 5");
        return;
    }
    if (bscFile_ != nullptr) {
        WriteBSCPattern(thetaCount, phiCount, theta, phi, thetaStep, phiStep);
        return;
    }
    // In the order of RadPat::Request.
    const RadPat::Request request{
        normalMode, thetaCount, phiCount,  xDigit,  nDigit,   dDigit,           aDigit,
        theta,      phi,        thetaStep, phiStep, distance, gainNormalisation};
    radiationPattern_ = std::make_unique<RadPat>(pathFinder_.get(), structure_, excitation_.get(),
                                                 environment_, request);
    lastCardGroup_ = kPatternGroup;
    patternRequested_ = 1;
    if (environment_->ShapeCliff(cliffShape)) RescaleGroundRegions();
    if (stage_ >= 4) {
        // A solution exists: the pattern alone is evaluated, for every
        // incidence direction again.
        nearFieldRequested_ = 0;
        if (rightHandSides_ > 1) stage_ = 3;
        Simulate(0, 1);
    } else {
        Simulate(1, 1);
    }
}

void Interface::RequestNearEField(int mode, int count1, int count2, int count3, double x, double y,
                                  double z, double step1, double step2, double step3) {
    const NearFieldRequest::Grid grid{
        mode, {count1, count2, count3}, {x, y, z}, {step1, step2, step3}};
    if (bscFile_ != nullptr) {
        WriteBSCNearField(grid);
        return;
    }
    RequestNearField(NearFieldRequest::Kind::kElectric, grid);
}

void Interface::RequestNearHField(int mode, int count1, int count2, int count3, double x, double y,
                                  double z, double step1, double step2, double step3) {
    RequestNearField(NearFieldRequest::Kind::kMagnetic,
                     {mode, {count1, count2, count3}, {x, y, z}, {step1, step2, step3}});
}

void Interface::RequestNearField(NearFieldRequest::Kind kind, const NearFieldRequest::Grid& grid) {
    // A completed sweep leaves its last frequency alone to run, as one
    // frequency does: the request runs at once, at the state of the model
    // when the card was read.
    const bool sweepToCome = frequencyCount_ != 1 && allFrequenciesRun_ == 0;
    if (lastCardGroup_ == kNearFieldGroup && sweepToCome && stage_ == 1) {
        std::fputs(
            "\n\n\n          WHEN MULTIPLE FREQUENCIES ARE REQUESTED, ONLY ONE NEAR FIELD CARD CAN "
            "BE USED - \n          LAST CARD READ IS USED \n",
            OutputFile());
    }
    lastCardGroup_ = kNearFieldGroup;
    nearFieldRequest_ = std::make_unique<NearFieldRequest>(pathFinder_.get(), kind, grid);
    nearFieldRequested_ = 1;
    if (stage_ >= 4) {
        patternRequested_ = 0;
        Simulate(0, 0);
    } else if (!sweepToCome) {
        Simulate(1, 1);
    }
    // Before a sweep has run, the request waits for the next RP or XQ card,
    // which computes both at every frequency.
}

void Interface::Execute() {
    if (stage_ >= 4 && couplingPending_ == 0) return;
    lastCardGroup_ = lastCardGroup_ <= kExecuteGroup ? kExecuteGroup : kRepeatedExecuteGroup;
    if (couplingPending_ != 0) {
        Simulate(1, 0);
    } else {
        Simulate(allFrequenciesRun_ != 0 ? 0 : 1, 1);
    }
}

void Interface::RequestCoupling(int tag1, int segment1, int tag2, int segment2) {
    // A port with segment 0 is not given; the others must exist.
    const int port1 = segment1 != 0 ? FindCardSegment(tag1, segment1) : 0;
    if (segment1 != 0 && port1 == 0) return;
    const int port2 = segment2 != 0 ? FindCardSegment(tag2, segment2) : 0;
    if (segment2 != 0 && port2 == 0) return;
    if (!coupling_) {
        if (!technique_) SetUpSolution();
        if (!technique_) return;
        coupling_ = std::make_unique<CouplingCalculator>(
            structure_, pathFinder_.get(), environment_, excitation_.get(), technique_.get());
    }
    // Consecutive CP cards build one group of ports.
    if (lastCardGroup_ != kCouplingGroup) coupling_->Clear();
    if (port1 != 0) coupling_->AddPort(port1);
    if (port2 != 0) coupling_->AddPort(port2);
    lastCardGroup_ = kCouplingGroup;
    couplingPending_ = 1;
}

void Interface::EndRun() {
    if (bscFile_ != nullptr) WriteBSCEnd();
    std::FILE* out = OutputFile();
    if (stage_ <= 1) {
        // Nothing was solved since the last rewind to the start: the structure
        // is still printed as the engine understood it, over the ground in
        // force as a run would set it up.
        const bool warned = setUpPrinted_ != 0;
        if (!warned) {
            const double contactFrequency = ContactFrequency();
            WarnOfCornerMoves(contactFrequency);
            if (!SetUpGround(contactFrequency)) return;
        }
        pathFinder_->ConnectToUTD(0);
        if (!warned) pathFinder_->WarnOfEndsOnRims();
        structure_->PrintSegmentation();
        utd_->Print(out);
    }
    std::fputs("\n\n\n\t******************* Simulation by Orvane *********************** \n", out);
}

}  // namespace orvo
