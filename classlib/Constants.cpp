#include "Constants.h"

#include <cmath>

double SQRT_PI = 0.0;
double TWO_OVER_SQRT_PI = 0.0;
double HALF_PI = 0.0;
double DEG_TO_RAD = 0.0;
double EULER_GAMMA = 0.0;
double EPS0 = 0.0;
double ETA0 = 0.0;
double TWO_PI_ETA0 = 0.0;
double ETA0_OVER_TWO_PI = 0.0;
Complex J_ONE;
Complex J_TWO_PI;
Complex MINUS_J_HALF_ETA0;
Complex J_ETA_OVER_8PI2;

// The multiples of pi are exact to double precision, so that phases built
// from them stay consistent with the sines and cosines they enter; the
// physical constants keep the engine's published values.
void InitConstants() {
    SQRT_PI = std::sqrt(PI);
    TWO_OVER_SQRT_PI = 2.0 / SQRT_PI;
    HALF_PI = PI / 2.0;
    DEG_TO_RAD = PI / 180.0;
    EULER_GAMMA = 0.5772157;
    EPS0 = 8.85e-12;
    ETA0 = 376.73;
    TWO_PI_ETA0 = 2367.067;
    ETA0_OVER_TWO_PI = 59.958;
    J_ONE = Complex(0.0, 1.0);
    J_TWO_PI = Complex(0.0, 2.0 * PI);
    MINUS_J_HALF_ETA0 = Complex(0.0, -188.367);
    J_ETA_OVER_8PI2 = Complex(0.0, 4.7713413);
}
