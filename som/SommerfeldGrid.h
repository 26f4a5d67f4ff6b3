#pragma once
// The interpolation grids of a Sommerfeld ground for one ground and one
// frequency, as Somnec fills them: three complex tables of the correction
// field of a current element over the ground, and their description.
//
// A grid point is given by R, the distance in wavelengths from the image of
// the source point (below the ground) to the observation point, and THET, the
// elevation angle of that vector above the ground plane in radians. Grid 1
// covers R 0 to 0.2 at THET 0 to 90 degrees, grid 2 R 0.2 to 1 at THET 0 to
// 20 degrees, grid 3 R 0.2 to 1 at THET 20 to 90 degrees.
//
// Element (ir, ith, c) of a table, all 1-based and the first index fastest,
// holds component c (1 ERV, 2 EZV, 3 ERH, 4 EPH) at distance point ir and
// angle point ith, multiplied by -j 4.77147 R e^(j 2 pi R), which removes the
// phase and 1/R decay of the point so that the values vary smoothly.

#include "Array3DComplex.h"
#include "ArrayDouble.h"
#include "ArrayInt.h"

namespace orvo {

struct SommerfeldGrid {
    // The number of grids, and of components at each grid point.
    static constexpr int kGrids = 3;
    static constexpr int kComponents = 4;

    // All zero until Somnec fills them.
    Array3DComplex grid1{11, 10, kComponents};
    Array3DComplex grid2{17, 5, kComponents};
    Array3DComplex grid3{9, 8, kComponents};

    // The description, element g for grid g: the first distance R(1) and the
    // distance step DR in wavelengths, the first angle THET(1) and the angle
    // step DTH in radians, the numbers of distance points NR and of angle
    // points NTH.
    ArrayDouble firstDistance{kGrids};
    ArrayDouble distanceStep{kGrids};
    ArrayDouble firstAngle{kGrids};
    ArrayDouble angleStep{kGrids};
    ArrayInt distanceCount{kGrids};
    ArrayInt angleCount{kGrids};

    // Table g (1..3).
    Array3DComplex& Table(int g) { return g == 1 ? grid1 : (g == 2 ? grid2 : grid3); }
    const Array3DComplex& Table(int g) const { return g == 1 ? grid1 : (g == 2 ? grid2 : grid3); }
};

}  // namespace orvo
