#include "RadPat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ColumnPrint.h"
#include "Constants.h"
#include "Environment.h"
#include "Excitation.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "GeometryFunctions.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "ReportError.h"
#include "RequestLoop.h"
#include "RunOutput.h"
#include "StructureRadiators.h"

namespace orvo {

namespace {

// Below this a range or a normalisation factor counts as not given.
constexpr double kNoRange = 1e-20;
constexpr double kNoNormalisation = 1e-10;
// Directions further than this from the zenith (degrees) are below the
// ground when there is one.
constexpr double kHorizon = 90.01;

// -360 times the fractional part of range / wavelength: the phase of
// e^{-jkR} in degrees, not wrapped.
double RangePhase(double range, double wavelength) {
    const double cycles = range / wavelength;
    return -360.0 * (cycles - std::trunc(cycles));
}

// The gain of kind (1..5) in dB.
double GainOfKind(const FieldVector& field, int kind) {
    switch (kind) {
        case 1:
            return field.MajorAxisGain();
        case 2:
            return field.MinorAxisGain();
        case 3:
            return field.VerticalGain();
        case 4:
            return field.HorizontalGain();
        default:
            return field.TotalGain();
    }
}

const char* GainKindName(int kind) {
    static const char* const kNames[] = {" MAJOR AXIS", " MINOR AXIS", "   VERTICAL", " HORIZONTAL",
                                         "      TOTAL"};
    return kNames[kind - 1];
}

}  // namespace

RadPat::RadPat(PathFinder* pathFinder, NECSegST* structure, Excitation* excitation,
               Environment* environment, const Request& request)
    : pathFinder_(pathFinder),
      structure_(structure),
      excitation_(excitation),
      environment_(environment),
      request_(request) {}

void RadPat::Evaluate(double frequency) {
    if (request_.normalMode == 1) {
        EvaluateFarField(frequency, nullptr);
    } else {
        EvaluateGroundWave(frequency);
    }
}

void RadPat::EvaluateUTD(EMSource& source, double frequency) {
    if (request_.normalMode == 1) {
        EvaluateFarField(frequency, &source);
    } else {
        ReportWarning("RadPat", "Cannot find ground fields for pure UTD structure");
    }
}

void RadPat::GainFactors(double wavelength, double& patternFactor, double& powerFactor) const {
    double networkLoss = 0.0;
    double structureLoss = 0.0;
    structure_->PowerLosses(networkLoss, structureLoss);
    excitation_->GetGainNormalization(request_.directive, wavelength,
                                      excitation_->TotalInputPower(), structureLoss + networkLoss,
                                      patternFactor, powerFactor);
}

RadPat::DirectionField RadPat::FarFieldAt(EMSource* source, double theta, double phi,
                                          double patternFactor, double powerFactor,
                                          StructureRadiators& radiators) const {
    double thetaRadians = DegToRad(theta);
    double phiRadians = DegToRad(phi);
    NormalizeAngles(thetaRadians, phiRadians);
    DirectionField result;
    FieldVector* lent = source != nullptr
                            ? pathFinder_->FarField(*source, thetaRadians, phiRadians)
                            : pathFinder_->StructureFarField(thetaRadians, phiRadians, radiators);
    if (lent == nullptr) return result;
    const LentField<FieldVector> field(lent);
    field->ToSpherical(thetaRadians, phiRadians, 0.0);
    field->SetPowerFactors(patternFactor, powerFactor);
    field->SetPoint(theta, phi, request_.range);
    field->ComputePolarisation();
    result.valid = true;
    result.field = *field;
    return result;
}

double RadPat::ScaledMagnitude(double magnitude, double wavelength) const {
    const double scaled = magnitude * wavelength;
    return request_.range >= kNoRange ? scaled / request_.range : scaled;
}

bool RadPat::ResultsFinite(const FieldVector& field, double wavelength) const {
    if (!field.IsFinite()) return false;
    // The gains and the power density square the field: a finite field
    // beyond 1e154 V/m gives them as infinity.
    const double results[] = {field.MajorAxisGain(),
                              field.MinorAxisGain(),
                              field.VerticalGain(),
                              field.HorizontalGain(),
                              field.TotalGain(),
                              field.PowerDensity(),
                              ScaledMagnitude(field.ThetaMagnitude(), wavelength),
                              ScaledMagnitude(field.PhiMagnitude(), wavelength)};
    for (const double result : results) {
        if (!std::isfinite(result)) return false;
    }
    return true;
}

bool RadPat::TakeFarField(const Direction& direction, const FieldVector& field, double wavelength) {
    // No value that is not a number is printed as a result.
    if (!ResultsFinite(field, wavelength)) {
        ReportError("RadPat",
                    "The far field at theta %.2f, phi %.2f degrees is not a finite number",
                    direction.theta, direction.phi);
        return false;
    }
    if (request_.normalizedGain > 0) StoreNormalizedGain(field, direction.theta, direction.phi);
    if (request_.average != 0) {
        AccumulateAverage(field, direction.i, direction.j, DegToRad(direction.theta));
    }
    if (request_.average != 2) PrintPatternRow(field, direction.theta, direction.phi, wavelength);
    return true;
}

void RadPat::EvaluateFarField(double frequency, EMSource* source) {
    const double wavelength = 299.7925 / frequency;
    PrintPatternHeader(wavelength);
    averageSum_ = 0.0;
    largestGain_ = -9999.0;
    gains_.clear();
    double patternFactor = 0.0;
    double powerFactor = 0.0;
    GainFactors(wavelength, patternFactor, powerFactor);
    const bool overGround = environment_->GetPrimaryGround() != nullptr;
    if (source != nullptr) pathFinder_->PrepareFarField(*source);
    // A field source is mirrored in place by the searches: each thread
    // radiates a copy of its own.
    RequestLoop<Direction, DirectionField> loop(
        *pathFinder_, source,
        [&](const Direction& direction, StructureRadiators& radiators) {
            return FarFieldAt(radiators.PlacedFieldSource(), direction.theta, direction.phi,
                              patternFactor, powerFactor, radiators);
        },
        [&](const Direction& direction, const DirectionField& result) {
            return result.valid && TakeFarField(direction, result.field, wavelength);
        });
    // Both angles are running sums, as the pattern has always stepped them.
    // The counters are 64-bit: a count of INT_MAX directions below the
    // horizon of a ground is passed over quickly and must still end.
    double phi = request_.phi;
    for (std::int64_t j = 1; j <= request_.phiCount; ++j, phi += request_.phiStep) {
        double theta = request_.theta;
        for (std::int64_t i = 1; i <= request_.thetaCount; ++i, theta += request_.thetaStep) {
            if (overGround && std::fabs(theta) > kHorizon) continue;
            if (!loop.Add({i, j, theta, phi})) return;
        }
    }
    if (!loop.Finish()) return;
    if (request_.average != 0 && !PrintAverageGain()) return;
    if (request_.normalizedGain > 0) PrintNormalizedGain();
    std::fprintf(OutputFile(), "\n\n\n\n\n\n");
}

void RadPat::PrintPatternHeader(double wavelength) const {
    environment_->PrintFarFieldGround();
    std::FILE* out = OutputFile();
    std::fprintf(
        out,
        "\n\n\n                                               - - - RADIATION PATTERNS - - -\n");
    if (request_.range >= kNoRange) {
        PrintInColumns(
            out,
            "                                                     RANGE= %13.6E METERS\n"
            "                                                     EXP(-JKR)/R= %12.5E AT "
            "PHASE %7.2f DEGREES\n\n",
            request_.range, 1.0 / request_.range, RangePhase(request_.range, wavelength));
    }
    std::fprintf(out,
                 "\n - - ANGLES - -       %11sGAINS -       - - - POLARIZATION - - -    - - - "
                 "E(THETA) - - -    - - - E(PHI) - - -\n THETA     PHI     %15s   TOTAL      "
                 "AXIAL     TILT   SENSE     MAGNITUDE    PHASE      MAGNITUDE    PHASE\nDEGREES  "
                 "DEGREES       DB      DB      DB        RATIO     DEG.              VOLTS/M    "
                 "DEGREES      VOLTS/M    DEGREES\n",
                 request_.directive == 1 ? "- DIRECTIVE " : "    - POWER ",
                 request_.verticalHorizontal == 1 ? "   VERT.   HOR. " : "   MAJOR   MINOR");
}

void RadPat::PrintPatternRow(const FieldVector& field, double theta, double phi,
                             double wavelength) const {
    const bool vertical = request_.verticalHorizontal == 1;
    const double thetaMagnitude = ScaledMagnitude(field.ThetaMagnitude(), wavelength);
    const double phiMagnitude = ScaledMagnitude(field.PhiMagnitude(), wavelength);
    double thetaPhase = field.ThetaPhase();
    double phiPhase = field.PhiPhase();
    if (request_.range >= kNoRange) {
        const double phase = RangePhase(request_.range, wavelength);
        thetaPhase += phase;
        phiPhase += phase;
    }
    PrintInColumns(OutputFile(),
                   "%7.2f%9.2f   %8.2f%8.2f%8.2f%11.5f%9.2f  %6s%15.4E%9.2f%15.4E%9.2f \n", theta,
                   phi, vertical ? field.VerticalGain() : field.MajorAxisGain(),
                   vertical ? field.HorizontalGain() : field.MinorAxisGain(), field.TotalGain(),
                   field.GetAxialRatio(), field.GetTiltAngle(), field.GetSense(), thetaMagnitude,
                   thetaPhase, phiMagnitude, phiPhase);
}

void RadPat::StoreNormalizedGain(const FieldVector& field, double theta, double phi) {
    const double gain = GainOfKind(field, request_.normalizedGain);
    gains_.push_back({theta, phi, gain});
    if (gain > largestGain_) largestGain_ = gain;
}

void RadPat::AccumulateAverage(const FieldVector& field, std::int64_t i, std::int64_t j,
                               double theta) {
    const double thetaStep = DegToRad(request_.thetaStep);
    // The band of solid angle this direction stands for: half steps inside
    // the grid, nothing beyond its first and last theta.
    const double lower = i == 1 ? theta : theta - 0.5 * thetaStep;
    const double upper = i == request_.thetaCount ? theta : theta + 0.5 * thetaStep;
    double weight = std::fabs(DegToRad(request_.phiStep) * (std::cos(lower) - std::cos(upper)));
    if (j == 1 || j == request_.phiCount) weight *= 0.5;
    averageSum_ += field.PowerDensity() * weight;
}

bool RadPat::PrintAverageGain() const {
    const double first = DegToRad(request_.theta);
    const double last = DegToRad(request_.theta + (static_cast<double>(request_.thetaCount) - 1.0) *
                                                      request_.thetaStep);
    const double solidAngle =
        std::fabs((std::cos(first) - std::cos(last)) *
                  DegToRad(static_cast<double>(request_.phiCount - 1) * request_.phiStep));
    std::FILE* out = OutputFile();
    if (!std::isfinite(averageSum_)) {
        ReportError("RadPat", "The average power gain is not a finite number");
        return false;
    }
    if (solidAngle != 0.0) {
        PrintInColumns(out,
                       "\n\n  AVERAGE POWER GAIN=%12.4E       SOLID ANGLE USED IN "
                       "AVERAGING=(%7.4f)*PI STERADIANS.\n\n\n",
                       averageSum_ / solidAngle, solidAngle / PI);
    } else {
        std::fprintf(out, "\n\n  AVERAGE GAIN CANNOT BE CALCULATED FOR THE GIVEN POINTS \n\n");
    }
    return true;
}

void RadPat::PrintNormalizedGainHeader(double factor) const {
    PrintInColumns(
        OutputFile(),
        "\n\n                                    - - - - NORMALIZED GAIN - - - -\n\n      "
        "                              %11s GAIN\n                                     "
        "NORMALIZATION FACTOR = %8.2f DB\n\n   - - ANGLES - -      GAIN           - - "
        "ANGLES - -      GAIN           - - ANGLES - -      GAIN\n   THETA     PHI        "
        "DB            THETA     PHI        DB            THETA     PHI        DB\n  "
        "DEGREES  DEGREES                   DEGREES  DEGREES                   DEGREES  "
        "DEGREES\n",
        GainKindName(request_.normalizedGain), factor);
}

void RadPat::PrintNormalizedGain() const {
    const double factor = std::fabs(request_.gainNormalisation) > kNoNormalisation
                              ? request_.gainNormalisation
                              : largestGain_;
    PrintNormalizedGainHeader(factor);
    // Three columns read downwards: R rows, the last holding 1, 2 or 3
    // entries; column 2 is one shorter when the last row has one entry.
    const std::size_t count = gains_.size();
    const std::size_t rows = (count + 2) / 3;
    const std::size_t lastRow = count - 3 * (rows > 0 ? rows - 1 : 0);
    const std::size_t column2 = lastRow == 1 ? rows - 1 : rows;
    const std::size_t column3 = count - rows - column2;
    const std::size_t starts[3] = {0, rows, rows + column2};
    const std::size_t lengths[3] = {rows, column2, column3};
    std::FILE* out = OutputFile();
    for (std::size_t row = 0; row < rows; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row >= lengths[column]) continue;
            const NormalizedGain& entry = gains_[starts[column] + row];
            PrintInColumns(out, "%9.2f%9.2f %9.2f       ", entry.theta, entry.phi,
                           entry.gain - factor);
        }
        std::fprintf(out, "\n");
    }
}

