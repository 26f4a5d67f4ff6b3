#pragma once
// The radiators through which one thread evaluates the solved fields of a
// structure (the pattern and near-field requests): a copy of every wire
// segment with the thread's kernel and the segment's solved current, and a
// copy of the field source that lights the structure, if any. The
// grounds and the ray searches mirror a radiator in place, so threads never
// share one; and each copy is put back where its segment or the field
// source lies before it radiates again, so that no field depends on the
// roundings of the mirrorings before it and every thread count gives the
// same fields.
//
// Units as the segments have them (wavelengths during a solution); segment
// numbers 1-based.

#include <memory>
#include <vector>

namespace orvo {

class EMSource;
class NECSeg;
class NECSegST;
class Propagator;

class StructureRadiators {
public:
    // structure is borrowed and must outlive the copies; kernel (borrowed,
    // null: none) is the kernel of the thread that uses them; fieldSource
    // (borrowed, null: none) is copied (EMSource::ThreadCopy).
    StructureRadiators(const NECSegST& structure, Propagator* kernel,
                       EMSource* fieldSource = nullptr);
    ~StructureRadiators();

    StructureRadiators(const StructureRadiators&) = delete;
    StructureRadiators& operator=(const StructureRadiators&) = delete;

    int Count() const { return static_cast<int>(radiators_.size()); }
    // The copy of segment i (1 <= i <= Count()), placed where the segment
    // lies.
    NECSeg& Placed(int i);
    // The thread's copy of the field source (owned here), placed where the
    // field source lies; the field source itself where it has no copy; null
    // without one.
    EMSource* PlacedFieldSource();
    // True when PlacedFieldSource is a copy of the thread's own (or there is
    // no field source): the radiators may then serve a thread of their own.
    bool OwnsFieldSource() const { return copy_ != nullptr || original_ == nullptr; }

private:
    const NECSegST& structure_;
    std::vector<std::unique_ptr<NECSeg>> radiators_;
    // The field source as given (borrowed) and its copy.
    EMSource* original_;
    std::unique_ptr<EMSource> copy_;
};

}  // namespace orvo
