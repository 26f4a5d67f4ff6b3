#pragma once
// The engine's physical and mathematical constants. The globals are set once
// by InitConstants at the start of the engine and only read afterwards; until
// then they are zero. Pi and the speed of light are compile-time constants.

#include "Complex.h"

// pi in single precision.
constexpr float PI = 3.1415927f;
// The speed of light in metres times MHz: a wavelength in metres is
// SPEED_OF_LIGHT / (frequency in MHz).
constexpr float SPEED_OF_LIGHT = 299.7925f;

extern float SQRT_PI;              // square root of pi
extern float TWO_OVER_SQRT_PI;     // 2 / square root of pi
extern float HALF_PI;              // pi / 2
extern float DEG_TO_RAD;           // degrees to radians
extern float EULER_GAMMA;          // Euler's constant
extern float EPS0;                 // permittivity of free space, F/m
extern float ETA0;                 // impedance of free space, ohms
extern float TWO_PI_ETA0;          // 2 pi ETA0, ohms
extern float ETA0_OVER_TWO_PI;     // ETA0 / (2 pi), ohms
extern Complex J_ONE;              // j
extern Complex J_TWO_PI;           // j 2 pi
extern Complex MINUS_J_HALF_ETA0;  // -j ETA0 / 2, ohms
extern Complex J_ETA_OVER_8PI2;    // j ETA0 / (8 pi squared), ohms

// Sets every constant above; called once, first of all, by the engine's entry.
void InitConstants();
