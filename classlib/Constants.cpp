#include "Constants.h"

float SQRT_PI = 0.0f;
float TWO_OVER_SQRT_PI = 0.0f;
float HALF_PI = 0.0f;
float DEG_TO_RAD = 0.0f;
float EULER_GAMMA = 0.0f;
float EPS0 = 0.0f;
float ETA0 = 0.0f;
float TWO_PI_ETA0 = 0.0f;
float ETA0_OVER_TWO_PI = 0.0f;
Complex J_ONE;
Complex J_TWO_PI;
Complex MINUS_J_HALF_ETA0;
Complex J_ETA_OVER_8PI2;

// The values are fixed single-precision numbers, given to the digits that
// determine each float; nothing is computed at run time.
void InitConstants() {
    SQRT_PI = 1.7724539f;
    TWO_OVER_SQRT_PI = 1.1283792f;
    HALF_PI = 1.5707964f;
    DEG_TO_RAD = 0.017453292f;
    EULER_GAMMA = 0.5772157f;
    EPS0 = 8.85e-12f;
    ETA0 = 376.73f;
    TWO_PI_ETA0 = 2367.067f;
    ETA0_OVER_TWO_PI = 59.958f;
    J_ONE = Complex(0.0f, 1.0f);
    J_TWO_PI = Complex(0.0f, 6.2831855f);
    MINUS_J_HALF_ETA0 = Complex(0.0f, -188.367f);
    J_ETA_OVER_8PI2 = Complex(0.0f, 4.7713413f);
}
