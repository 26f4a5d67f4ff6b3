#include "TransformStructure.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "CardLabel.h"
#include "ColumnPrint.h"
#include "Constants.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "RunOutput.h"
#include "Vector3.h"

namespace orvo {

namespace {

constexpr int kInitialCapacity = 50;
constexpr double kTwoPi = 2.0 * PI;

}  // namespace

TransformStructure::TransformStructure()
    : items_(kInitialCapacity), itemCount_(0), cellSize_(0), symmetryCode_(kNoSymmetry) {}

// The item list deletes every item, from the last slot down.
TransformStructure::~TransformStructure() = default;

Transformable* TransformStructure::Item(int i) const { return items_[i]; }

void TransformStructure::AddItem(Transformable* item) {
    Slot(++itemCount_) = item;
    DropSymmetry();
}

void TransformStructure::DropSymmetry() {
    symmetryCode_ = kNoSymmetry;
    cellSize_ = itemCount_;
}

bool TransformStructure::CheckItemTotal(std::int64_t total, const std::string& card) const {
    if (total <= kMaxItems) return true;
    ReportError("TransformStructure",
                "The structure would have %lld segments, more than the %lld it may hold%s",
                static_cast<long long>(total), static_cast<long long>(kMaxItems),
                OnCard(card).c_str());
    return false;
}

bool TransformStructure::CheckGrowth(std::int64_t total, int firstItem, std::int64_t generations,
                                     int tagIncrement, const std::string& card) const {
    if (!CheckItemTotal(total, card)) return false;
    // At most kMaxItems generations of an int increment: within 64 bits.
    const std::int64_t raise = generations * tagIncrement;
    for (int i = firstItem; i <= itemCount_; ++i) {
        const int tag = Item(i)->GetTag();
        // Untagged items stay untagged.
        if (tag == 0) continue;
        const std::int64_t raised = tag + raise;
        if (raised < INT_MIN || raised > INT_MAX) {
            ReportError("TransformStructure", "The tag %i would become %lld, outside %i to %i%s",
                        tag, static_cast<long long>(raised), INT_MIN, INT_MAX,
                        OnCard(card).c_str());
            return false;
        }
    }
    return true;
}

bool TransformStructure::CheckReflect(int x, int y, int z, int tagIncrement,
                                      const std::string& card) const {
    const int reflections = (x != 0) + (y != 0) + (z != 0);
    // Each reflection doubles the items; the last cell has every increment.
    const std::int64_t cells = std::int64_t{1} << reflections;
    return CheckGrowth(cells * itemCount_, 1, cells - 1, tagIncrement, card);
}

bool TransformStructure::CheckRotate(int copies, int tagIncrement, const std::string& card) const {
    if (itemCount_ == 0 || copies <= 1) return true;
    return CheckGrowth(std::int64_t{copies} * itemCount_, 1, copies - 1, tagIncrement, card);
}

bool TransformStructure::CheckMove(int copies, int tagIncrement, int firstItem,
                                   const std::string& card) const {
    // Every pass copies the items from the first on once more; in place they
    // move once.
    const std::int64_t moved = std::max(itemCount_ - firstItem + 1, 0);
    const std::int64_t total = itemCount_ + (copies > 0 ? copies * moved : 0);
    return CheckGrowth(total, firstItem, copies > 0 ? copies : 1, tagIncrement, card);
}

void TransformStructure::Reflect(int x, int y, int z, int tagIncrement) {
    cellSize_ = itemCount_;
    std::int64_t increment = tagIncrement;
    if (z != 0) {
        ReflectInPlane(Vector3(0.0, 0.0, 1.0), increment);
        symmetryCode_ = kPlaneSymmetryWithZ;
    }
    if (y != 0) {
        ReflectInPlane(Vector3(0.0, 1.0, 0.0), increment);
        symmetryCode_ = z != 0 ? kPlaneSymmetryWithZ : kPlaneSymmetry;
    }
    if (x != 0) {
        ReflectInPlane(Vector3(1.0, 0.0, 0.0), increment);
        symmetryCode_ = z != 0 ? kPlaneSymmetryWithZ : kPlaneSymmetry;
    }
    std::fprintf(OutputFile(),
                 "     STRUCTURE REFLECTED ALONG THE AXES %1c %1c %1c.  TAGS INCREMENTED BY %4d \n",
                 x != 0 ? 'X' : ' ', y != 0 ? 'Y' : ' ', z != 0 ? 'Z' : ' ', tagIncrement);
}

void TransformStructure::ReflectInPlane(const Vector3& normal, std::int64_t& tagIncrement) {
    const int count = itemCount_;
    for (int i = 1; i <= count; ++i) {
        // The slot owns the copy before it is moved, so a refused reflection
        // leaks nothing.
        Transformable*& copy = Slot(count + i);
        copy = Item(i)->Clone();
        // CheckReflect has kept every tag this raises within the int range.
        copy->Reflect(normal, static_cast<int>(tagIncrement));
    }
    itemCount_ = 2 * count;
    tagIncrement *= 2;
}

void TransformStructure::Rotate(int copies, int tagIncrement) {
    cellSize_ = itemCount_;
    symmetryCode_ = kRotationalSymmetry;
    if (itemCount_ > 0 && copies > 1) {
        const int count = itemCount_;
        const double step = kTwoPi / static_cast<double>(copies);
        // Each generation is made from the previous one.
        for (int i = count + 1; i <= copies * count; ++i) {
            Transformable*& copy = Slot(i);
            copy = Item(i - count)->Clone();
            copy->Rotate(step, tagIncrement);
        }
        itemCount_ = copies * count;
    }
    std::fprintf(OutputFile(),
                 "     STRUCTURE ROTATED ABOUT Z-AXIS %2d TIMES.  LABELS INCREMENTED BY %4d \n",
                 copies, tagIncrement);
}

void TransformStructure::Scale(double factor) {
    for (int i = 1; i <= itemCount_; ++i) Item(i)->Scale(factor);
    PrintInColumns(OutputFile(), "     STRUCTURE SCALED BY FACTOR %9.5f \n", factor);
}

void TransformStructure::Move(double rotationX, double rotationY, double rotationZ,
                              const Vector3& translation, int copies, int tagIncrement,
                              int firstItem, const std::string& card) {
    if (itemCount_ > 0) {
        if (firstItem < 1) firstItem = 1;
        if (!CheckMove(copies, tagIncrement, firstItem, card)) return;
    }
    const RotationMatrix rotation(rotationX, rotationY, rotationZ);
    // A rotation about X or Y keeps no symmetry over ground (see Connect).
    if (std::fabs(rotationX) + std::fabs(rotationY) > 1e-10) symmetryCode_ *= 3;
    if (itemCount_ > 0) {
        const int passes = copies > 0 ? copies : 1;
        int write = copies > 0 ? itemCount_ : firstItem - 1;
        int passFirst = firstItem;
        for (int pass = 1; pass <= passes; ++pass) {
            const int passLast = itemCount_;
            for (int walked = passFirst; walked <= passLast; ++walked) {
                ++write;
                if (copies > 0) Slot(write) = Item(walked)->Clone();
                Item(write)->Transform(rotation, translation, tagIncrement);
            }
            passFirst = passLast + 1;
            itemCount_ = write;
        }
    }
    if (copies > 0 || firstItem != 1) DropSymmetry();
    PrintInColumns(OutputFile(),
                   "     THE STRUCTURE HAS BEEN MOVED, MOVE DATA CARD IS - \n"
                   "     %3d%5d%10.5f%10.5f%10.5f%10.5f%10.5f%10.5f%10d \n",
                   tagIncrement, copies, rotationX, rotationY, rotationZ, translation.x,
                   translation.y, translation.z, firstItem);
}

}  // namespace orvo
