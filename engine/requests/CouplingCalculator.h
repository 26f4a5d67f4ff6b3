#pragma once
// The maximum coupling between ports of the structure (CP cards). A group of
// CP cards names the ports, each a wire segment. At a frequency every port is
// driven in turn with a 1 V applied-field source while the others are
// short-circuited; the port currents give the short-circuit admittances, and
// every pair of ports gets its maximum available coupling with the load
// impedance at the second port and the input impedance at the first that
// realise it: the ISOLATION DATA block.
//
// The structure, path finder, environment, excitation and MoM technique are
// borrowed from the model. Ports are numbered 1..count in the order added;
// segment numbers are the absolute 1-based ones. Admittances in siemens,
// impedances in ohms, frequencies in MHz.

#include <memory>
#include <vector>

#include "Complex.h"

namespace orvo {

class AFVS;
class Environment;
class Excitation;
class MOMBase;
class NECSegST;
class PathFinder;

class CouplingCalculator {
public:
    CouplingCalculator(NECSegST* structure, PathFinder* pathFinder, Environment* environment,
                       Excitation* excitation, MOMBase* technique);

    CouplingCalculator(const CouplingCalculator&) = delete;
    CouplingCalculator& operator=(const CouplingCalculator&) = delete;

    // The technique that drives the ports from now on (borrowed), where the
    // model has made its technique again.
    void SetTechnique(MOMBase* technique) { technique_ = technique; }
    // Forgets every port and admittance (a new CP group).
    void Clear();
    // Appends the port on segment (absolute number).
    void AddPort(int segment);
    int PortCount() const { return static_cast<int>(ports_.size()); }

    // The admittances at frequency: the excitation's sources are deleted,
    // each port is driven alone with 1 V through the technique (networks
    // included), and the excitation is left without sources.
    void Compute(double frequency);
    // The FREQUENCY lines and the ISOLATION DATA block at frequency into the
    // run's output file; computes the admittances first.
    void Print(double frequency);

    // The short-circuit admittance of the last Compute: the current at port
    // row (amperes) when port column alone is driven with 1 V. On the
    // diagonal it includes the current of a network attached to the port.
    const Complex& Admittance(int row, int column) const;

private:
    // A 1 V applied-field source on segment, tag 0, no impedance table.
    std::unique_ptr<AFVS> CreateSource(int segment, const Complex& voltage) const;
    // The row of the pair (i, j), i < j, into the output file.
    void PrintPair(int i, int j) const;

    NECSegST* structure_;
    PathFinder* pathFinder_;
    Environment* environment_;
    Excitation* excitation_;
    MOMBase* technique_;
    // The ports' segment numbers.
    std::vector<int> ports_;
    // Admittance(row, column) at (row - 1) * count + column - 1.
    std::vector<Complex> admittances_;
};

}  // namespace orvo
