#pragma once
// The container of the UTD objects of one structure (plates, among them the
// plate that stands for a ground, elliptic cylinders and disks) with the
// field-component switches of the FC cards. The model input fills it card by
// card and applies the structure-wide geometry cards to it; the path finder
// owns it.
//
// The scatterers themselves are not part of the engine yet: the PL and CY
// cards (and MP, MC) end the run before anything is added or moved, so the
// container is always empty. Its transforms then have nothing to move, and its blocks print with
// no rows. Coordinates are in metres until the first frequency is set.

#include <cstdio>

#include "UTDFieldComponents.h"

class RotationMatrix;
class Vector3;

namespace orvo {

class UTDStructure {
public:
    // No objects; every field component at its default.
    UTDStructure() = default;

    // DB card: sets the engine-wide verbose flag; returns it.
    int SetVerbose(int flag);
    // FC cards: copies the 36 words and prints the UTD FIELD COMPONENTS block
    // into the run's output file.
    void SetFieldComponents(const UTDFieldComponents::Words& words);
    const UTDFieldComponents& FieldComponents() const { return components_; }

    // GS card: scales every plate and cylinder (not the disks).
    void Scale(double factor);
    // GX card: mirrored copies of every object for each flagged axis (Z, Y,
    // then X), numbers raised by tagIncrement, doubled after each axis.
    void Reflect(int x, int y, int z, int tagIncrement);
    // GR card: copies in all about Z, copy k numbered k x tagIncrement higher.
    void Rotate(int copies, int tagIncrement);
    // MA card: rotates, then translates (metres) every object.
    void MoveAll(const RotationMatrix& rotation, const Vector3& translation);

    // Joins the plates' shared edges and prints the PLATE CONNECTIONS block
    // into the run's output file.
    void ConnectPlates();
    // True when point lies on a plate, disk or cylinder.
    bool IsOnObject(const Vector3& point) const;

    // The PLATE DATA and CYLINDER DATA blocks (the ground plate is not
    // listed), into out.
    void Print(std::FILE* out) const;

private:
    UTDFieldComponents components_;
};

}  // namespace orvo
