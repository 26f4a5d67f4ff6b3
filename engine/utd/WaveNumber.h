#pragma once
// The frequency record of the UTD edges, cylinders and end caps. Their
// geometry is held in wavelengths of the current frequency, so the wavelength
// stays 1 and the wave number 2 pi; only the frequency (MHz) changes.

#include "Constants.h"

namespace orvo {

struct WaveNumber {
    float wavelength = 1.0f;              // wavelengths
    float k = 2.0f * PI;                  // radians per wavelength
    float frequencyMHz = SPEED_OF_LIGHT;  // MHz; one wavelength is one metre
};

}  // namespace orvo
