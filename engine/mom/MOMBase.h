#pragma once
// The method-of-moments solution of one wire structure, one frequency at a
// time. There is one unknown per segment: the coefficient of the segment's
// basis function. The stage machine of the Interface drives a technique
// through SetFrequency, FillAndFactor, then per right-hand side
// SetupExcitation and Solve, and PrintResults once per frequency. After a
// solve every segment holds its current (normalised to the wavelength: the
// current in amperes is the wavelength in metres times the stored value) and
// radiates from it in every later field evaluation.
//
// The technique owns its linear system and the network solver; the
// structure, the path finder, the excitation and the boundary condition are
// borrowed from the model. Segment and unknown numbers are 1-based.

#include <memory>
#include <vector>

#include "ArrayComplex.h"
#include "NetworkSolver.h"

namespace orvo {

class BaseLinearSystem;
class BoundaryCondition;
class Current;
class ElecField;
class Excitation;
class NECSeg;
class NECSegST;
class PathFinder;

class MOMBase {
public:
    virtual ~MOMBase();

    MOMBase(const MOMBase&) = delete;
    MOMBase& operator=(const MOMBase&) = delete;

    // Frequency stage (MHz): the path finder rescales the structure, the UTD
    // objects and the grounds to wavelengths at it.
    virtual void SetFrequency(double frequency);
    // Fill-and-factor stage: the matrix of the current frequency.
    virtual void FillAndFactor() = 0;
    // Excitation stage, once per right-hand side: the sources' share of the
    // right-hand side at the current frequency.
    virtual void SetupExcitation();
    // Solve stage: solves for the right-hand side (with the networks when
    // includeNetworks is not 0) and leaves the solved current on every
    // segment and in every segment source.
    virtual void Solve(int includeNetworks) = 0;
    // The report of the frequency after its first solve, into the run's
    // output file; the solve's held warnings (SolverWarningHold) come
    // under its heading.
    virtual void PrintResults();
    // The FREQUENCY heading of a frequency's report (MHz) into the run's
    // output file; the run without wires prints it too.
    static void PrintFrequencyHeader(double frequency);

    // The print switches of the run (PT I1 and PQ I1): -1 suppresses the
    // currents or the charge densities of the report.
    void SetOptions(int currentsOption, int chargesOption);

    // The field of source segment, radiating with its current's parts, at the
    // centre of observation segment, over every path of the path finder, with
    // its tangential parts along observation. Lent from the field pool: the
    // caller releases it.
    ElecField* InteractionField(int observation, int source) const;
    // The same for a radiator that stands for a source segment (a copy that
    // one thread may mirror in place). Where the path finder adds nothing to
    // the radiator's own field, its tangential parts alone
    // (NECSeg::TangentialThinWireField).
    ElecField* InteractionField(int observation, NECSeg& source) const;

    // The right-hand side before a solve, the segment-centre currents
    // (normalised to the wavelength) after it; elements 1..N.
    const ArrayComplex& Vector() const { return vector_; }
    // N, the segments of the structure.
    int Unknowns() const { return unknowns_; }
    // NP, the segments of the first symmetric cell (N without symmetry).
    int CellUnknowns() const { return cellUnknowns_; }
    // The structure's symmetry flag: positive plane, negative rotational, 0
    // none.
    int SymmetryWord() const { return symmetryWord_; }
    // MHz and metres.
    double Frequency() const { return frequency_; }
    double Wavelength() const { return wavelength_; }

protected:
    // All borrowed; unknowns is the structure's segment count.
    MOMBase(NECSegST* structure, PathFinder* pathFinder, Excitation* excitation,
            BoundaryCondition* boundaryCondition, int unknowns);

    // Fills the matrix of the current frequency; the segments carry unit
    // current parts.
    virtual void FillMatrix() = 0;

    // Every segment's current to unit parts, so that the fields the path
    // finder returns are those of the bare basis parts.
    void ResetSegmentCurrents();
    // Turns x, the solved basis coefficients, into the segments' currents
    // (with the known currents of the slope-discontinuity sources unless
    // withSourceCurrents is false) and x into the segment-centre currents.
    // False after a fatal error.
    bool BuildCurrents(ArrayComplex& x, bool withSourceCurrents = true);
    // Gives the networks their port values, then hands the solved currents
    // to the segment sources (amperes; an AFVS on a network port also feeds
    // the network).
    void UpdateSources();
    // The solution of the linear system for b, from a zero start vector.
    ArrayComplex SolveSystem(const ArrayComplex& b);

    // False when the system could not be made (after a configuration error).
    bool HasLinearSystem() const { return linearSystem_ != nullptr; }
    BaseLinearSystem& LinearSystem() { return *linearSystem_; }
    void SetLinearSystem(std::unique_ptr<BaseLinearSystem> system);
    ArrayComplex& MutableVector() { return vector_; }
    NECSegST& Structure() const { return *structure_; }
    const PathFinder& Paths() const { return *pathFinder_; }
    const BoundaryCondition& Terms() const { return *boundaryCondition_; }
    BoundaryCondition& MutableTerms() { return *boundaryCondition_; }
    NetworkSolver& Networks() { return networkSolver_; }

private:
    // The network solver calls back for its extra solves.
    friend class NetworkSolver;

    // The current of every segment, cleared, into currents_; false (after a
    // fatal error) when a segment has none.
    bool CollectClearedCurrents();
    // Adds factor times every term of the last basis computation to the
    // current of the term's segment.
    void AddTermsToCurrents(const Complex& factor);

    std::unique_ptr<BaseLinearSystem> linearSystem_;
    NECSegST* structure_;
    PathFinder* pathFinder_;
    Excitation* excitation_;
    BoundaryCondition* boundaryCondition_;
    NetworkSolver networkSolver_;
    // The segments' currents while they are built; owned by the segments.
    std::vector<Current*> currents_;
    ArrayComplex vector_;
    int unknowns_;
    int cellUnknowns_;
    int symmetryWord_;
    double wavelength_;
    double frequency_;
    int currentsOption_ = 1;
    int chargesOption_ = -1;
};

}  // namespace orvo
