#pragma once
// The limits of the segmentation checker: a warning and an error limit for
// each of seven ratios of wire segments, kept between sessions in the text
// file check.cfg under the installation directory and edited in MATLAB
// through the front end's limits editor. Each command makes its own
// Checker; only the file lasts.

#include <cstdio>

#include "MatlabValue.h"
#include "String.h"

namespace geomod {

class Checker {
public:
    // The fourteen limits, in declared order: segment length / wavelength;
    // length / radius with the extended and with the thin-wire kernel; length
    // / radius of segments at a junction; wavelength / radius (error limit
    // first); longer / shorter and larger / smaller radius at a junction.
    enum Limit {
        kLenLamW,
        kLenLamE,
        kLenRadETWKW,
        kLenRadETWKE,
        kLenRadTWKW,
        kLenRadTWKE,
        kJunLenRadW,
        kJunLenRadE,
        kLamRadE,
        kLamRadW,
        kJunLenLenW,
        kJunLenLenE,
        kJunRadRadW,
        kJunRadRadE,
        kLimitCount
    };

    // Every limit 0; the file is VAZEDIRIZ2/config/check.cfg (a warning and
    // c:/orvo/check.cfg when the variable is unset or empty).
    Checker();

    // Fills the limits from the file; 1 when read, 0 (after a warning) when
    // it cannot be opened, the limits then unchanged.
    int Read();
    // Writes all fourteen limits to the file; 1 when written whole, else 0
    // after a warning.
    int Write() const;
    // Reads one piece of a line of at most kPieceLength characters into
    // buffer (kPieceLength + 1 characters), without its line end; the last
    // character read: the line end, EOF or the piece's last character.
    static int ReadLine(std::FILE* file, char* buffer);

    // The limits of the MATLAB limits struct's fields that it has.
    void SetFromMatlab(const plugin::MatlabValue& limits);
    // The one number of a struct field; 0 after a warning for any other
    // count.
    float ExtractFloat(const plugin::MatlabValue& value) const;
    // The limits struct of the limits editor and the check's result: the
    // fourteen limits and modelError, the OR of the segments' error masks.
    plugin::MatlabValue GetMatlabValues(int modelError) const;
    // Runs the limits editor (orvrun orvcheck) on the limits of the file and
    // saves its answer; 1 when the edited limits were saved, 0 when the user
    // cancelled or the file could not be written.
    int SetCheckerLimits();

    float GetLimit(Limit limit) const { return limits_[limit]; }
    const String& GetConfigPath() const { return configPath_; }

    // The longest piece of a line of the file that is read at once.
    static constexpr int kPieceLength = 200;

private:
    String configPath_;
    float limits_[kLimitCount] = {};
};

}  // namespace geomod
