#include "SimulationExcitation.h"

#include <algorithm>
#include <vector>

#include "MatlabArrays.h"
#include "ORVOFile.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

constexpr int kRecordVersion = 1;

// Polarisation codes and the EX types they are written as (type 3 - code).
constexpr int kLinear = 2;
constexpr int kRightElliptic = 1;
constexpr int kLeftElliptic = 0;

plugin::MatlabValue Row(const std::vector<double>& values) {
    return plugin::CreateMatlabMatrix(values, 1, values.size());
}

}  // namespace

PlaneWave::PlaneWave(int polarisation, int thetaCount, int phiCount, float theta, float phi,
                     float eta, float thetaStep, float phiStep, float axialRatio)
    : polarisation_(polarisation),
      thetaCount_(thetaCount),
      phiCount_(phiCount),
      angles_{theta, phi, eta, thetaStep, phiStep, axialRatio} {}

PlaneWave::PlaneWave(std::FILE* file) { complete_ = Read(file); }

void PlaneWave::WriteCard(ORVOFile& deck) const {
    const float* a = angles_;
    switch (polarisation_) {
        case kLinear:
            deck.WriteLinearPlaneWave(thetaCount_, phiCount_, a[0], a[1], a[2], a[3], a[4]);
            break;
        case kRightElliptic:
            deck.WriteRightEllipticPlaneWave(thetaCount_, phiCount_, a[0], a[1], a[2], a[3], a[4],
                                             a[5]);
            break;
        case kLeftElliptic:
            deck.WriteLeftEllipticPlaneWave(thetaCount_, phiCount_, a[0], a[1], a[2], a[3], a[4],
                                            a[5]);
            break;
        default:
            ReportWarning("PlaneWave", "Invalid polarisation in Write");
            break;
    }
}

plugin::MatlabValue PlaneWave::GetMatlabValues() const {
    const int exType = polarisation_ == kLinear ? 1 : (polarisation_ == kRightElliptic ? 2 : 3);
    std::vector<double> row = {static_cast<double>(exType), static_cast<double>(thetaCount_),
                               static_cast<double>(phiCount_)};
    row.insert(row.end(), std::begin(angles_), std::end(angles_));
    return Row(row);
}

SimulationExcitation* PlaneWave::Clone() const { return new PlaneWave(*this); }

void PlaneWave::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", kRecordVersion);
    std::fprintf(file, "%i %i %i %i ", typeCode_, polarisation_, thetaCount_, phiCount_);
    WriteRecordFloats(file, angles_, 6);
}

int PlaneWave::Read(std::FILE* file) {
    int version = 0;
    int integers[4] = {};
    float angles[6] = {};
    if (!ReadRecordInt(file, version) || !ReadRecordInts(file, integers, 4) ||
        !ReadRecordFloats(file, angles, 6)) {
        return 0;
    }
    typeCode_ = integers[0];
    polarisation_ = integers[1];
    thetaCount_ = integers[2];
    phiCount_ = integers[3];
    std::copy(angles, angles + 6, angles_);
    return 1;
}

ElementaryCurrentSource::ElementaryCurrentSource(const Vector3& position, float alpha, float beta,
                                                 float moment)
    : values_{SinglePrecision(position.x),
              SinglePrecision(position.y),
              SinglePrecision(position.z),
              alpha,
              beta,
              moment} {}

ElementaryCurrentSource::ElementaryCurrentSource(std::FILE* file) { complete_ = Read(file); }

void ElementaryCurrentSource::WriteCard(ORVOFile& deck) const {
    deck.WriteElementaryCurrentSource(Vector3(values_[0], values_[1], values_[2]), values_[3],
                                      values_[4], values_[5]);
}

plugin::MatlabValue ElementaryCurrentSource::GetMatlabValues() const {
    return Row(std::vector<double>(std::begin(values_), std::end(values_)));
}

SimulationExcitation* ElementaryCurrentSource::Clone() const {
    return new ElementaryCurrentSource(*this);
}

void ElementaryCurrentSource::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", kRecordVersion);
    std::fprintf(file, "%i ", typeCode_);
    WriteRecordFloats(file, values_, 6);
}

int ElementaryCurrentSource::Read(std::FILE* file) {
    int version = 0;
    int typeCode = 0;
    float values[6] = {};
    if (!ReadRecordInt(file, version) || !ReadRecordInt(file, typeCode) ||
        !ReadRecordFloats(file, values, 6)) {
        return 0;
    }
    typeCode_ = typeCode;
    std::copy(values, values + 6, values_);
    return 1;
}

}  // namespace geomod
