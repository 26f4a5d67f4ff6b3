// Interface: the program-control cards that change the model between runs:
// sources, frequencies, loads, networks, grounds, the kernel and the print
// options. Each records its change and moves the stage back as far as the
// change requires.
#include <cmath>
#include <memory>

#include "Interface.h"
#include "Load.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "Network.h"
#include "ReportError.h"

namespace orvo {

namespace {

// True when every frequency of the sweep (MHz) is finite and above 0: the
// first, and for several frequencies the last one (the additive sweep runs
// straight to it) and a positive multiplicative step.
bool IsPositiveSweep(float first, float step, int stepMode, int count) {
    if (!(first > 0.0f) || !std::isfinite(first)) return false;
    if (count <= 1) return true;
    if (stepMode == 1) {
        const float last = first * std::pow(step, static_cast<float>(count - 1));
        return step > 0.0f && last > 0.0f && std::isfinite(last);
    }
    const float last = first + step * static_cast<float>(count - 1);
    return last > 0.0f && std::isfinite(last);
}

}  // namespace

void Interface::AddVoltageSource(const Complex& voltage, int tag, int segment, int, float) {
    if (StartGroup(kSourceGroup)) RewindStage(3);
    if (voltage.re == 0.0f && voltage.im == 0.0f) {
        ReportError("Interface", "Excitation on segment (%i, %i) is zero \n", tag, segment);
        return;
    }
    if (FindCardSegment(tag, segment) == 0) return;
    rightHandSides_ = 1;
    // The excitation that keeps the source comes with the solution; until
    // then every request ends the run before a source is used.
}

void Interface::AddCSDVS(const Complex&, int tag, int segment, int, float) {
    if (StartGroup(kSourceGroup)) RewindStage(3);
    if (FindCardSegment(tag, segment) == 0) return;
    rightHandSides_ = 1;
}

void Interface::AddPlaneWave(int, int, float, float, float, float, float, float, int) {
    NotAvailable("Plane-wave sources are");
}

void Interface::AddIdealDipole(float, float, float, float, float, float) {
    NotAvailable("Ideal dipole sources are");
}

void Interface::AddMeasuredSource(const String&, int, int, float, float, float, float, float, float,
                                  float, float) {
    NotAvailable("Measured sources are");
}

void Interface::SetFrequency(float first, float step, int stepMode, int count) {
    lastCardGroup_ = kFrequencyGroup;
    if (count == 0) count = 1;
    if (!IsPositiveSweep(first, step, stepMode, count)) {
        ReportCardValue("Every frequency must be greater than 0 MHz");
        return;
    }
    frequency_ = first;
    frequencyStep_ = step;
    stepMode_ = static_cast<float>(stepMode);
    frequencyCount_ = count;
    RewindStage(1);
}

void Interface::AddLoad(int type, const LoadValues& values, int tag, int first, int last) {
    if (StartGroup(kLoadGroup)) structure_->ClearLoads();
    RewindStage(1);
    std::unique_ptr<Load> load;
    switch (type) {
        case -1:
            structure_->ClearLoads();
            return;
        case 0:
            load = std::make_unique<SeriesLoad>(tag, first, last, values[0], values[1], values[2]);
            break;
        case 1:
            load =
                std::make_unique<ParallelLoad>(tag, first, last, values[0], values[1], values[2]);
            break;
        case 2:
            load = std::make_unique<SeriesPerMeterLoad>(tag, first, last, values[0], values[1],
                                                        values[2]);
            break;
        case 3:
            load = std::make_unique<ParallelPerMeterLoad>(tag, first, last, values[0], values[1],
                                                          values[2]);
            break;
        case 4:
            load = std::make_unique<FixedImpedanceLoad>(tag, first, last, values[0], values[3]);
            break;
        case 5:
            structure_->SetWireConductivity(
                std::make_unique<WireConductivityLoad>(tag, first, last, values[0]), tag, first,
                last, card_);
            return;
        case 6:
            structure_->SetCoating(
                std::make_unique<CoatedWireLoad>(tag, first, last, values[4], values[5], values[6]),
                tag, first, last, card_);
            return;
        default:
            ReportError("Interface", "IMPROPER LOAD TYPE CHOSEN, REQUESTED TYPE IS %i", type);
            return;
    }
    structure_->AddLoad(std::move(load), tag, first, last, card_);
}

void Interface::AddNetwork(int tag1, int segment1, int tag2, int segment2, const Complex& y11,
                           const Complex& y12, const Complex& y21, const Complex& y22) {
    if (StartGroup(kNetworkGroup)) {
        structure_->ClearNetworks();
        RewindStage(3);
    }
    const int port1 = FindCardSegment(tag1, segment1);
    if (port1 == 0) return;
    const int port2 = FindCardSegment(tag2, segment2);
    if (port2 == 0) return;
    structure_->AddNetwork(new TwoPortNetwork(tag1, port1, tag2, port2, y11, y12, y21, y22));
}

void Interface::AddTransmissionLine(int tag1, int segment1, int tag2, int segment2, float impedance,
                                    float length, int crossed, const Complex& endOneAdmittance,
                                    const Complex& endTwoAdmittance) {
    if (StartGroup(kNetworkGroup)) {
        structure_->ClearNetworks();
        RewindStage(3);
    }
    const int port1 = FindCardSegment(tag1, segment1);
    if (port1 == 0) return;
    const int port2 = FindCardSegment(tag2, segment2);
    if (port2 == 0) return;
    if (length <= 0.0f) {
        length = structure_->GetSegment(port1)->Location().Distance(
            structure_->GetSegment(port2)->Location());
    }
    structure_->AddNetwork(new TransmissionLine(tag1, port1, tag2, port2, length, impedance,
                                                endOneAdmittance, endTwoAdmittance, crossed));
}

void Interface::SelectKernel(int code) {
    if (code != -1 && code != 0) {
        ReportError("Interface", "INVALID PROPAGATOR");
        return;
    }
    NotAvailable("The wire kernels are");
}

void Interface::SetApproximationDistance(float distance) {
    // Kept for the kernel that the first run or an EK card makes.
    approximationDistance_ = distance;
    RewindStage(1);
    lastCardGroup_ = kFrequencyGroup;
}

void Interface::SetGround(int, int, int, float, float, float, float, int, float, float, int) {
    NotAvailable("Grounds are");
}

void Interface::RemoveGround() {
    // No ground can have been set (see SetGround), so there is none to take
    // away.
    lastCardGroup_ = kGroundGroup;
    RewindStage(1);
}

void Interface::ClearSecondMedium() { NotAvailable("Grounds are"); }

void Interface::SetSecondMedium(float, float, float, float, float, int) {
    NotAvailable("Grounds are");
}

void Interface::SetPrintControl(int currentPrint, int option1, int option2, int headerSwitch,
                                int option3, int option4) {
    currentPrint_ = currentPrint;
    ptOption1_ = option1;
    ptOption2_ = option2;
    structureHeaderSwitch_ = headerSwitch;
    ptOption3_ = option3;
    ptOption4_ = option4;
}

void Interface::SetChargePrint(int chargePrint) { chargePrint_ = chargePrint; }

}  // namespace orvo
