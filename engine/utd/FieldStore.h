#pragma once
// The pool of field objects of one model. Every field that a radiator, a ray
// or the path finder returns is lent from the pool of the radiator it was
// computed for: the pool keeps ownership, the borrower hands the object back
// by setting its free mark (Release) as soon as it has read it, and never
// deletes it. Lending scans from slot 1, so with prompt hand-backs the free
// objects lie in the first slots and nothing is allocated in the steady
// state.

#include "PVector.h"

namespace orvo {

class ElecField;
class ElecFieldC;
class ElecFieldCSC;
class FieldVector;
class MagneticField;
class MagneticFieldC;
class MagneticFieldCSC;

// The lending interface of a pool. Radiators and kernels keep a borrowed
// pointer to it.
class FieldStore {
public:
    virtual ~FieldStore() = default;

    // A cleared electric field marked lent; owned by the pool, never null.
    virtual ElecField* GetElecField() = 0;
    // A cleared field vector marked lent; owned by the pool, never null.
    virtual FieldVector* GetFieldVector() = 0;
    // A cleared magnetic field marked lent; owned by the pool, never null.
    virtual MagneticField* GetMagneticField() = 0;
};

// A borrowed field object held for the length of a scope: the holder hands
// it back to its pool when the scope ends, also when a fatal error unwinds
// the stack; Take passes the loan on to the caller instead. Field is any of
// the lent kinds (ElecField, FieldVector, MagneticField).
template <typename Field>
class LentField {
public:
    explicit LentField(Field* field) : field_(field) {}
    ~LentField() {
        if (field_ != nullptr) field_->Release();
    }
    LentField(const LentField&) = delete;
    LentField& operator=(const LentField&) = delete;

    Field* operator->() const { return field_; }
    Field& operator*() const { return *field_; }
    // The object, now the caller's to hand back.
    Field* Take() {
        Field* field = field_;
        field_ = nullptr;
        return field;
    }

private:
    Field* field_;
};

// One pool of objects of kind Base made as class Made: the objects in slots
// 1..Count, each free or on loan by its own mark. It only grows, one object
// per request that finds none free, with a warning on the console and a line
// in the run's output file.
template <typename Base, typename Made>
class FieldPool {
public:
    // initialCount free objects. Defined for the pools of FieldStore.cpp.
    explicit FieldPool(int initialCount);

    // The first free object from slot 1 on (a new one when none is free),
    // cleared and marked lent.
    Base* Lend();
    // The number of objects on loan.
    int OnLoan() const;
    // The number of objects made so far.
    int Count() const { return count_; }

private:
    PVector<Base> objects_;
    int count_;
};

// The pool of one basis: electric fields made as ElecMade, magnetic fields
// as MagneticMade, and FieldVector objects, 12 of each to start with.
// Defined for the two bases of FieldStore.cpp.
template <typename ElecMade, typename MagneticMade>
class BasisFieldStore : public FieldStore {
public:
    BasisFieldStore();
    // Reports the objects still on loan ("Leaky field - radiation (%i)", per
    // kind: electric, far field, magnetic), then deletes every object.
    ~BasisFieldStore() override;

    BasisFieldStore(const BasisFieldStore&) = delete;
    BasisFieldStore& operator=(const BasisFieldStore&) = delete;

    ElecField* GetElecField() override;
    FieldVector* GetFieldVector() override;
    MagneticField* GetMagneticField() override;

    // The number of objects made so far, per kind.
    int ElecFieldCount() const;
    int FieldVectorCount() const;
    int MagneticFieldCount() const;

private:
    FieldPool<ElecField, ElecMade> electric_;
    FieldPool<FieldVector, FieldVector> farFields_;
    FieldPool<MagneticField, MagneticMade> magnetic_;
};

// The pool of the constant + sine + cosine basis (ElecFieldCSC,
// MagneticFieldCSC): the one every run uses.
class FieldStoreCSC : public BasisFieldStore<ElecFieldCSC, MagneticFieldCSC> {};

// The pool of the constant basis (ElecFieldC, MagneticFieldC).
class FieldStoreC : public BasisFieldStore<ElecFieldC, MagneticFieldC> {};

}  // namespace orvo
