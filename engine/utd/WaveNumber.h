#pragma once
// The frequency record of the UTD edges, cylinders and end caps. Their
// geometry is held in wavelengths of the current frequency, so the wavelength
// stays 1 and the wave number 2 pi; only the frequency (MHz) changes.

#include "Constants.h"

namespace orvo {

struct WaveNumber {
    double wavelength = 1.0;               // wavelengths
    double k = 2.0 * PI;                   // radians per wavelength
    double frequencyMHz = SPEED_OF_LIGHT;  // MHz; one wavelength is one metre
};

}  // namespace orvo
