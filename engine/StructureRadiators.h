#pragma once
// The radiators through which one thread evaluates the solved fields of a
// structure (the pattern and near-field requests): a copy of every wire
// segment with the thread's kernel and the segment's solved current. The
// grounds and the ray searches mirror a radiator in place, so threads never
// share one; and each copy is put back where its segment lies before it
// radiates again, so that no field depends on the roundings of the
// mirrorings before it and every thread count gives the same fields.
//
// Units as the segments have them (wavelengths during a solution); segment
// numbers 1-based.

#include <memory>
#include <vector>

namespace orvo {

class NECSeg;
class NECSegST;
class Propagator;

class StructureRadiators {
public:
    // structure is borrowed and must outlive the copies; kernel (borrowed,
    // null: none) is the kernel of the thread that uses them.
    StructureRadiators(const NECSegST& structure, Propagator* kernel);
    ~StructureRadiators();

    StructureRadiators(const StructureRadiators&) = delete;
    StructureRadiators& operator=(const StructureRadiators&) = delete;

    int Count() const { return static_cast<int>(radiators_.size()); }
    // The copy of segment i (1 <= i <= Count()), placed where the segment
    // lies.
    NECSeg& Placed(int i);

private:
    const NECSegST& structure_;
    std::vector<std::unique_ptr<NECSeg>> radiators_;
};

}  // namespace orvo
