#include "NearFieldRequest.h"

#include <cmath>
#include <cstdio>

#include "ElecField.h"
#include "GeometryFunctions.h"
#include "MagneticField.h"
#include "PathFinder.h"
#include "RunOutput.h"
#include "Vector3.h"

namespace orvo {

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
    if (grid_.coordinates == 0) {
        EvaluateRectangular(wavelength, source);
    } else {
        EvaluateSpherical(wavelength, source);
    }
    std::fprintf(OutputFile(), "\n\n\n\n\n\n");
}

// Every coordinate is a running sum of its steps, z (and theta) outermost.
void NearFieldRequest::EvaluateRectangular(double wavelength, EMSource* source) {
    double z = grid_.starts[2];
    for (int k = 1; k <= grid_.counts[2]; ++k, z += grid_.steps[2]) {
        double y = grid_.starts[1];
        for (int j = 1; j <= grid_.counts[1]; ++j, y += grid_.steps[1]) {
            double x = grid_.starts[0];
            for (int i = 1; i <= grid_.counts[0]; ++i, x += grid_.steps[0]) {
                PrintPoint(x, y, z, wavelength, source);
            }
        }
    }
}

void NearFieldRequest::EvaluateSpherical(double wavelength, EMSource* source) {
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
                PrintPoint(r * sinTheta * cosPhi, r * sinTheta * sinPhi, r * cosTheta, wavelength,
                           source);
            }
        }
    }
}

void NearFieldRequest::PrintPoint(double x, double y, double z, double wavelength,
                                  EMSource* source) {
    const Vector3 point(x / wavelength, y / wavelength, z / wavelength);
    std::FILE* out = OutputFile();
    if (kind_ == Kind::kElectric) {
        ElecField* field = source != nullptr ? pathFinder_->EField(*source, point, 0.0)
                                             : pathFinder_->StructureEField(point);
        field->SetPoint(x, y, z);
        field->PrintNearFieldRow(out);
        field->Release();
    } else {
        MagneticField* field = source != nullptr ? pathFinder_->HField(*source, point, 0.0)
                                                 : pathFinder_->StructureHField(point);
        field->SetPoint(x, y, z);
        field->PrintNearFieldRow(out);
        field->Release();
    }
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
