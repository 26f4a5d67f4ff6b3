#include "RotationMatrix.h"

#include <cmath>

#include "ComplexVector.h"
#include "Constants.h"
#include "GeometryFunctions.h"
#include "ReportError.h"
#include "Vector3.h"

namespace {

constexpr double kTwoPi = 2.0 * PI;
constexpr double kDegreesToRadians = PI / 180.0;

// Tolerance of each component of a reflection axis.
constexpr double kAxisTolerance = 1e-6;

double ClampUnit(double value) { return value > 1.0 ? 1.0 : (value < -1.0 ? -1.0 : value); }

// The unit vector of the direction (theta, phi), radians.
Vector3 UnitDirection(double theta, double phi) {
    return Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                   std::cos(theta));
}

bool IsAxis(const Vector3& axis, double x, double y, double z) {
    return std::fabs(axis.x - x) < kAxisTolerance && std::fabs(axis.y - y) < kAxisTolerance &&
           std::fabs(axis.z - z) < kAxisTolerance;
}

// 0, 1 or 2 for the x, y or z axis; -1 for any other vector.
int AxisIndex(const Vector3& axis) {
    if (IsAxis(axis, 1.0, 0.0, 0.0)) return 0;
    if (IsAxis(axis, 0.0, 1.0, 0.0)) return 1;
    if (IsAxis(axis, 0.0, 0.0, 1.0)) return 2;
    return -1;
}

}  // namespace

RotationMatrix::RotationMatrix(double ax, double ay, double az) { Set(ax, ay, az); }

void RotationMatrix::Set(double ax, double ay, double az) {
    const double cx = std::cos(ax * kDegreesToRadians);
    const double sx = std::sin(ax * kDegreesToRadians);
    const double cy = std::cos(ay * kDegreesToRadians);
    const double sy = std::sin(ay * kDegreesToRadians);
    const double cz = std::cos(az * kDegreesToRadians);
    const double sz = std::sin(az * kDegreesToRadians);
    m_[0][0] = cy * cz;
    m_[0][1] = sx * sy * cz - cx * sz;
    m_[0][2] = sx * sz + cx * sy * cz;
    m_[1][0] = cy * sz;
    m_[1][1] = cx * cz + sx * sy * sz;
    m_[1][2] = cx * sy * sz - sx * cz;
    m_[2][0] = -sy;
    m_[2][1] = sx * cy;
    m_[2][2] = cx * cy;
}

void RotationMatrix::SetAxes(double thetaZ, double phiZ, double thetaX, double phiX) {
    const Vector3 zAxis = UnitDirection(thetaZ * kDegreesToRadians, phiZ * kDegreesToRadians);
    Vector3 xAxis = UnitDirection(thetaX * kDegreesToRadians, phiX * kDegreesToRadians);
    const double overlap = zAxis.Dot(xAxis);
    if (overlap > 0.1) {
        ReportError("RotationMatrix", "The z axis of the matrix is not perpendicular to x axis");
        return;
    }
    xAxis -= zAxis * overlap;
    xAxis.Normalize();
    const Vector3 yAxis = zAxis.Cross(xAxis);
    const Vector3* rows[3] = {&xAxis, &yAxis, &zAxis};
    for (int row = 0; row < 3; ++row) {
        m_[row][0] = rows[row]->x;
        m_[row][1] = rows[row]->y;
        m_[row][2] = rows[row]->z;
    }
}

void RotationMatrix::ReflectAlongAxis(const Vector3& axis) {
    const int row = AxisIndex(axis);
    if (row < 0) {
        ReportError("RotationMatrix", "Reflecting matrix along illegal axis");
        return;
    }
    for (int column = 0; column < 3; ++column) m_[row][column] = -m_[row][column];
}

void RotationMatrix::NegateColumn(int column) {
    if (!ValidIndex(0, column)) return;
    for (int row = 0; row < 3; ++row) m_[row][column] = -m_[row][column];
}

RotationMatrix RotationMatrix::Transposed() const {
    RotationMatrix transposed;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) transposed.m_[row][column] = m_[column][row];
    }
    return transposed;
}

bool RotationMatrix::ValidIndex(int row, int column) {
    if (row >= 0 && row < 3 && column >= 0 && column < 3) return true;
    ReportError("RotationMatrix", "Accessing invalid location of RotationMatrix");
    return false;
}

double& RotationMatrix::operator()(int row, int column) {
    if (!ValidIndex(row, column)) return m_[0][0];
    return m_[row][column];
}

double RotationMatrix::operator()(int row, int column) const {
    if (!ValidIndex(row, column)) return 0.0;
    return m_[row][column];
}

void RotationMatrix::Assign(const double* elements) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) m_[row][column] = elements[3 * row + column];
    }
}

template <typename V>
void RotationMatrix::Apply(V& v, bool transposed) const {
    const V source = v;
    const auto element = [&](int row, int column) {
        return transposed ? m_[column][row] : m_[row][column];
    };
    v.x = element(0, 0) * source.x + element(0, 1) * source.y + element(0, 2) * source.z;
    v.y = element(1, 0) * source.x + element(1, 1) * source.y + element(1, 2) * source.z;
    v.z = element(2, 0) * source.x + element(2, 1) * source.y + element(2, 2) * source.z;
}

void RotationMatrix::Rotate(Vector3& v) const { Apply(v, false); }

void RotationMatrix::Rotate(ComplexVector& v) const { Apply(v, false); }

void RotationMatrix::InverseRotate(Vector3& v) const { Apply(v, true); }

void RotationMatrix::InverseRotate(ComplexVector& v) const { Apply(v, true); }

void RotationMatrix::Transform(Vector3& point, const Vector3& translation) const {
    Rotate(point);
    point += translation;
}

void RotationMatrix::MultiplyInto(RotationMatrix& other) const {
    const RotationMatrix source = other;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            other.m_[row][column] = m_[row][0] * source.m_[0][column] +
                                    m_[row][1] * source.m_[1][column] +
                                    m_[row][2] * source.m_[2][column];
        }
    }
}

void RotationMatrix::RotateAngles(double& theta, double& phi) const {
    Vector3 direction = UnitDirection(theta, phi);
    Rotate(direction);
    // Rounding may carry |z| of the turned unit vector past 1.
    theta = std::acos(ClampUnit(direction.z));
    if (theta == 0.0) {
        phi = 0.0;
        return;
    }
    const double cosinePhi = direction.x / std::sin(theta);
    if (cosinePhi < -0.9999) {
        phi = PI;
    } else if (cosinePhi > 0.9999) {
        phi = 0.0;
    } else {
        phi = std::acos(cosinePhi);
    }
    if (direction.y < 0.0) phi = -phi;
    if (phi < 0.0) {
        phi += kTwoPi;
    } else if (phi > kTwoPi) {
        phi -= kTwoPi;
    }
}

double RotationMatrix::AngleX() const { return PlanarAngle(m_[2][1], m_[2][2]); }

double RotationMatrix::AngleY() const { return -std::asin(ClampUnit(m_[2][0])); }

double RotationMatrix::AngleZ() const { return PlanarAngle(m_[1][0], m_[0][0]); }
