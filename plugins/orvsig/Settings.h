#pragma once
// The settings that every class of the gridding reads: the distance
// tolerance, the frequency, the symmetry planes of the SIG deck and the log
// of the run. They are set to their defaults at the start of every call, so
// no call depends on the one before it.

#include <memory>

namespace orvsig {

class OutputFile;

struct Settings {
    // Points closer than this in every coordinate are one point (metres).
    float distanceTolerance = 0.001f;
    // The frequency of the FR card (MHz); the wavelength is 299.8 / frequency.
    float frequencyMHz = 299.8f;
    // Symmetry about the plane x = 0 (yz) and y = 0 (xz); non-zero is on.
    int yzSymmetry = 0;
    int xzSymmetry = 0;
    // Set while the plug-in runs inside a host: warnings go to the log only.
    int matlabMode = 0;
    // The log of the run, when open (not owned).
    OutputFile* logFile = nullptr;
};

// The one instance of the loaded plug-in.
Settings& GridSettings();

// Resets everything but matlabMode to its default.
void ResetSettings();

// The wavelength in metres at the current frequency.
float Wavelength();

// "Warning - <text> \n" into the log (and on the console outside a host).
void LogWarning(const char* text);
// The console half of LogWarning alone.
void ConsoleWarning(const char* text);
// Text into the log when it is open.
void LogText(const char* text);

// 1 when |a - b| is below the distance tolerance.
int WithinTolerance(float a, float b);

// atan2(a, b) in radians; for b exactly 0, +pi/2 when a > 0, else -pi/2.
double PlanarAngle(double a, double b);
// x minus its integer part (truncated toward zero).
double Fraction(double x);

}  // namespace orvsig
