#pragma once
// Free functions for angles, phases and decibels, with fixed guards against
// degenerate arguments. Angles are in radians unless a name says degrees.

class Complex;

// The phase of c in degrees, atan2(im, re); 0 when both parts are below 1e-20
// in magnitude.
double PhaseDegrees(const Complex& c);

// acos x, but 0 for x >= 0.99 and pi for x <= -0.99: the wedge geometry and
// the angles of incidence rely on this snapping near the poles.
double SafeAcos(double x);

// atan2(y, x) when |x| > 1e-10; else pi/2 with the sign of y when
// |y| > 1e-10; else 0.
double PlanarAngle(double y, double x);

// atan2(y, x), or 0 when both arguments are below 1e-10 in magnitude.
double SafeAtan2(double y, double x);

// x when s > 0, else -x.
double ApplySign(double x, int s);

// x brought into [0, 2 pi); a result within 1e-6 of 2 pi becomes 0.
double WrapAngle(double x);

// Wraps theta into [0, 2 pi); a theta beyond pi is folded back to 2 pi - theta
// with phi turned by pi; then phi is wrapped. Both in and out, radians.
void NormalizeAngles(double& theta, double& phi);

// 10 log10 x; -999.99 for x below 1e-20.
double ToDecibels(double x);

double RadToDeg(double x);
double DegToRad(double x);

// The integer part of x (truncated toward zero), plus 1 when the remaining
// fraction is at least 0.5; a negative x is therefore truncated toward zero.
int Round(double x);
