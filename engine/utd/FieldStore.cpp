#include "FieldStore.h"

#include <cstdio>

#include "ElecField.h"
#include "ElecFieldC.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "MagneticFieldC.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// The objects each pool makes at construction.
constexpr int kInitialPoolSize = 12;

// Says on the console and in the output file (no line end: the next output
// continues the line) what the pool did.
void ReportPoolEvent(const char* message) {
    ReportWarning("FieldStore", "%s", message);
    std::fprintf(OutputFile(), "FieldStore %s", message);
}

}  // namespace

template <typename Base, typename Made>
FieldPool<Base, Made>::FieldPool(int initialCount) : objects_(initialCount + 1), count_(0) {
    while (count_ < initialCount) objects_[++count_] = new Made();
}

template <typename Base, typename Made>
Base* FieldPool<Base, Made>::Lend() {
    Base* object = nullptr;
    for (int i = 1; i <= count_ && object == nullptr; ++i) {
        if (objects_[i]->FreeMark() != 0) object = objects_[i];
    }
    if (object == nullptr) {
        ReportPoolEvent("Allocating new field");
        object = new Made();
        objects_[++count_] = object;
    }
    object->MarkLent();
    object->Clear();
    return object;
}

template <typename Base, typename Made>
int FieldPool<Base, Made>::OnLoan() const {
    int lent = 0;
    for (int i = 1; i <= count_; ++i) {
        if (objects_[i]->FreeMark() == 0) ++lent;
    }
    return lent;
}

template class FieldPool<ElecField, ElecFieldCSC>;
template class FieldPool<ElecField, ElecFieldC>;
template class FieldPool<FieldVector, FieldVector>;
template class FieldPool<MagneticField, MagneticFieldCSC>;
template class FieldPool<MagneticField, MagneticFieldC>;

namespace {

// The leak line of one pool, when any of its objects is still on loan.
template <typename Pool>
void ReportLeaks(const Pool& pool) {
    const int lent = pool.OnLoan();
    if (lent == 0) return;
    char message[64];
    std::snprintf(message, sizeof message, "Leaky field - radiation (%i)", lent);
    ReportPoolEvent(message);
}

}  // namespace

template <typename ElecMade, typename MagneticMade>
BasisFieldStore<ElecMade, MagneticMade>::BasisFieldStore()
    : electric_(kInitialPoolSize), farFields_(kInitialPoolSize), magnetic_(kInitialPoolSize) {}

template <typename ElecMade, typename MagneticMade>
BasisFieldStore<ElecMade, MagneticMade>::~BasisFieldStore() {
    ReportLeaks(electric_);
    ReportLeaks(farFields_);
    ReportLeaks(magnetic_);
}

template <typename ElecMade, typename MagneticMade>
ElecField* BasisFieldStore<ElecMade, MagneticMade>::GetElecField() {
    return electric_.Lend();
}

template <typename ElecMade, typename MagneticMade>
FieldVector* BasisFieldStore<ElecMade, MagneticMade>::GetFieldVector() {
    return farFields_.Lend();
}

template <typename ElecMade, typename MagneticMade>
MagneticField* BasisFieldStore<ElecMade, MagneticMade>::GetMagneticField() {
    return magnetic_.Lend();
}

template <typename ElecMade, typename MagneticMade>
int BasisFieldStore<ElecMade, MagneticMade>::ElecFieldCount() const {
    return electric_.Count();
}

template <typename ElecMade, typename MagneticMade>
int BasisFieldStore<ElecMade, MagneticMade>::FieldVectorCount() const {
    return farFields_.Count();
}

template <typename ElecMade, typename MagneticMade>
int BasisFieldStore<ElecMade, MagneticMade>::MagneticFieldCount() const {
    return magnetic_.Count();
}

template class BasisFieldStore<ElecFieldCSC, MagneticFieldCSC>;
template class BasisFieldStore<ElecFieldC, MagneticFieldC>;

}  // namespace orvo
