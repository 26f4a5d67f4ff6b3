/*
 * Couples networks to the wire solution by solving a small system for the unknown excitations x at
 * the plain ports. Its matrix is the structure's response minus the networks' length-weighted
 * admittances, and its right-hand side is the current the sources alone drive plus the networks'
 * known share. Prepare runs these steps in order and subtracts x from the technique's right-hand
 * side. After the main solve, UpdatePorts and GetPortCurrent turn the stored x into volts and
 * amperes, so they rely on the port lists and excitations of the latest Prepare.
 */
#include "NetworkSolver.h"

#include <cstdint>

#include "BaseLinearSystem.h"
#include "Excitation.h"
#include "LinearSystem.h"
#include "MOMBase.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "Network.h"
#include "SegmentSource.h"

namespace orvo {

namespace {

// The 1-based position of segment in ports, or 0.
int Position(const std::vector<int>& ports, int segment) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i] == segment) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

NetworkSolver::NetworkSolver(NECSegST* structure, Excitation* excitation, MOMBase* technique)
    : structure_(structure),
      excitation_(excitation),
      technique_(technique),
      plainRightHandSide_(0),
      portExcitation_(0) {}

NetworkSolver::~NetworkSolver() = default;

void NetworkSolver::Prepare() {
    plainPorts_.clear();
    sourcePorts_.clear();
    // The lists are emptied before this return, so without networks UpdatePorts does nothing and
    // GetPortCurrent reports false.
    if (structure_->GetNetworkCount() == 0) return;
    // A network added after the last frequency change, or one that missed
    // it, gets its matrices here.
    const double frequency = technique_->Frequency();
    for (int i = 1; i <= structure_->GetNetworkCount(); ++i) {
        Network& network = *structure_->GetNetwork(i);
        if (network.Frequency() != frequency) network.Update(frequency);
    }
    CreateNetworkSystem();
    AddNetworks();
    // With source ports only, every port voltage is known and sourceCurrents_ is already complete.
    // There is then no matrix, and the steps below would dereference a null pointer.
    if (plainPorts_.empty()) return;
    ComputePortCurrents();
    ArrayComplex& rightHandSide = technique_->MutableVector();
    // This must read the right-hand side before FactorNetworkSystem alters it, since both work on
    // the same array.
    ApplyToVector(rightHandSide);
    FactorNetworkSystem(rightHandSide);
}

int NetworkSolver::FindAFVS(int segment) const {
    for (int i = 1; i <= excitation_->GetAFVSCount(); ++i) {
        if (excitation_->GetAFVS(i)->GetSegmentNumber() == segment) return i;
    }
    return 0;
}

void NetworkSolver::FindPort(int segment) {
    const int afvs = FindAFVS(segment);
    if (afvs != 0) {
        // Testing for a source first keeps a segment out of plainPorts_, so each port is in
        // exactly one list. A segment shared by several networks is listed once, and their
        // admittances add up in the same row.
        if (Position(sourcePorts_, segment) != 0) return;
        sourcePorts_.push_back(segment);
        sourceVoltages_.push_back(excitation_->GetAFVS(afvs)->GetVoltage());
        return;
    }
    if (Position(plainPorts_, segment) == 0) plainPorts_.push_back(segment);
}

void NetworkSolver::CountPorts() {
    plainPorts_.clear();
    sourcePorts_.clear();
    sourceVoltages_.clear();
    for (int i = 1; i <= structure_->GetNetworkCount(); ++i) {
        const Network& network = *structure_->GetNetwork(i);
        FindPort(network.Port1Segment());
        FindPort(network.Port2Segment());
    }
}

void NetworkSolver::CreateNetworkSystem() {
    networkMatrix_.reset();
    CountPorts();
    const int k = static_cast<int>(plainPorts_.size());
    const std::size_t m = sourcePorts_.size();
    // The sizes come from the fresh count, and the terms start from zero because AddNetworks only
    // accumulates into them.
    sourceCurrents_.assign(m, Complex());
    sourceCoupling_.assign(m * static_cast<std::size_t>(k), Complex());
    plainRightHandSide_.Resize(static_cast<std::size_t>(k));
    portExcitation_.Resize(static_cast<std::size_t>(k));
    if (k == 0) return;
    networkMatrix_ = std::make_unique<LinearSystem>(k, static_cast<std::int64_t>(k) * k, nullptr,
                                                    nullptr, 0, String("FULL"), String("Default"));
}

