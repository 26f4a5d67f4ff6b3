#pragma once
// The 36 switches that choose which contributions the engine computes: the
// direct field, the ground reflection and each kind of UTD ray path. Set by a
// group of six FC cards; a value other than 0 switches a component on. Word
// 21 (triple-plate reflection - reflection - reflection) doubles as the
// highest order of multiple plate reflections. Words are numbered 1..36.

#include <array>
#include <cstdio>

namespace orvo {

class UTDFieldComponents {
public:
    static constexpr int kWordCount = 36;
    // The plate group's single reflection, single diffraction, double
    // reflection and double diffraction.
    static constexpr int kSingleReflection = 5;
    static constexpr int kSingleDiffraction = 6;
    static constexpr int kDoubleReflection = 7;
    static constexpr int kDoubleDiffraction = 10;
    // The cylinder group's rim diffraction, cap reflection and reflection
    // on the curved surface.
    static constexpr int kRimDiffraction = 11;
    static constexpr int kCapReflection = 12;
    static constexpr int kCylinderReflection = 14;
    using Words = std::array<int, kWordCount>;
    // The word that doubles as the highest order of multiple reflections.
    static constexpr int kReflectionOrderWord = 21;
    // The highest order of multiple plate reflections, either sign of the
    // word. The search walks the sequences of plates that a ray from the
    // observer can still take; their number grows as a power of the order
    // (the square with the four walls of a tube, the fourth power in a
    // closed box of six plates), so that at order 12 a 9-segment dipole in
    // a tube of four plates takes about a second, in a closed box about a
    // minute. Every order up to the highest is searched in turn.
    static constexpr int kHighestReflectionOrder = 12;

    // Every component on except word 20 (the cylinder-rim component, which
    // has no card position) and the eight triple-plate words 21..28.
    UTDFieldComponents();

    // The orders above 2 of multiple plate reflections that word 21 asks
    // for, first..last (empty when first > last). Order 2 is word 7's alone.
    struct ReflectionOrders {
        int first;
        int last;
    };

    // Replaces every word; words[k - 1] is word k. Word 20 has no card and
    // stays 0.
    void Set(const Words& words);
    // True once FC cards set the words; false while they are the defaults.
    bool FromCards() const { return fromCards_; }
    // Word k, 1 <= k <= 36.
    int Word(int k) const { return words_[static_cast<std::size_t>(k - 1)]; }
    // True when word k is on (any value but 0).
    bool IsOn(int k) const { return Word(k) != 0; }
    // With n word 21: 3..n for n >= 3, 3 alone for 1, -n alone for n <= -3;
    // none for 0, 2, -1 and -2.
    ReflectionOrders HigherReflectionOrders() const;
    // True when every order of multiple plate reflections from 2 up to
    // order is switched on (word 7, then word 21); true for order 1 and
    // below.
    bool ReflectsUpTo(int order) const;

    // The UTD FIELD COMPONENTS block, into out.
    void Print(std::FILE* out) const;

private:
    // One group of the block: its heading and the lines of its non-zero words.
    void PrintGroup(std::FILE* out, const char* heading, const int* words, int count) const;

    Words words_;
    bool fromCards_ = false;
};

}  // namespace orvo
