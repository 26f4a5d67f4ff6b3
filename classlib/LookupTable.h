#pragma once
// A table of bits, square in use: the iterative MoM technique records in it
// which matrix entries it has chosen. Element (i, j), both 1-based, is bit
// (j - 1) mod 8 of byte (j - 1) div 8 of row i.
//
// Binary file layout (integers 4-byte little-endian): the count of set bits,
// the number of rows R, the bytes per row B, then the R rows of B bytes.

#include <cstdint>
#include <cstdio>
#include <vector>

class LookupTable {
public:
    // rows x columns clear bits; a row holds columns / 8 + 1 bytes.
    LookupTable(int rows, int columns);
    virtual ~LookupTable() = default;

    // Clears every bit and the count.
    virtual void Clear();
    // The number of bits set through Set.
    virtual std::int64_t Count() const;
    // True when bit (i, j) is set; an index outside the table is an error.
    virtual bool Get(int i, int j) const;
    // Sets bit (i, j), counting it when it was clear.
    virtual void Set(int i, int j);
    // On the standard output, one line per row of "T " or "F " for the columns
    // 1 to the number of rows.
    virtual void Print() const;
    // Writes the table to a new binary file (mode "w+b").
    virtual void Write(const char* fileName) const;
    virtual void Write(std::FILE* stream) const;
    // Replaces the table by the one in the binary file (mode "rb"). A file
    // that is short or holds impossible sizes is an error and leaves the
    // table unchanged.
    virtual void Read(const char* fileName);
    virtual void Read(std::FILE* stream);

private:
    // Reports an element outside the table; true when (i, j) is inside.
    bool ValidElement(int i, int j) const;

    // One vector of bytesPerRow_ bytes per row.
    std::vector<std::vector<std::uint8_t>> rows_;
    int bytesPerRow_;
    std::int64_t count_ = 0;
};
