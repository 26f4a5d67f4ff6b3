#pragma once
// Steers the relaxation factor omega of SIMSolver from the history of its
// errors: omega moves by delta omega in the direction that improved the
// error, a diverging step is rejected (and, when delta omega is not 0, the
// SIM iteration retries from the last accepted residual and excitation), and
// omega stays within [0, 2 - delta omega].

#include <cstddef>

#include "ArrayComplex.h"
#include "PVector.h"

namespace orvo {

class OmegaController {
public:
    // dimension unknowns; historySize is the room first made for the
    // history (the iteration limit); omega starts at startingOmega.
    OmegaController(int dimension, int historySize, double startingOmega, double deltaOmega);

    // Zeroes the saved residual and excitation, forgets the history and sets
    // omega to the starting omega; the direction stays.
    void Reset();
    // Judges the iteration whose residual, excitation and average error are
    // given and returns the new omega. counted becomes 1 when the iteration
    // was accepted, 0 when rejected; a rejection with a non-zero delta
    // restores residual and excitation to the last accepted ones.
    double Update(ArrayComplex& residual, ArrayComplex& excitation, double error, int& counted);

    double Omega() const { return omega_; }
    double StartingOmega() const { return startingOmega_; }
    double DeltaOmega() const { return deltaOmega_; }
    // +1 while omega is being increased, -1 while decreased.
    int Direction() const { return direction_; }
    int Count() const { return count_; }

private:
    // One judged iteration.
    struct Record {
        double error;
        // (previous error - error) / previous error; 9999 for the first.
        double improvement;
        double omega;
    };

    void Append(double error, double improvement);
    // True when the newest record's improvement is accepted; moves omega.
    bool Judge(double improvement);
    // Moves omega by delta in the current direction (keep) or in the other
    // one, turning the direction round; then clamps omega.
    void Adjust(bool keep);
    void Save(const ArrayComplex& residual, const ArrayComplex& excitation);

    PVector<Record> history_;
    ArrayComplex savedErrorFields_;
    ArrayComplex savedExcitation_;
    int count_ = 0;
    double omega_;
    double deltaOmega_;
    double startingOmega_;
    int direction_;
};

}  // namespace orvo
