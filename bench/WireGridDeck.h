#pragma once
// A generated test structure for the benchmarks: a square grid of wires in
// the plane z = 0 with a short vertical stub standing on its centre node, fed
// by a voltage source on the stub's first segment. At 299.7925 MHz (one metre
// per wavelength) every grid segment is 0.1 wavelength long and every wire
// has a radius of 0.001 wavelength.

#include <string>

class WireGridDeck {
public:
    // cells: grid cells per side, even so that the stub stands on a node
    // (an odd count is rounded up), at least 2.
    explicit WireGridDeck(int cells);

    int Cells() const { return cells_; }
    // 2 n (n + 1) grid segments for n cells per side, plus the stub's.
    int SegmentCount() const;
    // What the deck asks for after the source.
    enum class Request {
        kPatternCut,  // one radiation-pattern cut: theta 0..180 degrees at phi 0
        kNone         // nothing: the model alone
    };

    // The deck: comments, one GW card per grid line and one for the stub, the
    // frequency, the source, the request and the end card.
    std::string Text(Request request) const;
    // Writes Text(request) into the file; false when it cannot be written.
    bool Write(const std::string& path, Request request) const;

private:
    int cells_;
};
