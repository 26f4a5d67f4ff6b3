#pragma once
// Blocks of anonymous pages for the dense matrices. The system zeroes a page
// when it is first touched, so nothing walks a new block: the fill touches
// it first, on every thread. Huge pages where the system gives them: fewer
// faults, and fewer TLB misses in BLAS.

#include <cstddef>
#include <memory>

namespace orvo {

// Unmaps a block of MapPages.
struct PageUnmapper {
    std::size_t bytes;
    void operator()(void* block) const;
};

template <typename T>
using MappedArray = std::unique_ptr<T[], PageUnmapper>;

// count zeroed elements of elementSize bytes (at least one page); null when
// the system cannot give them or their size overflows. bytes becomes the
// size mapped (0 when none).
void* MapPages(std::size_t count, std::size_t elementSize, std::size_t& bytes);

template <typename T>
MappedArray<T> MapArray(std::size_t count) {
    std::size_t bytes = 0;
    void* block = MapPages(count, sizeof(T), bytes);
    return MappedArray<T>(static_cast<T*>(block), PageUnmapper{bytes});
}

}  // namespace orvo
