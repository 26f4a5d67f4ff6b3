#include "StructureData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Column.h"

namespace orvres {

namespace {

// The factor of the segmentation's angles, degrees to radians.
constexpr double kRadiansPerDegree = 0.017453;

// The integer after the text in line, 0 when the text is absent.
int NumberAfter(const String& line, const char* text) {
    const char* found = std::strstr(line.Text(), text);
    return found == nullptr ? 0 : std::atoi(found + std::strlen(text));
}

}  // namespace

StructureData::StructureData()
    : segments_(7, 100), plates_(10), cylinders_(10), symmetry_("NOT ASSIGNED") {}

int StructureData::ExtractSegmentation(File& file) {
    extracted_ = 1;
    file.MoveDown(8);
    int number = 0;
    float centre[3] = {};
    float length = 0.0f;
    float alpha = 0.0f;
    String line;
    while (file.Read("%i %f %f %f %f %f", &number, &centre[0], &centre[1], &centre[2], &length,
                     &alpha) == 6) {
        file.RewindLine();
        file.ReadLine(line);
        const Column& c = Column::Active();
        const float beta = line.GetFloat(c.Position(27), c.Position(28));
        const float radius = line.GetFloat(c.Position(29), c.Position(30));
        if (alpha > 89.0f) alpha = 90.0f;
        if (alpha < -89.0f) alpha = -90.0f;
        const double a = alpha * kRadiansPerDegree;
        const double b = beta * kRadiansPerDegree;
        double half[3] = {std::cos(a) * std::cos(b), std::cos(a) * std::sin(b), std::sin(a)};
        const int row = segments_.AddRow();
        for (int axis = 0; axis < 3; ++axis) {
            half[axis] *= length / 2.0;
            if (std::fabs(half[axis]) < 0.0001) half[axis] = 0.0;
            segments_.Set(kEnd1X + axis, row, static_cast<float>(centre[axis] + half[axis]));
            segments_.Set(kEnd2X + axis, row, static_cast<float>(centre[axis] - half[axis]));
        }
        segments_.Set(kRadius, row, radius);
    }
    file.RewindLine();
    return 1;
}

// The engine writes the line with four leading blanks
// ("    TOTAL SEGMENTS USED=%5d     NO. SEG. IN A SYMMETRIC CELL=%5d     SYMMETRY FLAG=%3d"),
// two more than the symmetry columns expect: the counts are read after their
// equals signs, where they stand whatever the indent.
int StructureData::ExtractSymmetry(File& file) {
    String line;
    file.RewindLine();
    file.ReadLine(line);
    segmentsInCell_ = NumberAfter(line, "CELL=");
    const int flag = NumberAfter(line, "FLAG=");
    symmetry_ = flag == 0 ? "NONE" : (flag < 0 ? "ROTATIONAL" : "PLANE");
    return 1;
}

int StructureData::ExtractPlates(File& file) {
    file.MoveDown(3);
    String w;
    int n = 0;
    while (file.Read("%s %i %s %i %s %s %i %s %s", &w, &n, &w, &n, &w, &w, &n, &w, &w) == 9) {
        file.RewindLine();
        PlateData* plate = new PlateData;
        plates_[++plateCount_] = plate;
        plate->Extract(file);
    }
    return 1;
}

int StructureData::ExtractCylinders(File& file) {
    file.MoveDown(3);
    String w;
    int n = 0;
    while (file.Read("%s %i", &w, &n) == 2) {
        file.RewindLine();
        CylinderData* cylinder = new CylinderData;
        cylinders_[++cylinderCount_] = cylinder;
        cylinder->Extract(file);
    }
    return 1;
}

const PlateData* StructureData::GetPlate(int n) const {
    return n >= 1 && n <= plateCount_ ? plates_[n] : nullptr;
}

const CylinderData* StructureData::GetCylinder(int n) const {
    return n >= 1 && n <= cylinderCount_ ? cylinders_[n] : nullptr;
}

}  // namespace orvres
