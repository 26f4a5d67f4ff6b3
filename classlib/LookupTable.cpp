/*
 * Keeps a bit table in byte rows and saves it to or loads it from a binary stream. Get and Set
 * share one index check and the same bit addressing, and Set keeps count_ in step with the bits so
 * that Count need not scan. The file-name forms of Write and Read open and close the file around
 * the stream forms, which leave the stream open for their caller.
 */
#include "LookupTable.h"

#include <algorithm>
#include <climits>

#include "Console.h"
#include "ReportError.h"

namespace {

// The number of table bits per byte.
constexpr int kBitsPerByte = 8;

// Shifting the bytes out one by one fixes the order whatever the host uses: 258 is written as 2,
// 1, 0, 0.
bool WriteInt32(std::FILE* stream, std::int64_t value) {
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits & 0xFFu),
                                    static_cast<unsigned char>((bits >> 8) & 0xFFu),
                                    static_cast<unsigned char>((bits >> 16) & 0xFFu),
                                    static_cast<unsigned char>((bits >> 24) & 0xFFu)};
    return std::fwrite(bytes, 1, sizeof bytes, stream) == sizeof bytes;
}

bool ReadInt32(std::FILE* stream, std::int32_t& value) {
    unsigned char bytes[4] = {};
    if (std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes) return false;
    const std::uint32_t bits =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    value = static_cast<std::int32_t>(bits);
    return true;
}

}  // namespace

LookupTable::LookupTable(int rows, int columns)
    : bytesPerRow_(std::max(columns, 0) / kBitsPerByte + 1) {
    rows_.assign(static_cast<std::size_t>(std::max(rows, 0)),
                 std::vector<std::uint8_t>(static_cast<std::size_t>(bytesPerRow_), 0));
}

void LookupTable::Clear() {
    for (std::vector<std::uint8_t>& row : rows_) std::fill(row.begin(), row.end(), 0);
    count_ = 0;
}

std::int64_t LookupTable::Count() const { return count_; }

bool LookupTable::ValidElement(int i, int j) const {
    const std::int64_t rows = static_cast<std::int64_t>(rows_.size());
    // The limit is the storage, not the column count given to the constructor: a table made with
    // 10 columns accepts j up to 16. The 64-bit product cannot overflow for a large row size.
    const std::int64_t columns = static_cast<std::int64_t>(bytesPerRow_) * kBitsPerByte;
    if (i >= 1 && i <= rows && j >= 1 && j <= columns) return true;
    ReportError("LookupTable", "accessing illegal element (%i, %i) \n", i - 1, j - 1);
    return false;
}

bool LookupTable::Get(int i, int j) const {
    if (!ValidElement(i, j)) return false;
    // Example: j = 11 gives bit 10, which is byte 1 with mask 4.
    const int bit = j - 1;
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (bit % kBitsPerByte));
    return (rows_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(bit / kBitsPerByte)] &
            mask) != 0;
}

void LookupTable::Set(int i, int j) {
    if (!ValidElement(i, j)) return;
    const int bit = j - 1;
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (bit % kBitsPerByte));
    std::uint8_t& byte =
        rows_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(bit / kBitsPerByte)];
    // The test must come before the bit is stored; it keeps a repeated Set of the same element
    // from being counted twice.
    if ((byte & mask) == 0) ++count_;
    byte = static_cast<std::uint8_t>(byte | mask);
}

void LookupTable::Print() const {
    const int rows = static_cast<int>(rows_.size());
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= rows; ++j) ConsolePrint(Get(i, j) ? "T " : "F ");
        ConsolePrint("\n");
    }
}

void LookupTable::Write(const char* fileName) const {
    std::FILE* stream = std::fopen(fileName, "w+b");
    if (stream == nullptr) {
        ReportError("LookupTable", "Error in opening the binary file for writing");
        return;
    }
    Write(stream);
    std::fclose(stream);
}

void LookupTable::Write(std::FILE* stream) const {
    // The file's count field has 4 bytes: a larger count cannot be stored.
    if (count_ > INT32_MAX) {
        ReportError("LookupTable", "Error in writing the binary file");
        return;
    }
    bool written = WriteInt32(stream, count_) &&
                   WriteInt32(stream, static_cast<std::int64_t>(rows_.size())) &&
                   WriteInt32(stream, bytesPerRow_);
    for (const std::vector<std::uint8_t>& row : rows_) {
        // After the first failure the && skips the remaining writes, and the error is reported
        // once after the loop.
        written = written && std::fwrite(row.data(), 1, row.size(), stream) == row.size();
    }
    if (!written) ReportError("LookupTable", "Error in writing the binary file");
}

void LookupTable::Read(const char* fileName) {
    std::FILE* stream = std::fopen(fileName, "rb");
    if (stream == nullptr) {
        ReportError("LookupTable", "Error in opening the binary file for reading");
        return;
    }
    Read(stream);
    std::fclose(stream);
}

void LookupTable::Read(std::FILE* stream) {
    std::int32_t count = 0;
    std::int32_t rows = 0;
    std::int32_t bytesPerRow = 0;
    // The sizes are checked before they are used for allocation; a bytesPerRow of at least 1
    // matches what the constructor guarantees.
    bool complete = ReadInt32(stream, count) && ReadInt32(stream, rows) &&
                    ReadInt32(stream, bytesPerRow) && count >= 0 && rows >= 0 && bytesPerRow >= 1;
    // Rows are collected apart from the table, and the loop stops at the first short one.
    std::vector<std::vector<std::uint8_t>> readRows;
    for (std::int32_t i = 0; complete && i < rows; ++i) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(bytesPerRow));
        complete = std::fread(row.data(), 1, row.size(), stream) == row.size();
        readRows.push_back(std::move(row));
    }
    if (!complete) {
        ReportError("LookupTable", "Error in reading the binary file");
        return;
    }
    // The three members change together, and only after the last row has arrived, so a failed read
    // keeps the old bits, row size and count.
    rows_ = std::move(readRows);
    bytesPerRow_ = bytesPerRow;
    count_ = count;
}
