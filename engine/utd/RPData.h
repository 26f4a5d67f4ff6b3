#pragma once
// The radiation pattern of a measured source, read once from its file: a
// table of rows "theta phi gain-theta gain-phi" (degrees and dB), or one
// RADIATION PATTERNS block of the print-out of an earlier run (with the
// input power of the POWER BUDGET before it). The rows are one or more cuts
// over theta, theta running fastest, one cut per phi; a direction takes the
// gains of the nearest row, and a direction beyond the table those of the
// nearest row at its border.
//
// The pattern has its own frame, turned by the source's three rotation
// angles; a direction is looked up by its angles in that frame.

#include <string>
#include <vector>

#include "String.h"
#include "Vector3.h"

namespace orvo {

class Surface;

class RPData {
public:
    // Reads fileName: fileType 1 the patternNumber-th (1-based) RADIATION
    // PATTERNS block of a print-out, any other type a table. gainOffset (dB)
    // is added to every gain; the frame is turned by the rotations about x,
    // y, z (degrees). A file that cannot be read or holds no usable pattern
    // is a fatal error naming it; IsValid is false then.
    RPData(const String& fileName, int fileType, int patternNumber, double gainOffset,
           double rotationX, double rotationY, double rotationZ);

    bool IsValid() const { return valid_; }
    // The gains (dB, with the offset) of the direction (theta, phi), radians,
    // in the structure's frame.
    void GainAt(double theta, double phi, double& thetaGain, double& phiGain) const;
    // The same for a unit direction, with the pattern's own theta-hat and
    // phi-hat there, in the structure's frame: the polarisations the two
    // gains belong to.
    void Lookup(const Vector3& direction, double& thetaGain, double& phiGain, Vector3& thetaHat,
                Vector3& phiHat) const;
    // The pattern's z and x axes in the structure's frame (unit vectors).
    const Vector3& ZAxis() const { return zAxis_; }
    const Vector3& XAxis() const { return xAxis_; }
    // Mirrors the pattern's frame in the surface.
    void ReflectIn(const Surface& surface);
    // Takes the frame of original, a pattern this one is a copy of: undoes
    // every ReflectIn exactly.
    void RestoreFrame(const RPData& original);

    // Watts: 1 for a table, the print-out's input power otherwise.
    double InputPower() const { return inputPower_; }
    double GainOffset() const { return gainOffset_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }

private:
    struct Row {
        double theta;
        double phi;
        double thetaGain;
        double phiGain;
    };

    // The rows of the text's lines; false after a fatal error.
    bool ReadPrintout(const std::vector<std::string>& lines, int patternNumber);
    void ReadTable(const std::vector<std::string>& lines);
    // Appends the rows of lines from first on up to the first line that
    // does not start with count numbers.
    void ReadRows(const std::vector<std::string>& lines, std::size_t first, int count);
    // The cuts and steps of the rows read; false after a fatal error.
    bool Analyse();
    // The index (0-based) of the nearest of count values from first by step;
    // periodic over 360 degrees when periodic is set.
    static int NearestIndex(double value, double first, double step, int count, bool periodic);

    std::string fileName_;
    std::vector<Row> rows_;
    double inputPower_ = 1.0;
    double gainOffset_;
    Vector3 xAxis_;
    Vector3 yAxis_;
    Vector3 zAxis_;
    // The cuts: rowsPerCut rows over theta from firstTheta by thetaStep, in
    // cutCount cuts over phi from firstPhi by phiStep (degrees).
    int rowsPerCut_ = 0;
    int cutCount_ = 0;
    double firstTheta_ = 0.0;
    double thetaStep_ = 0.0;
    double firstPhi_ = 0.0;
    double phiStep_ = 0.0;
    bool valid_ = false;
};

}  // namespace orvo
