#include "NearFieldRequest.h"

#include <cmath>
#include <cstdio>

#include "ComplexVector.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "GeometryFunctions.h"
#include "MagneticField.h"
#include "PathFinder.h"
#include "RequestLoop.h"
#include "RunOutput.h"
#include "StructureRadiators.h"

namespace orvo {

namespace {

// The total components at one point of the grid; not valid where the path
// finder gave no field.
struct PointField {
    bool valid = false;
    ComplexVector total;
};

// The field of the request's kind at point (metres) of source, or of the
// wires radiating through radiators when source is null.
PointField FieldAt(PathFinder& pathFinder, NearFieldRequest::Kind kind, const Vector3& point,
                   double wavelength, EMSource* source, StructureRadiators& radiators) {
    const Vector3 inWavelengths(point.x / wavelength, point.y / wavelength, point.z / wavelength);
    PointField result;
    if (kind == NearFieldRequest::Kind::kElectric) {
        ElecField* lent = source != nullptr ? pathFinder.EField(*source, inWavelengths, 0.0)
                                            : pathFinder.StructureEField(inWavelengths, radiators);
        if (lent == nullptr) return result;
        const LentField<ElecField> field(lent);
        result.total = field->TotalVector();
    } else {
        MagneticField* lent = source != nullptr
                                  ? pathFinder.HField(*source, inWavelengths, 0.0)
                                  : pathFinder.StructureHField(inWavelengths, radiators);
        if (lent == nullptr) return result;
        const LentField<MagneticField> field(lent);
        result.total = field->TotalVector();
    }
    result.valid = true;
    return result;
}

}  // namespace

NearFieldRequest::NearFieldRequest(PathFinder* pathFinder, Kind kind, const Grid& grid)
    : pathFinder_(pathFinder), kind_(kind), grid_(grid) {}

void NearFieldRequest::Evaluate(double frequency) { EvaluateGrid(frequency, nullptr); }

void NearFieldRequest::EvaluateUTD(EMSource& source, double frequency) {
    EvaluateGrid(frequency, &source);
}

void NearFieldRequest::EvaluateGrid(double frequency, EMSource* source) {
    const double wavelength = 299.7925 / frequency;
    if (kind_ == Kind::kElectric) {
        PrintElectricHeader();
    } else {
        PrintMagneticHeader();
    }
    std::FILE* out = OutputFile();
    // A field source is mirrored in place by the searches: each thread
    // radiates a copy of its own.
    RequestLoop<Vector3, PointField> loop(
        *pathFinder_, source,
        [&](const Vector3& point, StructureRadiators& radiators) {
            return FieldAt(*pathFinder_, kind_, point, wavelength, radiators.PlacedFieldSource(),
                           radiators);
        },
        [&](const Vector3& point, const PointField& result) {
            if (result.valid) {
                WriteNearFieldRow(out, point, result.total.x, result.total.y, result.total.z);
            }
            return result.valid;
        });
    const AddPoint add = [&](const Vector3& point) { return loop.Add(point); };
    const bool complete = grid_.coordinates == 0 ? AddRectangular(add) : AddSpherical(add);
    if (complete && loop.Finish()) std::fprintf(out, "\n\n\n\n\n\n");
}

// Every coordinate is a running sum of its steps, z (and theta) outermost.
bool NearFieldRequest::AddRectangular(const AddPoint& add) const {
    double z = grid_.starts[2];
    for (int k = 1; k <= grid_.counts[2]; ++k, z += grid_.steps[2]) {
        double y = grid_.starts[1];
        for (int j = 1; j <= grid_.counts[1]; ++j, y += grid_.steps[1]) {
            double x = grid_.starts[0];
            for (int i = 1; i <= grid_.counts[0]; ++i, x += grid_.steps[0]) {
                if (!add(Vector3(x, y, z))) return false;
            }
        }
    }
    return true;
}

bool NearFieldRequest::AddSpherical(const AddPoint& add) const {
    double theta = grid_.starts[2];
    for (int k = 1; k <= grid_.counts[2]; ++k, theta += grid_.steps[2]) {
        const double sinTheta = std::sin(DegToRad(theta));
        const double cosTheta = std::cos(DegToRad(theta));
        double phi = grid_.starts[1];
        for (int j = 1; j <= grid_.counts[1]; ++j, phi += grid_.steps[1]) {
            const double cosPhi = std::cos(DegToRad(phi));
            const double sinPhi = std::sin(DegToRad(phi));
            double r = grid_.starts[0];
            for (int i = 1; i <= grid_.counts[0]; ++i, r += grid_.steps[0]) {
                const Vector3 point(r * sinTheta * cosPhi, r * sinTheta * sinPhi, r * cosTheta);
                if (!add(point)) return false;
            }
        }
    }
    return true;
}

void NearFieldRequest::PrintElectricHeader() const {
    std::fputs(
        "\n\n\n                                  - - - NEAR ELECTRIC FIELDS - - -\n\n           -  "
        "LOCATION  -                     -  EX  -               -  EY  -               -  EZ  "
        "-\n       X          Y          Z          MAGNITUDE   PHASE      MAGNITUDE   PHASE      "
        "MAGNITUDE   PHASE\n     METERS     METERS     METERS        VOLTS/M   DEGREES      "
        "VOLTS/M   DEGREES      VOLTS/M   DEGREES\n",
        OutputFile());
}

void NearFieldRequest::PrintMagneticHeader() const {
    std::fputs(
        "\n\n\n                                  - - - NEAR MAGNETIC FIELDS - - -\n\n           -  "
        "LOCATION  -                     -  HX  -               -  HY  -               -  HZ  "
        "-\n       X          Y          Z          MAGNITUDE   PHASE      MAGNITUDE   PHASE      "
        "MAGNITUDE   PHASE\n     METERS     METERS     METERS         AMPS/M   DEGREES       "
        "AMPS/M   DEGREES       AMPS/M   DEGREES\n",
        OutputFile());
}

}  // namespace orvo
