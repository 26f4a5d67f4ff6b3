#pragma once
// A 3 x 3 matrix for rotations, local frames and mirror reflections. Angles
// given to it are in degrees; the angles it returns are in radians. Rows and
// columns of the element accessor are 0-based.

class ComplexVector;
class Vector3;

class RotationMatrix {
public:
    // The rotation M = Rz(az) Ry(ay) Rx(ax), angles in degrees: a vector is
    // turned about x first, then y, then z; (0, 0, 0) is the identity.
    explicit RotationMatrix(double ax = 0.0, double ay = 0.0, double az = 0.0);

    void Set(double ax, double ay, double az);
    // The frame whose z axis has the angles (thetaZ, phiZ) and whose x axis has
    // (thetaX, phiX), all in degrees: rows 1, 2, 3 are x, y = z x x and z. The
    // x axis is made perpendicular to z; z . x above 0.1 is an error.
    void SetAxes(double thetaZ, double phiZ, double thetaX, double phiX);
    // Negates the row of the axis, which must be (1, 0, 0), (0, 1, 0) or
    // (0, 0, 1) within 1e-6; any other vector is an error and leaves the
    // matrix unchanged.
    void ReflectAlongAxis(const Vector3& axis);
    // Negates the column (0..2), i.e. turns that local axis of the frame
    // round; another index is an error and leaves the matrix unchanged.
    void NegateColumn(int column);
    // The transpose: the inverse of a rotation.
    RotationMatrix Transposed() const;

    // Element (row, column), both 0..2.
    double& operator()(int row, int column);
    double operator()(int row, int column) const;
    // Takes the nine elements in row order.
    void Assign(const double* elements);

    // v = M v, in place.
    void Rotate(Vector3& v) const;
    void Rotate(ComplexVector& v) const;
    // v = transpose(M) v, in place; the inverse of Rotate for a rotation.
    void InverseRotate(Vector3& v) const;
    void InverseRotate(ComplexVector& v) const;
    // point = M point + translation, in place.
    void Transform(Vector3& point, const Vector3& translation) const;
    // other = this x other.
    void MultiplyInto(RotationMatrix& other) const;

    // Turns the direction (theta, phi) by M and replaces both by the angles of
    // the turned direction, radians, phi in [0, 2 pi].
    void RotateAngles(double& theta, double& phi) const;

    // The angles about x, y and z (radians) that Set would take to build this
    // rotation.
    double AngleX() const;
    double AngleY() const;
    double AngleZ() const;

private:
    // v = M v, or transpose(M) v when transposed, in place.
    template <typename V>
    void Apply(V& v, bool transposed) const;
    // Reports an index outside 0..2; true when both are valid.
    static bool ValidIndex(int row, int column);

    double m_[3][3];
};
