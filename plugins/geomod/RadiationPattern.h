#pragma once
// One radiation-pattern request of the run settings: the fields of the NEC
// RP card. Angles in degrees, the radius in metres.

#include <array>
#include <cstdio>

#include "MatlabValue.h"

namespace geomod {

class ORVOFile;

class RadiationPattern {
public:
    // integers: mode, theta count, phi count and the output digits X, N, D,
    // A; reals: first theta, first phi, theta step, phi step, radius and
    // gain normalisation.
    RadiationPattern(const std::array<int, 7>& integers, const std::array<float, 6>& reals);
    // From its structure-file record; IsComplete tells whether it was whole.
    explicit RadiationPattern(std::FILE* file);

    // The 1 x 13 row of the settings editor: the integers, then the reals.
    plugin::MatlabValue GetMatlabValues() const;
    // The RP card, with XNDA = 1000 X + 100 N + 10 D + A.
    void WriteCard(ORVOFile& deck) const;
    // The structure-file record. Read gives 1 when the whole record was
    // read, else 0 and the request is as before.
    int Read(std::FILE* file);
    void Write(std::FILE* file) const;
    int IsComplete() const { return complete_; }

private:
    std::array<int, 7> integers_{};
    std::array<float, 6> reals_{};
    int complete_ = 1;
};

}  // namespace geomod
