#pragma once
// One near-field request of the run settings: the fields of the NEC NE
// (electric) or NH (magnetic) card. Points in metres, or a radius in metres
// and angles in degrees for spherical ones.

#include <array>
#include <cstdio>

#include "MatlabValue.h"

namespace geomod {

class ORVOFile;

class NearField {
public:
    // magnetic: 0 electric, else magnetic; spherical: 0 rectangular, 1
    // spherical points; counts along the three coordinates; the first point
    // and the steps (x, y, z or r, theta, phi).
    NearField(int magnetic, int spherical, const std::array<int, 3>& counts,
              const std::array<float, 6>& values);
    // From its structure-file record; IsComplete tells whether it was whole.
    explicit NearField(std::FILE* file);

    // The 1 x 10 row of the settings editor: the field-type code (1 + 2
    // magnetic + spherical), the counts, the first point and the steps.
    plugin::MatlabValue GetMatlabValues() const;
    // The NE or NH card.
    void WriteCard(ORVOFile& deck) const;
    // The structure-file record. Read gives 1 when the whole record was
    // read, else 0 and the request is as before.
    int Read(std::FILE* file);
    void Write(std::FILE* file) const;
    int IsComplete() const { return complete_; }

private:
    int magnetic_ = 0;
    int spherical_ = 0;
    std::array<int, 3> counts_{};
    std::array<float, 6> values_{};
    int complete_ = 1;
};

}  // namespace geomod
