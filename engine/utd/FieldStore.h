#pragma once
// The pool of field objects of one model. Every field that a radiator, a ray
// or the path finder returns is lent from the pool of the radiator it was
// computed for: the pool keeps ownership, the borrower hands the object back
// by setting its free mark and never deletes it.

namespace orvo {

class ElecField;
class MagneticField;
class FieldVector;

// The lending interface of a pool. The pool of the constant + sine + cosine
// basis implements it; radiators and propagators keep a borrowed pointer.
class FieldStore {
public:
    virtual ~FieldStore() = default;

    // A cleared electric field marked lent; owned by the pool.
    virtual ElecField* GetElecField() = 0;
    // A cleared magnetic field marked lent; owned by the pool.
    virtual MagneticField* GetMagneticField() = 0;
    // A cleared field vector marked lent; owned by the pool.
    virtual FieldVector* GetFieldVector() = 0;
};

}  // namespace orvo
