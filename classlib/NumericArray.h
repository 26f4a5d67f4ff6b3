#pragma once
// The common core of the 1-based numeric arrays ArrayInt, ArrayFloat,
// ArrayDouble and ArrayComplex: an owned, contiguous, zero-filled block that grows on demand.
// Element 1 is the first; an access above the size grows the array once.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>

#include "ReportError.h"

template <typename T>
class NumericArray {
public:
    virtual ~NumericArray() = default;

    NumericArray(const NumericArray&) = delete;
    NumericArray& operator=(const NumericArray&) = delete;

    // The number of elements.
    std::size_t Size() const { return size_; }
    // The contiguous block, element 1 first (for BLAS and binary files).
    T* Data() { return data_.get(); }
    const T* Data() const { return data_.get(); }

    // Element i, 1-based. An index above the size first grows the array once
    // (Grow(0)); an index still outside 1..size is a fatal error, after which
    // a zeroed scratch element is given so that nothing outside the block is
    // touched.
    T& operator[](std::size_t index) {
        if (index > size_) Grow(0);
        if (index < 1 || index > size_) return InvalidIndex(index);
        return data_[index - 1];
    }

    // Element i, 1-based, without growing.
    const T& operator[](std::size_t index) const {
        if (index < 1 || index > size_) return InvalidIndex(index);
        return data_[index - 1];
    }

    // Resizes to newSize, or to size + size/2 + 1 when newSize is 0. The
    // leading elements are kept, new ones are zero.
    void Grow(std::size_t newSize) {
        if (newSize == 0) newSize = size_ + size_ / 2 + 1;
        std::unique_ptr<T[]> grown(new (std::nothrow) T[newSize]());
        if (!grown) {
            ReportError(context_, "out of memory (Trying to grow)");
            return;
        }
        std::copy(data_.get(), data_.get() + std::min(size_, newSize), grown.get());
        data_ = std::move(grown);
        size_ = newSize;
    }

    // Sets every element to zero.
    void Zero() { std::fill(data_.get(), data_.get() + size_, T()); }

protected:
    // size zero elements; context is the class name used in error reports,
    // and indexInMessage says whether the bad index is printed.
    NumericArray(std::size_t size, const char* context, bool indexInMessage)
        : data_(new T[size]()), size_(size), context_(context), indexInMessage_(indexInMessage) {}

    // Takes the other array's elements: grows to its size when smaller, copies
    // them to the front and zeroes the rest, so the larger size is kept.
    void AssignFrom(const NumericArray& other) {
        if (this == &other) return;
        if (size_ < other.size_) Grow(other.size_);
        const std::size_t copied = std::min(size_, other.size_);
        std::copy(other.data_.get(), other.data_.get() + copied, data_.get());
        std::fill(data_.get() + copied, data_.get() + size_, T());
    }

    // Discards the contents and holds size zero elements.
    void Reallocate(std::size_t size) {
        data_.reset(new T[size]());
        size_ = size;
    }

    // Writes the block with no header; true when all of it was written.
    bool BinaryWrite(std::FILE* stream) const {
        return std::fwrite(data_.get(), sizeof(T), size_, stream) == size_;
    }
    // Reads size elements into the existing block; true when all were read.
    bool BinaryRead(std::FILE* stream) {
        return std::fread(data_.get(), sizeof(T), size_, stream) == size_;
    }

    // Reports an index outside 1..size once; gives the count of elements that
    // can be read when count of them were asked for.
    std::size_t CheckedCount(std::size_t count) const {
        if (count <= size_) return count;
        InvalidIndex(size_ + 1);
        return size_;
    }

    const char* Context() const { return context_; }

private:
    T& InvalidIndex(std::size_t index) const {
        if (indexInMessage_) {
            // Printed signed, so that a negative int passed by a caller reads as such.
            ReportError(context_, "Invalid array location %lld", static_cast<long long>(index));
        } else {
            ReportError(context_, "Invalid array location ");
        }
        static T scratch;
        scratch = T();
        return scratch;
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_;
    const char* context_;
    bool indexInMessage_;
};