void NetworkSolver::AddNetworks() {
    const double wavelength = technique_->Wavelength();
    const std::size_t plainCount = plainPorts_.size();
    for (int i = 1; i <= structure_->GetNetworkCount(); ++i) {
        const Network& network = *structure_->GetNetwork(i);
        const int s1 = network.Port1Segment();
        const int s2 = network.Port2Segment();
        // Segment lengths in wavelengths turn a port excitation into the
        // port voltage over the wavelength.
        const double l1 = structure_->GetSegment(s1)->Length();
        const double l2 = structure_->GetSegment(s2)->Length();
        // Y12 stands for both coupling terms.
        const Complex& y11 = network.Y11();
        const Complex& y12 = network.Y12();
        const Complex& y22 = network.Y22();
        const int source1 = Position(sourcePorts_, s1);
        const int source2 = Position(sourcePorts_, s2);
        const int plain1 = Position(plainPorts_, s1);
        const int plain2 = Position(plainPorts_, s2);
        if (source1 == 0 && source2 == 0) {
            // The row is the port whose current is balanced, the column the port whose excitation
            // drives it; the length therefore belongs to the column's port. If both ports lie on
            // one plain segment, the four terms fall on one element and give -l (y11 + 2 y12 +
            // y22).
            networkMatrix_->Element(plain1, plain1) += -(l1 * y11);
            networkMatrix_->Element(plain2, plain1) += -(l1 * y12);
            networkMatrix_->Element(plain2, plain2) += -(l2 * y22);
            networkMatrix_->Element(plain1, plain2) += -(l2 * y12);
        } else if (source1 != 0 && source2 != 0) {
            const Complex& v1 = sourceVoltages_[source1 - 1];
            const Complex& v2 = sourceVoltages_[source2 - 1];
            // Both voltages are known, so nothing enters the matrix. Dividing by the wavelength
            // matches the normalised currents, and GetPortCurrent multiplies it back.
            sourceCurrents_[source1 - 1] += (y11 * v1 + y12 * v2) / wavelength;
            sourceCurrents_[source2 - 1] += (y12 * v1 + y22 * v2) / wavelength;
        } else if (source1 != 0) {
            const Complex& v1 = sourceVoltages_[source1 - 1];
            sourceCurrents_[source1 - 1] += y11 * v1 / wavelength;
            // The known voltage at port 1 drives a fixed current at port 2, so this term goes to
            // the right-hand side instead of the matrix.
            plainRightHandSide_[plain2] += y12 * v1 / wavelength;
            networkMatrix_->Element(plain2, plain2) += -(l2 * y22);
            // The unknown excitation at port 2 also feeds current to the source port; the term is
            // kept until that excitation is solved. With 3 plain ports, source port 2 and plain
            // port 1 use index 1 * 3 + 0 = 3.
            sourceCoupling_[(source1 - 1) * plainCount + (plain2 - 1)] += -(l2 * y12);
        } else {
            const Complex& v2 = sourceVoltages_[source2 - 1];
            // The mirror case: port 2 is the source, so the length is l1, that of the plain port.
            networkMatrix_->Element(plain1, plain1) += -(l1 * y11);
            sourceCoupling_[(source2 - 1) * plainCount + (plain1 - 1)] += -(l1 * y12);
            plainRightHandSide_[plain1] += y12 * v2 / wavelength;
            sourceCurrents_[source2 - 1] += y22 * v2 / wavelength;
        }
    }
}

