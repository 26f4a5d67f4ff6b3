/*
 * Keeps the one shared settings object and the small helpers around it: warnings and log text, the
 * wavelength, the tolerance test and plain numeric functions.
 */
#include "Settings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "OutputFile.h"

namespace orvsig {

Settings& GridSettings() {
    static Settings settings;
    return settings;
}

void ResetSettings() {
    // Saved first, because the assignment below overwrites the whole object.
    const int matlabMode = GridSettings().matlabMode;
    GridSettings() = Settings();
    GridSettings().matlabMode = matlabMode;
}

float Wavelength() { return 299.8f / GridSettings().frequencyMHz; }

void ConsoleWarning(const char* text) {
    if (!GridSettings().matlabMode) std::printf("Warning - %s \n", text);
}

void LogWarning(const char* text) {
    ConsoleWarning(text);
    if (GridSettings().logFile) GridSettings().logFile->Print("Warning - %s \n", text);
}

void LogText(const char* text) {
    if (GridSettings().logFile) GridSettings().logFile->Print("%s", text);
}

int WithinTolerance(float a, float b) {
    // A difference equal to the tolerance is already outside it.
    return std::fabs(a - b) < GridSettings().distanceTolerance ? 1 : 0;
}

double PlanarAngle(double a, double b) {
    // Both arguments 0 give -pi/2 here, where atan2 would give 0.
    if (b == 0.0) return a > 0.0 ? M_PI / 2 : -M_PI / 2;
    return std::atan2(a, b);
}

double Fraction(double x) { return x - std::trunc(x); }

}  // namespace orvsig