void RadPat::PrintGroundWaveHeader() const {
    std::fprintf(OutputFile(),
                 "\n\n\n                            - - - RADIATED FIELDS NEAR GROUND - - -\n\n    "
                 "   - - - LOCATION - - -          - - E(THETA) - -        - - E(PHI) - -        "
                 "- - E(RADIAL) - -\n      RHO      PHI         Z            MAG      PHASE      "
                 "   MAG      PHASE         MAG      PHASE\n    METERS   DEGREES    METERS        "
                 "VOLTS/M   DEGREES      VOLTS/M   DEGREES      VOLTS/M   DEGREES\n\n");
}

RadPat::DirectionField RadPat::GroundWaveAt(const Direction& direction, double wavelength,
                                            StructureRadiators& radiators) const {
    DirectionField result;
    FieldVector* lent =
        pathFinder_->FarFieldWithGround(request_.range / wavelength, DegToRad(direction.phi),
                                        direction.theta / wavelength, radiators);
    if (lent == nullptr) return result;
    const LentField<FieldVector> field(lent);
    result.valid = true;
    result.field = *field;
    return result;
}

bool RadPat::PrintGroundWaveRow(const Direction& direction, const FieldVector& field) const {
    if (!field.IsFinite()) {
        ReportError("RadPat",
                    "The field near the ground at %.2f m, phi %.2f degrees, height %.2f m is not "
                    "a finite number",
                    request_.range, direction.phi, direction.theta);
        return false;
    }
    PrintInColumns(
        OutputFile(), "  %9.2f  %7.2f  %9.2f     %10.4E %7.2f    %10.4E %7.2f    %10.4E %7.2f \n",
        request_.range, direction.phi, direction.theta, field.ThetaMagnitude(), field.ThetaPhase(),
        field.PhiMagnitude(), field.PhiPhase(), field.RadialMagnitude(), field.RadialPhase());
    return true;
}

void RadPat::EvaluateGroundWave(double frequency) {
    std::FILE* out = OutputFile();
    if (environment_->GetPrimaryGround() == nullptr) {
        std::fprintf(out,
                     "\n\n\nREQUEST FOR RADIATED FIELDS NEAR GROUND IGNORED - NO GROUND\n\n\n");
        return;
    }
    const double wavelength = 299.7925 / frequency;
    PrintGroundWaveHeader();
    // A direction without a field is left out.
    RequestLoop<Direction, DirectionField> loop(
        *pathFinder_, nullptr,
        [&](const Direction& direction, StructureRadiators& radiators) {
            return GroundWaveAt(direction, wavelength, radiators);
        },
        [&](const Direction& direction, const DirectionField& result) {
            return !result.valid || PrintGroundWaveRow(direction, result.field);
        });
    double phi = request_.phi;
    for (std::int64_t j = 1; j <= request_.phiCount; ++j, phi += request_.phiStep) {
        double z = request_.theta;
        for (std::int64_t i = 1; i <= request_.thetaCount; ++i, z += request_.thetaStep) {
            loop.Add({i, j, z, phi});
        }
    }
    loop.Finish();
    std::fprintf(out, "\n\n\n\n\n\n");
}

}  // namespace orvo
