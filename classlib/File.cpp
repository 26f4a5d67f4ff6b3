#include "File.h"

#include <cstring>

#include "Console.h"
#include "ReportError.h"

namespace {

// Every line is read with this limit.
constexpr int kMaxLineLength = 256;

struct ModeEntry {
    const char* mode;
    // The C library's mode: the letter t is left out, since a C library need
    // not know it (nor a mode that begins with it); text and binary are the
    // same on the platforms we build for.
    const char* libraryMode;
    int writeOnly;
};

constexpr ModeEntry kModes[] = {
    {"rt", "r", 0}, {"tr", "r", 0}, {"rb", "rb", 0}, {"br", "rb", 0},
    {"wt", "w", 1}, {"tw", "w", 1}, {"wb", "wb", 1}, {"bw", "wb", 1},
};

const ModeEntry* FindMode(const char* mode) {
    for (const ModeEntry& entry : kModes) {
        if (mode != nullptr && std::strcmp(entry.mode, mode) == 0) return &entry;
    }
    return nullptr;
}

}  // namespace

File::~File() { Close(); }

void File::Close() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
}

int File::Open(const String& name, const char* mode) {
    const ModeEntry* entry = FindMode(mode);
    if (entry == nullptr) {
        ReportWarning("File", "Class only support 'wt' and 'rt' modes, not %s",
                      mode == nullptr ? "" : mode);
        return 0;
    }
    Close();
    writeOnly_ = entry->writeOnly;
    heldBack_ = 0;
    stream_ = std::fopen(name.Text(), entry->libraryMode);
    if (stream_ == nullptr) {
        ConsolePrint("Error opening file in class File \n");
        return 0;
    }
    return 1;
}

bool File::RefuseWriteOnly(const char* operation) const {
    if (writeOnly_ == 0) return false;
    ReportWarning("File", "Attempting to %s for Write-only file", operation);
    return true;
}

int File::ReadLine(String& line) {
    if (RefuseWriteOnly("ReadLine")) return 0;
    if (heldBack_ != 0) {
        heldBack_ = 0;
        line = lastLine_;
        return 1;
    }
    int ok = 0;
    line.ReadLine(stream_, ok, kMaxLineLength);
#ifdef CLASSLIB_ORVRES
    // A print-out whose last line has no line end was cut off mid-line: the
    // half line is no row of its table.
    if (ok == 0 && std::feof(stream_) != 0) line = String();
#endif
    lastLine_ = line;
    return ok;
}

int File::SearchForLine(const String& text) {
    if (RefuseWriteOnly("SearchForLine")) return 0;
    if (heldBack_ != 0) {
        heldBack_ = 0;
        if (lastLine_.Contains(text)) return 1;
    }
    String line;
    while (true) {
        const int ok = ReadLine(line);
        if (line.Contains(text)) return ok;
        if (ok == 0) return 0;
    }
}

int File::MoveDown(int n) {
    if (RefuseWriteOnly("MoveDown")) return 0;
    // A held-back line counts as the first line skipped.
    int skipped = 0;
    if (heldBack_ != 0 && n > 0) {
        heldBack_ = 0;
        skipped = 1;
    }
    lastLine_ = "";
    String line;
    for (; skipped < n; ++skipped) {
        if (ReadLine(line) == 0) return 0;
    }
    return 1;
}

int File::ReadFields(const char* format, std::initializer_list<ScanTarget> targets) {
    if (RefuseWriteOnly("Read")) return 0;
    String line;
    ReadLine(line);
    return ScanFields(line.Text(), format, targets);
}

#ifdef CLASSLIB_ORVRES
int File::RewindLine() {
    if (RefuseWriteOnly("RewindLine")) return 0;
    if (heldBack_ != 0) throw HostCallError("Error in file : Trying to rewind line twice in a row");
    heldBack_ = 1;
    return 1;
}
#endif
