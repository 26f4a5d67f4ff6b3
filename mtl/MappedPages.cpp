/*
 * Hands out zeroed anonymous memory straight from the system and gives it back with the byte count
 * kept beside the pointer.
 */
#include "MappedPages.h"

#include <sys/mman.h>

#include <algorithm>
#include <limits>

namespace orvo {

void PageUnmapper::operator()(void* block) const {
    if (block != nullptr) munmap(block, bytes);
}

void* MapPages(std::size_t count, std::size_t elementSize, std::size_t& bytes) {
    bytes = 0;
    if (elementSize == 0 || count > std::numeric_limits<std::size_t>::max() / elementSize) {
        return nullptr;
    }
    // A count of 0 still maps one element, because mmap rejects a zero length.
    const std::size_t size = std::max<std::size_t>(count, 1) * elementSize;
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
    madvise(pages, size, MADV_HUGEPAGE);
    bytes = size;
    return pages;
}

}  // namespace orvo
