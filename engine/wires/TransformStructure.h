#pragma once
// The base of the wire structure: the owned list of transformable items (the
// wire segments, slots 1..n) with the NEC geometry transforms of the GX, GR,
// GS and GM cards, and the symmetry that those transforms leave behind. The
// transforms work in metres and print their one-line notes into the run's
// output file.
//
// A transform must not leave more than kMaxItems items or a tag outside the
// int range: GX and GR are checked by their caller with CheckReflect and
// CheckRotate, GM inside Move, the wire cards with CheckItemTotal, all before
// anything is copied.

#include <cstdint>
#include <string>

#include "PVector.h"
#include "Transformable.h"

class Vector3;

namespace orvo {

class TransformStructure {
public:
    // Symmetry codes: none; reflections in X and/or Y only; reflections that
    // include Z; rotational copies about Z. A later GM rotation about X or Y
    // multiplies the code by 3.
    static constexpr int kNoSymmetry = 0;
    static constexpr int kPlaneSymmetry = 1;
    static constexpr int kPlaneSymmetryWithZ = 2;
    static constexpr int kRotationalSymmetry = -1;
    // The most items (segments) a structure holds. The full matrix of a
    // million unknowns takes 16 TB, beyond any solution of the engine; the
    // bound refuses a mistyped count before it exhausts the memory.
    static constexpr std::int64_t kMaxItems = 1000000;

    TransformStructure();
    virtual ~TransformStructure();

    TransformStructure(const TransformStructure&) = delete;
    TransformStructure& operator=(const TransformStructure&) = delete;

    // GX: mirrored copies along the flagged axes (flags 0 or 1), in the order
    // Z, Y, X; the Z copies get tagIncrement, the Y copies 2 x, the X copies
    // 4 x added to their non-zero tags. Prints the STRUCTURE REFLECTED line.
    virtual void Reflect(int x, int y, int z, int tagIncrement);
    // Appends a mirrored copy of every item in the plane with the given unit
    // normal; then the item count and tagIncrement are both doubled.
    virtual void ReflectInPlane(const Vector3& normal, std::int64_t& tagIncrement);
    // GR: copies in all (the original included) rotated about Z in steps of
    // 360 / copies degrees, copy m with its tags raised by m x tagIncrement.
    // Prints the STRUCTURE ROTATED line.
    virtual void Rotate(int copies, int tagIncrement);
    // GS: every item scaled by factor; the symmetry is kept. Prints the
    // STRUCTURE SCALED line.
    virtual void Scale(double factor);

    // Code kNoSymmetry, cell = every item (plates or cylinders break it).
    void DropSymmetry();

    // Refuse, before Reflect or Rotate with the same values, a transform that
    // would leave more than kMaxItems items or raise a tag beyond the int
    // range: a fatal error naming card (for example "NO. 3 GX"), empty for
    // none. False after it.
    bool CheckReflect(int x, int y, int z, int tagIncrement, const std::string& card) const;
    bool CheckRotate(int copies, int tagIncrement, const std::string& card) const;
    // Refuses a structure of total items, more than kMaxItems, as CheckReflect
    // does.
    bool CheckItemTotal(std::int64_t total, const std::string& card) const;

    // The number of items n.
    int ItemCount() const { return itemCount_; }
    // The number of items in the first symmetric cell, as the transforms left it.
    int CellItemCount() const { return cellSize_; }
    // The symmetry code (see the constants above).
    int SymmetryCode() const { return symmetryCode_; }

protected:
    // Appends at slot n + 1 and takes ownership; the symmetry is dropped.
    void AddItem(Transformable* item);
    // Item i, 1 <= i <= n; not owned by the caller.
    Transformable* Item(int i) const;
    // GM (and MA without copies): rotation about X, Y, Z (degrees, applied as
    // Rz Ry Rx), then translation (metres), of the items from firstItem on
    // (1-based; below 1 means 1). With copies > 0, each pass appends a moved
    // copy of the previous generation, tags raised by tagIncrement; with 0 the
    // items move in place. Prints the MOVE DATA CARD lines. Too many items
    // or a tag beyond the int range is refused first, as by CheckReflect.
    void Move(double rotationX, double rotationY, double rotationZ, const Vector3& translation,
              int copies, int tagIncrement, int firstItem, const std::string& card);
    void SetSymmetryCode(int code) { symmetryCode_ = code; }

private:
    // Refuses total items, or a non-zero tag of the items firstItem..n raised
    // by generations times tagIncrement (the last generation of copies has the
    // most), outside the bounds.
    bool CheckGrowth(std::int64_t total, int firstItem, std::int64_t generations, int tagIncrement,
                     const std::string& card) const;
    // CheckGrowth of a Move from firstItem (1 or more).
    bool CheckMove(int copies, int tagIncrement, int firstItem, const std::string& card) const;
    // The slot of item i (1-based), which may be assigned; indexing one past
    // the capacity grows the list.
    Transformable*& Slot(int i) { return items_[i]; }

    PVector<Transformable> items_;
    int itemCount_;
    int cellSize_;
    int symmetryCode_;
};

}  // namespace orvo
