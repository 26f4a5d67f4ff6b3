#include "HeldOutput.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace orvo {

namespace {

// Writes the first bytes of file to target, in chunks.
void CopyFile(std::FILE* file, std::size_t bytes, std::FILE* target) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return;
    char chunk[1 << 15];
    while (bytes > 0) {
        const std::size_t read = std::fread(chunk, 1, std::min(sizeof chunk, bytes), file);
        if (read == 0) return;
        std::fwrite(chunk, 1, read, target);
        bytes -= read;
    }
}

}  // namespace

HeldOutput::HeldOutput() {
    cookie_io_functions_t functions{};
    functions.write = &HeldOutput::Write;
    for (Held* held : {&printOut_, &console_, &errors_}) {
        held->owner = this;
        held->file = fopencookie(held, "w", functions);
        if (held->file == nullptr) {
            Close();
            throw std::bad_alloc();
        }
    }
}

HeldOutput::~HeldOutput() { Close(); }

HeldOutput::Hold::Hold(HeldOutput& output) : previous_(CurrentThreadStreams()) {
    ThreadStreams streams;
    streams.printOut = output.printOut_.file;
    streams.console = output.console_.file;
    streams.errors = output.errors_.file;
    SetThreadStreams(streams);
}

HeldOutput::Hold::~Hold() { SetThreadStreams(previous_); }

ssize_t HeldOutput::Write(void* cookie, const char* data, std::size_t size) {
    Held& held = *static_cast<Held*>(cookie);
    // Nothing may be thrown through the C library that calls this.
    try {
        const std::lock_guard<std::mutex> lock(held.owner->mutex_);
        held.owner->Take(held, data, size);
    } catch (...) {
        return 0;
    }
    return static_cast<ssize_t>(size);
}

void HeldOutput::Take(Held& held, const char* data, std::size_t size) {
    if (dropping_) return;
    if (held.target != nullptr) {
        std::fwrite(data, 1, size, held.target);
        std::fflush(held.target);
        return;
    }
    // The memory buffers the temporary file: it takes the text in a few
    // large writes.
    if (!Remember(held, data, size)) Spill(held, data, size);
}

bool HeldOutput::Remember(Held& held, const char* data, std::size_t size) {
    const std::size_t needed = held.memory.size() + size;
    if (needed > held.memory.capacity()) {
        const std::size_t others = Capacity() - held.memory.capacity();
        if (others >= kMemoryBound) return false;
        const std::size_t capacity =
            std::min(std::max(needed, 2 * held.memory.capacity()), kMemoryBound - others);
        if (capacity < needed) return false;
        try {
            held.memory.reserve(capacity);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    held.memory.insert(held.memory.end(), data, data + size);
    return true;
}

void HeldOutput::Spill(Held& held, const char* data, std::size_t size) {
    if (held.spill == nullptr && !held.spillFailed) {
        held.spill = std::tmpfile();
        // Unbuffered: the memory is the buffer, and a write that fails is
        // known at once.
        if (held.spill == nullptr || std::setvbuf(held.spill, nullptr, _IONBF, 0) != 0) {
            held.spillFailed = true;
        }
    }
    const std::size_t moved = SpillPart(held, held.memory.data(), held.memory.size());
    if (moved == held.memory.size()) {
        Forget(held);
    } else {
        held.memory.erase(held.memory.begin(),
                          held.memory.begin() + static_cast<std::ptrdiff_t>(moved));
    }
    // Without a file that takes it, the text stays in memory beyond the
    // bound rather than being lost.
    const std::size_t taken = held.memory.empty() ? SpillPart(held, data, size) : 0;
    held.memory.insert(held.memory.end(), data + taken, data + size);
}

std::size_t HeldOutput::SpillPart(Held& held, const char* data, std::size_t size) {
    if (held.spillFailed || size == 0) return 0;
    const std::size_t written = std::fwrite(data, 1, size, held.spill);
    held.spilled += written;
    if (written < size) held.spillFailed = true;
    return written;
}

void HeldOutput::Forget(Held& held) { std::vector<char>().swap(held.memory); }

void HeldOutput::CopyOut(Held& held, std::FILE* target) {
    if (held.spill != nullptr) {
        CopyFile(held.spill, held.spilled, target);
        std::fclose(held.spill);
        held.spill = nullptr;
    }
    held.spilled = 0;
    held.spillFailed = false;
    if (!held.memory.empty()) std::fwrite(held.memory.data(), 1, held.memory.size(), target);
    Forget(held);
    std::fflush(target);
}

std::size_t HeldOutput::Capacity() const {
    return printOut_.memory.capacity() + console_.memory.capacity() + errors_.memory.capacity();
}

std::array<HeldOutput::Target, 3> HeldOutput::Targets(std::FILE* printOut, std::FILE* console,
                                                      std::FILE* errors) {
    return {{{printOut_, printOut}, {console_, console}, {errors_, errors}}};
}

std::size_t HeldOutput::MemoryBytes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return Capacity();
}

void HeldOutput::WriteThrough(std::FILE* printOut, std::FILE* console, std::FILE* errors) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Target& t : Targets(printOut, console, errors)) {
        CopyOut(t.held, t.stream);
        t.held.target = t.stream;
    }
}

void HeldOutput::Release(std::FILE* printOut, std::FILE* console, std::FILE* errors) {
    for (const Target& t : Targets(printOut, console, errors)) {
        if (t.held.file == nullptr) continue;
        // Closing hands on what the stream still buffers.
        std::fclose(t.held.file);
        t.held.file = nullptr;
        const std::lock_guard<std::mutex> lock(mutex_);
        CopyOut(t.held, t.stream);
    }
    Close();
}

void HeldOutput::Close() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        dropping_ = true;
    }
    for (Held* held : {&printOut_, &console_, &errors_}) {
        if (held->file != nullptr) std::fclose(held->file);
        held->file = nullptr;
        if (held->spill != nullptr) std::fclose(held->spill);
        held->spill = nullptr;
        Forget(*held);
    }
}

}  // namespace orvo
