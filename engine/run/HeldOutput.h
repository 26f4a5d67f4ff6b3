#pragma once
// What one piece of a run prints while it runs beside others (a frequency of
// a sweep on a thread of its own): its print-out, its console lines and its
// error lines, held until the pieces before it have been written, and then
// written out in their order. The piece next in order holds nothing: from
// WriteThrough on, what it prints goes straight to the process's streams.
// The others hold at most kMemoryBound bytes in memory and the rest in
// temporary files, so a sweep with a large print-out (a near field on a fine
// grid) costs each piece no more memory than a small one. Also what a copy
// of the model prints while it reads the deck again, which is never written.

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <vector>

#include "ThreadStreams.h"

namespace orvo {

class HeldOutput {
public:
    // The bytes that the three streams of one object hold in memory together
    // at most; beyond them a stream holds its text in a temporary file.
    static constexpr std::size_t kMemoryBound = std::size_t{1} << 20;

    // Three empty streams; without the memory, std::bad_alloc.
    HeldOutput();
    // Drops whatever was not released.
    ~HeldOutput();

    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // While it lives the calling thread prints into the held streams; then
    // the thread's streams are the ones it found again.
    class Hold {
    public:
        explicit Hold(HeldOutput& output);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ThreadStreams previous_;
    };

    // Writes what the streams hold to the three streams given (the
    // process's), and from then on each print to them as it is flushed: for
    // the piece whose pieces before it are all written. Safe on another
    // thread while a Hold of this object prints; the streams given take no
    // other prints until Release.
    void WriteThrough(std::FILE* printOut, std::FILE* console, std::FILE* errors);

    // Writes the held print-out, console lines and error lines to the three
    // streams given (the process's), in this order, and holds nothing after.
    // Not while a Hold of this object lives.
    void Release(std::FILE* printOut, std::FILE* console, std::FILE* errors);

    // The bytes held in memory now, at most kMemoryBound unless a temporary
    // file could not be had or written.
    std::size_t MemoryBytes() const;

private:
    // One stream that a thread prints into and what it holds: its text in
    // memory, then (once memory is used up) in a temporary file, or nothing
    // once its prints go through to target.
    struct Held {
        HeldOutput* owner = nullptr;
        std::FILE* file = nullptr;
        std::vector<char> memory;
        std::FILE* spill = nullptr;
        // Bytes written to spill; the text goes on in memory after a write
        // to spill failed.
        std::size_t spilled = 0;
        bool spillFailed = false;
        std::FILE* target = nullptr;
    };

    // The write function of the held streams (fopencookie): size bytes
    // taken, or 0 where they are lost (no memory for them).
    static ssize_t Write(void* cookie, const char* data, std::size_t size);
    // Holds data printed into held, or passes it on; under mutex_, as are
    // the members below.
    void Take(Held& held, const char* data, std::size_t size);
    // Appends data to held's memory within the bound; false where it would
    // pass the bound or no memory is left.
    bool Remember(Held& held, const char* data, std::size_t size);
    // Appends held's memory and then data to its temporary file; what the
    // file does not take stays in memory.
    static void Spill(Held& held, const char* data, std::size_t size);
    // Appends to held's temporary file what it takes of data; the bytes
    // taken.
    static std::size_t SpillPart(Held& held, const char* data, std::size_t size);
    // Frees held's memory.
    static void Forget(Held& held);
    // Writes what held holds to target and holds nothing after.
    static void CopyOut(Held& held, std::FILE* target);
    // The capacity of the three memories.
    std::size_t Capacity() const;
    // The three streams, each with the target given for it.
    struct Target {
        Held& held;
        std::FILE* stream;
    };
    std::array<Target, 3> Targets(std::FILE* printOut, std::FILE* console, std::FILE* errors);
    // Closes every stream, dropping what they hold.
    void Close();

    mutable std::mutex mutex_;
    Held printOut_;
    Held console_;
    Held errors_;
    // Set once the streams close for good: what they still buffer is dropped.
    bool dropping_ = false;
};

}  // namespace orvo