void NetworkSolver::ComputePortCurrents() {
    const std::size_t n = static_cast<std::size_t>(technique_->Unknowns());
    const int k = static_cast<int>(plainPorts_.size());
    for (int i = 1; i <= k; ++i) {
        // One solve per plain port fills one column: the unit excitation sits at port i and the
        // responses are read at the port of each row.
        ArrayComplex unit(n);
        unit[static_cast<std::size_t>(plainPorts_[i - 1])] = Complex(1.0, 0.0);
        ArrayComplex response = technique_->SolveSystem(unit);
        if (!technique_->BuildCurrents(response, false)) return;
        for (int row = 1; row <= k; ++row) {
            // The response is added to the admittance terms already there, so AddNetworks and this
            // method share one matrix.
            networkMatrix_->Element(row, i) +=
                response[static_cast<std::size_t>(plainPorts_[row - 1])];
        }
    }
}

void NetworkSolver::ApplyToVector(const ArrayComplex& rightHandSide) {
    ArrayComplex response = technique_->SolveSystem(rightHandSide);
    if (!technique_->BuildCurrents(response, true)) return;
    for (std::size_t k = 1; k <= plainPorts_.size(); ++k) {
        // This is still the right-hand side of the port equations; FactorNetworkSystem replaces it
        // with the solution.
        portExcitation_[k] =
            plainRightHandSide_[k] + response[static_cast<std::size_t>(plainPorts_[k - 1])];
    }
}

void NetworkSolver::FactorNetworkSystem(ArrayComplex& rightHandSide) {
    networkMatrix_->Factor();
    portExcitation_ = networkMatrix_->Solve(portExcitation_, ArrayComplex(portExcitation_.Size()));
    for (std::size_t k = 1; k <= plainPorts_.size(); ++k) {
        Complex& element = rightHandSide[static_cast<std::size_t>(plainPorts_[k - 1])];
        // The minus sign agrees with the matrix, where the structure's response is positive and
        // the admittances are negative.
        element = element - portExcitation_[k];
    }
}

void NetworkSolver::SetPortVoltage(int segment, const Complex& voltage) {
    for (int i = 1; i <= structure_->GetNetworkCount(); ++i) {
        Network& network = *structure_->GetNetwork(i);
        // Two separate tests, because one network may have both ports on the same segment.
        if (network.Port1Segment() == segment) network.SetVoltage1(voltage);
        if (network.Port2Segment() == segment) network.SetVoltage2(voltage);
    }
}

void NetworkSolver::UpdatePorts() {
    const double wavelength = technique_->Wavelength();
    for (std::size_t k = 1; k <= plainPorts_.size(); ++k) {
        const int segment = plainPorts_[k - 1];
        const double length = structure_->GetSegment(segment)->Length();
        // Length is in wavelengths, so the wavelength brings it to metres. A length of 0.1, a
        // wavelength of 2 and an excitation of 5 give 1 volt.
        SetPortVoltage(segment, length * wavelength * portExcitation_[k]);
    }
    for (std::size_t m = 0; m < sourcePorts_.size(); ++m) {
        SetPortVoltage(sourcePorts_[m], sourceVoltages_[m]);
    }
    for (int i = 1; i <= structure_->GetNetworkCount(); ++i) {
        // Currents come last, once the loops above have set the voltages at both ports of each
        // network.
        structure_->GetNetwork(i)->ComputeCurrents();
    }
}

bool NetworkSolver::GetPortCurrent(int segment, Complex& current) const {
    current = Complex();
    const int m = Position(sourcePorts_, segment);
    if (m == 0) return false;
    const std::size_t plainCount = plainPorts_.size();
    Complex sum = sourceCurrents_[static_cast<std::size_t>(m - 1)];
    for (std::size_t k = 1; k <= plainCount; ++k) {
        // The coupling was stored negative, so subtracting adds the current due to the plain port.
        // With y12 = 0.01, length 0.1 and excitation 5, the coupling is -0.001 and the sum grows
        // by 0.005; a wavelength of 2 makes that 0.01 ampere, which is y12 times the port's 1
        // volt.
        sum = sum - sourceCoupling_[(static_cast<std::size_t>(m) - 1) * plainCount + (k - 1)] *
                        portExcitation_[k];
    }
    current = technique_->Wavelength() * sum;
    return true;
}

}  // namespace orvo
