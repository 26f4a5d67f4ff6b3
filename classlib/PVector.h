#pragma once
// A growable array of pointers to objects that the vector owns. The vector
// keeps no count: owners keep their own and, as a rule, use slots 1 to count
// (slot 0 stays empty). Indexing at or past the capacity grows the vector, so
// an owner appends by indexing one past its last element. Every non-null
// element is deleted with the vector; an owner that takes an element out must
// null its slot. Errors use the context "PVector".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "ReportError.h"

template <typename T>
class PVector {
public:
    // capacity slots, each set to fill.
    explicit PVector(std::size_t capacity, T* fill = nullptr) : capacity_(0) {
        if (capacity == 0) return;
        slots_.reset(new (std::nothrow) T*[capacity]);
        if (!slots_) {
            ReportError("PVector", "Out of memory (Creating vector)");
            return;
        }
        capacity_ = capacity;
        for (std::size_t i = 0; i < capacity_; ++i) slots_[i] = fill;
    }

    // Deletes every element, from the last slot down.
    ~PVector() { DeleteAll(); }

    PVector(const PVector&) = delete;
    PVector& operator=(const PVector&) = delete;

    std::size_t Capacity() const { return capacity_; }

    // Slot index, which the caller may read or assign. An index at or past the
    // capacity first grows the vector to capacity + capacity/2 + 1 (2 when
    // empty; repeated until the index fits); new slots are null. A negative
    // index is a fatal error, after which a null scratch slot is given.
    T*& operator[](std::int64_t index) {
        if (index < 0) return Scratch("Operator[] - index less than zero");
        while (static_cast<std::size_t>(index) >= capacity_) {
            if (!Grow()) return Scratch(nullptr);
        }
        return slots_[index];
    }

    // Slot index without growing; an index outside 0..capacity-1 is a fatal
    // error, after which null is given.
    T* const& operator[](std::int64_t index) const {
        if (index < 0) return Scratch("Operator[] - index less than zero");
        if (static_cast<std::size_t>(index) >= capacity_) {
            return Scratch("Operator[] - index beyond capacity");
        }
        return slots_[index];
    }

    // Deletes the element in slot index and moves each following element down
    // by one slot, up to the first empty slot.
    void Remove(std::int64_t index) {
        if (index < 0) {
            ReportError("PVector", "Trying to remove elem outside array");
            return;
        }
        std::size_t slot = static_cast<std::size_t>(index);
        if (slot >= capacity_) return;
        delete slots_[slot];
        slots_[slot] = nullptr;
        for (++slot; slot < capacity_ && slots_[slot] != nullptr; ++slot) {
            slots_[slot - 1] = slots_[slot];
            slots_[slot] = nullptr;
        }
    }

    // Deletes every non-null element, from the last slot down, and nulls its
    // slot; the capacity stays.
    void DeleteAll() {
        for (std::size_t slot = capacity_; slot-- > 0;) {
            delete slots_[slot];
            slots_[slot] = nullptr;
        }
    }

#ifdef CLASSLIB_GEOMOD
    // Nulls every slot from the last down without deleting the elements: a
    // list that only borrows its elements empties itself this way.
    void ReleaseAll() {
        for (std::size_t slot = capacity_; slot-- > 0;) slots_[slot] = nullptr;
    }

    // Stores element at slot index after moving every element from index
    // upwards one slot up; the vector grows once when its last slot is
    // occupied. Returns the element (null after a negative index, which is
    // an error).
    T* Insert(T* element, std::int64_t index) {
        if (index < 0) {
            ReportError("PVector", "Insert Element - index less than zero");
            return nullptr;
        }
        if (capacity_ == 0 || slots_[capacity_ - 1] != nullptr) {
            if (!Grow()) return nullptr;
        }
        while (static_cast<std::size_t>(index) >= capacity_) {
            if (!Grow()) return nullptr;
        }
        const std::size_t target = static_cast<std::size_t>(index);
        for (std::size_t slot = capacity_ - 1; slot > target; --slot) slots_[slot] = slots_[slot - 1];
        slots_[target] = element;
        return element;
    }
#endif

private:
    // One growth step; false (after the report) when memory runs out.
    bool Grow() {
        const std::size_t grown = capacity_ == 0 ? 2 : capacity_ + capacity_ / 2 + 1;
        std::unique_ptr<T*[]> slots(new (std::nothrow) T*[grown]);
        if (!slots) {
            ReportError("PVector", "Out of memory (Trying to grow)");
            return false;
        }
        for (std::size_t i = 0; i < capacity_; ++i) slots[i] = slots_[i];
        for (std::size_t i = capacity_; i < grown; ++i) slots[i] = nullptr;
        slots_ = std::move(slots);
        capacity_ = grown;
        return true;
    }

    // Reports message (unless null) and gives a null slot outside the array.
    static T*& Scratch(const char* message) {
        if (message != nullptr) ReportError("PVector", "%s", message);
        static T* scratch;
        scratch = nullptr;
        return scratch;
    }

    std::unique_ptr<T*[]> slots_;
    std::size_t capacity_;
};
