#include "RPData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Constants.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "Surface.h"

namespace orvo {

namespace {

const char* const kPatternTitle = "- - - RADIATION PATTERNS - - -";
const char* const kBudgetTitle = "- - - POWER BUDGET - - -";
// The longest line a pattern file may hold.
constexpr int kLongestLine = 4096;
// Two angles of a table closer than this (degrees) are the same angle.
constexpr double kSameAngle = 1e-9;
// The highest gain (dB, the offset included) a pattern may hold: its power
// 1e100 and the fields' squares stay far inside the doubles' range, and the
// gain columns of a pattern print-out hold it.
constexpr double kHighestGain = 1000.0;

// The first count numbers of line into values; false when the line does
// not start with count numbers.
bool LeadingNumbers(const std::string& line, int count, double* values) {
    const char* text = line.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        values[i] = std::strtod(text, &end);
        if (end == text || !std::isfinite(values[i])) return false;
        text = end;
    }
    return true;
}

bool Contains(const std::string& line, const char* text) {
    return line.find(text) != std::string::npos;
}

}  // namespace

RPData::RPData(const String& fileName, int fileType, int patternNumber, double gainOffset,
               double rotationX, double rotationY, double rotationZ)
    : fileName_(fileName.Text()), gainOffset_(gainOffset) {
    const RotationMatrix orientation(rotationX, rotationY, rotationZ);
    xAxis_ = Vector3(1.0, 0.0, 0.0);
    yAxis_ = Vector3(0.0, 1.0, 0.0);
    zAxis_ = Vector3(0.0, 0.0, 1.0);
    orientation.Rotate(xAxis_);
    orientation.Rotate(yAxis_);
    orientation.Rotate(zAxis_);
    // Only a regular file has an end: a directory reads as no line at all
    // and a device such as /dev/urandom as lines without end.
    std::error_code notChecked;
    const std::filesystem::file_status status = std::filesystem::status(fileName_, notChecked);
    if (std::filesystem::is_directory(status)) {
        ReportError("RPData", "The pattern file <%s> is a directory, not a file",
                    fileName_.c_str());
        return;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        ReportError("RPData", "The pattern file <%s> is not a regular file", fileName_.c_str());
        return;
    }
    std::ifstream file(fileName_);
    if (!file) {
        ReportError("RPData", "Cannot open the pattern file <%s>", fileName_.c_str());
        return;
    }
    std::vector<std::string> lines;
    // Lines are read into a buffer of fixed size: no line of a table or a
    // print-out comes near it, and a file without line ends cannot take the
    // memory.
    char buffer[kLongestLine + 1];
    while (file.getline(buffer, sizeof buffer)) lines.emplace_back(buffer);
    if (!file.eof()) {
        ReportError("RPData", "A line of the pattern file <%s> is longer than %i characters",
                    fileName_.c_str(), kLongestLine);
        return;
    }
    if (fileType == 1) {
        if (!ReadPrintout(lines, patternNumber)) return;
    } else {
        ReadTable(lines);
    }
    valid_ = Analyse();
}

bool RPData::ReadPrintout(const std::vector<std::string>& lines, int patternNumber) {
    std::size_t block = lines.size();
    int found = 0;
    for (std::size_t i = 0; i < lines.size() && found < patternNumber; ++i) {
        if (Contains(lines[i], kPatternTitle) && ++found == patternNumber) block = i;
    }
    if (block == lines.size()) {
        ReportError("RPData", "Radiation pattern %i not found", patternNumber);
        return false;
    }
    // The input power of the run that printed this pattern: the last power
    // budget before it (a sweep prints one per frequency).
    bool havePower = false;
    for (std::size_t i = 0; i < block; ++i) {
        if (!Contains(lines[i], kBudgetTitle) || i + 2 >= block) continue;
        std::istringstream words(lines[i + 2]);
        std::string word;
        if (!(words >> word >> word >> word >> word)) continue;
        double power = 0.0;
        if (!LeadingNumbers(word, 1, &power)) {
            ReportError("RPData", "The input power %s of the power budget in <%s> is not a number",
                        word.c_str(), fileName_.c_str());
            return false;
        }
        inputPower_ = power;
        havePower = true;
    }
    if (!havePower) {
        inputPower_ = 1.0;
        ReportWarning("RPData", "Input power not found - assumed 1W");
    }
    for (std::size_t i = block + 1; i < lines.size(); ++i) {
        if (Contains(lines[i], "ANGLES")) {
            // Two more title lines follow the one with ANGLES.
            ReadRows(lines, i + 3, 5);
            break;
        }
    }
    return true;
}

void RPData::ReadTable(const std::vector<std::string>& lines) { ReadRows(lines, 0, 4); }

