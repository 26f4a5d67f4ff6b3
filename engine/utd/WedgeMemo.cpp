#include "WedgeMemo.h"

#include <cstring>

namespace orvo {

namespace {

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}

// Folds value into hash (the 64-bit mixer of splitmix64).
std::uint64_t Mix(std::uint64_t hash, double value) {
    std::uint64_t z = hash ^ (Bits(value) + 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Mix(std::uint64_t hash, const Vector3& v) {
    return Mix(Mix(Mix(hash, v.x), v.y), v.z);
}

}  // namespace

WedgeMemo& WedgeMemo::ForThread() {
    thread_local WedgeMemo memo;
    return memo;
}

std::size_t WedgeMemo::Slot(const Key& key) {
    const std::uint64_t hash = Mix(Mix(Mix(0, key.p1), key.start), key.direction);
    return static_cast<std::size_t>(hash & (kSlots - 1));
}

bool WedgeMemo::Holds(const Entry& entry, const Key& key) {
    if (!entry.valid || entry.faceCount != key.faceCount || !SameBits(entry.p1, key.p1) ||
        !SameBits(entry.start, key.start) || !SameBits(entry.direction, key.direction)) {
        return false;
    }
    for (int i = 1; i <= key.faceCount; ++i) {
        if (!SameBits(entry.faces[static_cast<std::size_t>(i - 1)], key.faces[i])) return false;
    }
    return true;
}

const EdgeWedge* WedgeMemo::Find(const Key& key, int& warnings) const {
    if (key.faceCount > kMaxFaces) return nullptr;
    const Entry& entry = entries_[Slot(key)];
    if (!Holds(entry, key)) return nullptr;
    warnings = entry.warnings;
    return &entry.wedge;
}

void WedgeMemo::Keep(const Key& key, const EdgeWedge& wedge, int warnings) {
    if (key.faceCount > kMaxFaces) return;
    Entry& entry = entries_[Slot(key)];
    entry.valid = true;
    entry.faceCount = key.faceCount;
    entry.warnings = warnings;
    entry.p1 = key.p1;
    entry.start = key.start;
    entry.direction = key.direction;
    for (int i = 1; i <= key.faceCount; ++i) {
        entry.faces[static_cast<std::size_t>(i - 1)] = key.faces[i];
    }
    entry.wedge = wedge;
}

void WedgeMemo::Clear() {
    for (Entry& entry : entries_) entry.valid = false;
}

}  // namespace orvo
