#pragma once
// A growable array of values (points of a ray path, corner lists). The vector
// keeps no count: owners keep their own. Indexing at or past the capacity
// grows the vector, so an owner appends by indexing one past its last
// element. Errors use the context "IVector".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "ReportError.h"

template <typename T>
class IVector {
public:
    // capacity default-constructed elements.
    explicit IVector(std::size_t capacity) : capacity_(0) {
        if (capacity == 0) return;
        elements_.reset(new (std::nothrow) T[capacity]());
        if (!elements_) {
            ReportError("IVector", "Out of memory (Creating vector)");
            return;
        }
        capacity_ = capacity;
    }

    IVector(const IVector&) = delete;
    IVector& operator=(const IVector&) = delete;

    std::size_t Capacity() const { return capacity_; }

    // Element index. An index at or past the capacity first grows the vector
    // to capacity + capacity/2 + 1 (1 when empty; repeated until the index
    // fits); new elements are default-constructed. A negative index is a
    // fatal error, after which a default scratch element is given.
    T& operator[](std::int64_t index) {
        if (index < 0) {
            ReportError("IVector", "Operator[] - index less than zero");
            return Scratch();
        }
        while (static_cast<std::size_t>(index) >= capacity_) {
            if (!Grow()) return Scratch();
        }
        return elements_[index];
    }

private:
    // One growth step; false (after the report) when memory runs out.
    bool Grow() {
        const std::size_t grown = capacity_ + capacity_ / 2 + 1;
        std::unique_ptr<T[]> elements(new (std::nothrow) T[grown]());
        if (!elements) {
            ReportError("IVector", "Out of memory (Trying to grow)");
            return false;
        }
        for (std::size_t i = 0; i < capacity_; ++i) elements[i] = elements_[i];
        elements_ = std::move(elements);
        capacity_ = grown;
        return true;
    }

    static T& Scratch() {
        static T scratch;
        scratch = T();
        return scratch;
    }

    std::unique_ptr<T[]> elements_;
    std::size_t capacity_;
};
