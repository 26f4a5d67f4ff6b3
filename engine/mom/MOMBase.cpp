/*
 * Carries one wire structure from a frequency to its currents and report, leaving the matrix fill
 * and the solve itself to derived techniques. SetFrequency must come first, since the excitation,
 * the source currents and the printed heading use the frequency or wavelength it stores.
 * SetupExcitation then builds the right-hand side in vector_, which UpdateSources later reads as
 * segment-centre currents. BuildCurrents makes that change on the array it is given, spreading
 * each basis coefficient over the segments its terms touch. The report reads the state left on the
 * structure and the excitation, so it follows a solve.
 */
#include "MOMBase.h"

#include <cstdio>

#include "BaseLinearSystem.h"
#include "BoundaryCondition.h"
#include "Current.h"
#include "ElecField.h"
#include "Excitation.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "Propagator.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SegmentSource.h"
#include "SolverWarningHold.h"

namespace orvo {

MOMBase::MOMBase(NECSegST* structure, PathFinder* pathFinder, Excitation* excitation,
                 BoundaryCondition* boundaryCondition, int unknowns)
    : structure_(structure),
      pathFinder_(pathFinder),
      excitation_(excitation),
      boundaryCondition_(boundaryCondition),
      networkSolver_(structure, excitation, this),
      currents_(static_cast<std::size_t>(unknowns), nullptr),
      vector_(static_cast<std::size_t>(unknowns)),
      unknowns_(unknowns),
      cellUnknowns_(structure->CellSize()),
      symmetryWord_(structure->SymmetryFlag()),
      wavelength_(1.0),
      frequency_(299.7925) {}

// Defined here because the unique_ptr needs the complete BaseLinearSystem to delete it; the header
// only declares that class.
MOMBase::~MOMBase() = default;

void MOMBase::SetLinearSystem(std::unique_ptr<BaseLinearSystem> system) {
    linearSystem_ = std::move(system);
}

void MOMBase::SetOptions(int currentsOption, int chargesOption) {
    currentsOption_ = currentsOption;
    chargesOption_ = chargesOption;
}

void MOMBase::SetFrequency(double frequency) {
    // A print-out that could not be written ends the run before the next
    // frequency's fill, not hours later at its end.
    CheckOutputFile();
    frequency_ = frequency;
    // Metres from MHz: 149.89625 MHz gives 2 m.
    wavelength_ = 299.7925 / frequency;
    pathFinder_->SetFrequency(frequency);
}

void MOMBase::SetupExcitation() {
    excitation_->SetFrequency(frequency_);
    // After a solve the vector can still hold the last currents, so it is cleared before the
    // sources are entered.
    vector_.Zero();
    excitation_->FillExcitationVector(vector_);
}

ElecField* MOMBase::InteractionField(int observation, int source) const {
    return InteractionField(observation, *structure_->GetSegment(source));
}

ElecField* MOMBase::InteractionField(int observation, NECSeg& source) const {
    const NECSeg& observer = *structure_->GetSegment(observation);
    if (pathFinder_->RadiatorFieldOnly()) {
        return source.TangentialThinWireField(observer.Location(), observer.GetRadius(),
                                              observer.UnitVector());
    }
    ElecField* field = pathFinder_->EField(source, observer.Location(), observer.GetRadius());
    field->ComputeTangential(observer.UnitVector());
    return field;
}

void MOMBase::ResetSegmentCurrents() {
    for (int i = 1; i <= unknowns_; ++i) {
        Current* current = structure_->GetSegment(i)->GetCurrent();
        // A segment without a current is passed over here; CollectClearedCurrents is where that
        // becomes an error.
        if (current != nullptr) current->SetUnitParts();
    }
}

ArrayComplex MOMBase::SolveSystem(const ArrayComplex& b) {
    return linearSystem_->Solve(b, ArrayComplex(static_cast<std::size_t>(unknowns_)));
}

bool MOMBase::CollectClearedCurrents() {
    for (int i = 1; i <= unknowns_; ++i) {
        Current* current = structure_->GetSegment(i)->GetCurrent();
        if (current == nullptr) {
            ReportError("MOMBase", "Segment %i has no current: no kernel was given to it", i);
            return false;
        }
        current->Clear();
        // currents_ is indexed from 0 and segments from 1, so segment 1 goes to index 0.
        currents_[static_cast<std::size_t>(i - 1)] = current;
    }
    return true;
}

// Works on whatever basis the boundary condition computed last, so each call must directly follow
// its own basis computation.
void MOMBase::AddTermsToCurrents(const Complex& factor) {
    for (int t = 1; t <= boundaryCondition_->GetTermCount(); ++t) {
        const BasisTermCSC& term = boundaryCondition_->GetTerm(t);
        currents_[static_cast<std::size_t>(term.SegmentNumber() - 1)]->AddTerm(term, factor);
    }
}

bool MOMBase::BuildCurrents(ArrayComplex& x, bool withSourceCurrents) {
    // A solution that is not a number would be printed and radiate as one.
    for (int i = 1; i <= unknowns_; ++i) {
        if (!IsFinite(x[static_cast<std::size_t>(i)])) {
            ReportError("MOMBase",
                        "The solution at %g MHz gives segment %i a current that is not a finite "
                        "number",
                        frequency_, i);
            return false;
        }
    }
    // Clearing comes after the finite check, so a rejected solution leaves the previous segment
    // currents as they were.
    if (!CollectClearedCurrents()) return false;
    for (int i = 1; i <= unknowns_; ++i) {
        boundaryCondition_->ComputeBasisFunction(i, 1);
        AddTermsToCurrents(x[static_cast<std::size_t>(i)]);
    }
    // The known currents of the slope-discontinuity sources stand beside the
    // solved basis functions.
    for (int k = 1; withSourceCurrents && k <= excitation_->GetCSDVSCount(); ++k) {
        const CSDVS& source = *excitation_->GetCSDVS(k);
        const Complex jump = source.SlopeDiscontinuity(wavelength_);
        boundaryCondition_->ComputeSourceBasisFunction(source.GetSegmentNumber());
        AddTermsToCurrents(jump);
    }
    // x can be overwritten only now: the loop above needed its coefficients, and a centre value is
    // complete only once every overlapping basis function and source term has been added.
    for (int i = 1; i <= unknowns_; ++i) {
        x[static_cast<std::size_t>(i)] = currents_[static_cast<std::size_t>(i - 1)]->CentreValue();
    }
    return true;
}

void MOMBase::UpdateSources() {
    // The ports are updated first because the loop below asks for their currents.
    networkSolver_.UpdatePorts();
    for (int k = 1; k <= excitation_->GetAFVSCount(); ++k) {
        AFVS& source = *excitation_->GetAFVS(k);
        const int segment = source.GetSegmentNumber();
        Complex networkCurrent;
        networkSolver_.GetPortCurrent(segment, networkCurrent);
        // Stored currents are normalised to the wavelength: at 2 m, a stored 0.01 adds 0.02 A to
        // the network's share.
        source.SetCurrent(networkCurrent +
                          wavelength_ * vector_[static_cast<std::size_t>(segment)]);
    }
    // A slope-discontinuity source drives the current at its segment's end 1.
    for (int k = 1; k <= excitation_->GetCSDVSCount(); ++k) {
        CSDVS& source = *excitation_->GetCSDVS(k);
        NECSeg& segment = *structure_->GetSegment(source.GetSegmentNumber());
        // Positions on a segment are measured from its centre, so end 1 lies at minus half the
        // length.
        source.SetCurrent(wavelength_ * segment.GetCurrent()->Value(-0.5 * segment.GetLength()));
    }
}

void MOMBase::PrintFrequencyHeader(double frequency) {
    std::FILE* out = OutputFile();
    std::fprintf(out,
                 "\n\n\n\n                                - - - - - - FREQUENCY - - - - - -\n\n");
    std::fprintf(out,
                 "                                   FREQUENCY= %11.4E MHZ \n"
                 "                                   WAVELENGTH= %11.4E METERS \n",
                 frequency, 299.7925 / frequency);
}

void MOMBase::PrintResults() {
    std::FILE* out = OutputFile();
    PrintFrequencyHeader(frequency_);
    SolverWarningHold::Release(out);
    structure_->GetPropagator()->PrintKernel();
    structure_->PrintLoading();
    pathFinder_->PrintEnvironment();
    std::fprintf(out, "\n\n\n                               - - - MATRIX TIMING - - -\n\n");
    structure_->PrintNetworks();
    excitation_->PrintExcitation(out);
    structure_->PrintNetworkExcitation();
    excitation_->PrintAntennaInputParameters(out);
    // Any value other than -1 prints the block. With the initial options, 1 and -1, currents are
    // printed and charges are not.
    if (currentsOption_ != -1) structure_->PrintCurrents();
    if (chargesOption_ != -1) structure_->PrintCharges();
    structure_->PrintPowerBudget(*excitation_);
}

}  // namespace orvo
