#pragma once
// Joins the networks and transmission lines of the NT and TL cards to the
// method-of-moments solution. A network is no radiating part of the model:
// it connects two wire segments, its ports, through its admittance matrix. A
// port whose segment carries an applied-field voltage source (AFVS) is a
// source port, its voltage known; any other port is a plain port, whose
// voltage the networks impress. Before every main solve the solver builds
// the network equations over the plain ports from the networks' admittances
// and the structure's own response at those ports (one extra MoM solve per
// plain port), solves them for the port excitation, and folds that
// excitation into the right-hand side. After the solve it gives every
// network its port voltages and currents, and tells the technique the
// network current at every source port.
//
// Owned by the MoM technique, which it calls back for the extra solves.
// Segment numbers and port positions are 1-based. Right-hand sides, port
// excitations and centre currents are normalised to the wavelength as the
// technique's are; voltages, currents and the networks' values are in volts
// and amperes.

#include <memory>
#include <vector>

#include "ArrayComplex.h"

namespace orvo {

class BaseLinearSystem;
class Excitation;
class MOMBase;
class NECSegST;

class NetworkSolver {
public:
    // structure, excitation and technique are borrowed; technique owns the
    // solver.
    NetworkSolver(NECSegST* structure, Excitation* excitation, MOMBase* technique);
    ~NetworkSolver();

    NetworkSolver(const NetworkSolver&) = delete;
    NetworkSolver& operator=(const NetworkSolver&) = delete;

    // Before the main solve of every right-hand side: brings every network's
    // matrices to the technique's frequency, recounts the ports, solves the
    // network equations and subtracts the port excitation from the
    // technique's right-hand side. Without networks it changes nothing.
    void Prepare();
    // After the main solve: the port voltages of every network (plain ports
    // from the port excitation, source ports from their AFVS) and the
    // network currents from them.
    void UpdatePorts();
    // The current (amperes) that the networks draw at a source port on
    // segment: true and the current, or false and 0 when segment is no
    // source port.
    bool GetPortCurrent(int segment, Complex& current) const;

private:
    // The first AFVS on segment (its index 1..count), or 0.
    int FindAFVS(int segment) const;
    // Appends segment to the source ports (with its AFVS voltage) or to the
    // plain ports when it is in neither list yet.
    void FindPort(int segment);
    // The plain and source ports of every network, port 1 before port 2.
    void CountPorts();
    // Counts the ports and makes the network matrix (K x K) and the other
    // terms of the equations, all zero.
    void CreateNetworkSystem();
    // Adds every network's admittances to the equations (the coupling terms
    // of a port with a known voltage go to the right-hand side and to the
    // source ports' currents).
    void AddNetworks();
    // The structure's response at every plain port to a unit excitation at
    // each plain port: the basis coefficients alone, since the known currents
    // of slope-discontinuity sources belong to the excitation, not to the
    // response.
    void ComputePortCurrents();
    // The port-excitation right-hand side: the currents that rightHandSide
    // alone drives at the plain ports.
    void ApplyToVector(const ArrayComplex& rightHandSide);
    // Solves the network equations and subtracts the excitation from
    // rightHandSide at every plain port.
    void FactorNetworkSystem(ArrayComplex& rightHandSide);
    // Every network port on segment gets voltage.
    void SetPortVoltage(int segment, const Complex& voltage);

    NECSegST* structure_;
    Excitation* excitation_;
    MOMBase* technique_;
    // Segment numbers of the ports; a position is an index + 1.
    std::vector<int> plainPorts_;
    std::vector<int> sourcePorts_;
    // Per source port: the AFVS voltage (volts) and the network current term
    // (amperes over the wavelength).
    std::vector<Complex> sourceVoltages_;
    std::vector<Complex> sourceCurrents_;
    // Per plain port (1..K): the known share of the network equations'
    // right-hand side, then the port excitation that solves them.
    ArrayComplex plainRightHandSide_;
    ArrayComplex portExcitation_;
    // Source port m, plain port k at m * K + k (0-based): the coupling that
    // the networks give a source port from the plain ports' excitation.
    std::vector<Complex> sourceCoupling_;
    // The K x K network equations; absent without plain ports.
    std::unique_ptr<BaseLinearSystem> networkMatrix_;
};

}  // namespace orvo