void RPData::ReadRows(const std::vector<std::string>& lines, std::size_t first, int count) {
    double values[5] = {};
    for (std::size_t i = first; i < lines.size() && LeadingNumbers(lines[i], count, values); ++i) {
        rows_.push_back(Row{values[0], values[1], values[2], values[3]});
    }
}

bool RPData::Analyse() {
    if (rows_.empty()) {
        ReportError("MeasuredSource", "Number of radiation pattern points = 0");
        return false;
    }
    double highest = rows_[0].thetaGain;
    for (const Row& row : rows_) highest = std::max({highest, row.thetaGain, row.phiGain});
    if (!(highest + gainOffset_ <= kHighestGain)) {
        ReportError("RPData",
                    "The pattern in <%s> reaches a gain of %g dB with its offset of %g dB: a "
                    "source's gains must not exceed %g dB",
                    fileName_.c_str(), highest + gainOffset_, gainOffset_, kHighestGain);
        return false;
    }
    const int rowCount = static_cast<int>(rows_.size());
    firstTheta_ = rows_[0].theta;
    firstPhi_ = rows_[0].phi;
    rowsPerCut_ = 1;
    while (rowsPerCut_ < rowCount &&
           std::fabs(rows_[static_cast<std::size_t>(rowsPerCut_)].phi - firstPhi_) < kSameAngle) {
        ++rowsPerCut_;
    }
    if (rowCount % rowsPerCut_ != 0) {
        ReportError("RPData",
                    "The pattern in <%s> has cuts of unequal length (%i rows, %i in the first)",
                    fileName_.c_str(), rowCount, rowsPerCut_);
        return false;
    }
    cutCount_ = rowCount / rowsPerCut_;
    thetaStep_ = rowsPerCut_ > 1 ? rows_[1].theta - firstTheta_ : 0.0;
    phiStep_ = cutCount_ > 1 ? rows_[static_cast<std::size_t>(rowsPerCut_)].phi - firstPhi_ : 0.0;
    if ((rowsPerCut_ > 1 && std::fabs(thetaStep_) < kSameAngle) ||
        (cutCount_ > 1 && std::fabs(phiStep_) < kSameAngle)) {
        ReportError("RPData", "The pattern in <%s> repeats a direction: no step between its rows",
                    fileName_.c_str());
        return false;
    }
    return true;
}

int RPData::NearestIndex(double value, double first, double step, int count, bool periodic) {
    if (count <= 1) return 0;
    double offset = value - first;
    if (periodic) offset -= 360.0 * std::floor(offset / 360.0);
    const double last = (count - 1) * step;
    // Past the last cut of a full turn the first one may be nearer.
    if (periodic && offset > last && 360.0 - offset < offset - last) return 0;
    const double index = std::floor(offset / step + 0.5);
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

void RPData::GainAt(double theta, double phi, double& thetaGain, double& phiGain) const {
    const Vector3 direction(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                            std::cos(theta));
    Vector3 thetaHat;
    Vector3 phiHat;
    Lookup(direction, thetaGain, phiGain, thetaHat, phiHat);
}

void RPData::Lookup(const Vector3& direction, double& thetaGain, double& phiGain, Vector3& thetaHat,
                    Vector3& phiHat) const {
    // The direction's angles in the pattern's own frame.
    const double localTheta = std::acos(std::clamp(direction.Dot(zAxis_), -1.0, 1.0));
    double localPhi = std::atan2(direction.Dot(yAxis_), direction.Dot(xAxis_));
    if (localPhi < 0.0) localPhi += 2.0 * PI;
    thetaHat = xAxis_ * (std::cos(localTheta) * std::cos(localPhi)) +
               yAxis_ * (std::cos(localTheta) * std::sin(localPhi)) - zAxis_ * std::sin(localTheta);
    phiHat = yAxis_ * std::cos(localPhi) - xAxis_ * std::sin(localPhi);
    thetaGain = phiGain = -999.99;
    if (!valid_) return;
    const double degrees = 180.0 / PI;
    const int i = NearestIndex(localTheta * degrees, firstTheta_, thetaStep_, rowsPerCut_, false);
    const int j = NearestIndex(localPhi * degrees, firstPhi_, phiStep_, cutCount_, true);
    const Row& row = rows_[static_cast<std::size_t>(j * rowsPerCut_ + i)];
    thetaGain = row.thetaGain + gainOffset_;
    phiGain = row.phiGain + gainOffset_;
}

void RPData::ReflectIn(const Surface& surface) {
    // Every axis mirrored: a direction d from the image sees what the
    // mirror image of d sees from the source.
    zAxis_ = surface.MirrorDirection(zAxis_);
    xAxis_ = surface.MirrorDirection(xAxis_);
    yAxis_ = surface.MirrorDirection(yAxis_);
}

void RPData::RestoreFrame(const RPData& original) {
    xAxis_ = original.xAxis_;
    yAxis_ = original.yAxis_;
    zAxis_ = original.zAxis_;
}

}  // namespace orvo
