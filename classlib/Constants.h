#pragma once
// The engine's physical and mathematical constants. The globals are set once
// by InitConstants at the start of the engine and only read afterwards; until
// then they are zero. Pi and the speed of light are compile-time constants.

#include "Complex.h"

constexpr double PI = 3.14159265358979323846;
// The speed of light in metres times MHz: a wavelength in metres is
// SPEED_OF_LIGHT / (frequency in MHz).
constexpr double SPEED_OF_LIGHT = 299.7925;

extern double SQRT_PI;             // square root of pi
extern double TWO_OVER_SQRT_PI;    // 2 / square root of pi
extern double HALF_PI;             // pi / 2
extern double DEG_TO_RAD;          // degrees to radians
extern double EULER_GAMMA;         // Euler's constant
extern double EPS0;                // permittivity of free space, F/m
extern double ETA0;                // impedance of free space, ohms
extern double TWO_PI_ETA0;         // 2 pi ETA0, ohms
extern double ETA0_OVER_TWO_PI;    // ETA0 / (2 pi), ohms
extern Complex J_ONE;              // j
extern Complex J_TWO_PI;           // j 2 pi
extern Complex MINUS_J_HALF_ETA0;  // -j ETA0 / 2, ohms
extern Complex J_ETA_OVER_8PI2;    // j ETA0 / (8 pi squared), ohms

// Sets every constant above; called once, first of all, by the engine's entry.
void InitConstants();
