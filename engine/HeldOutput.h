#pragma once
// What one piece of a run prints while it runs beside others (a frequency of
// a sweep on a thread of its own): its print-out, its console lines and its
// error lines, each held in memory until the pieces before it have been
// written, and then written out in their order. Also what a copy of the model
// prints while it reads the deck again, which is never written.

#include <cstddef>
#include <cstdio>

#include "ThreadStreams.h"

namespace orvo {

class HeldOutput {
public:
    // Three empty streams in memory; without the memory, std::bad_alloc.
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

    // Writes the held print-out, console lines and error lines to the three
    // streams given (the process's), in this order, and holds nothing after.
    // Not while a Hold of this object lives.
    void Release(std::FILE* printOut, std::FILE* console, std::FILE* errors);

private:
    // One stream of open_memstream with its text.
    struct Held {
        std::FILE* file = nullptr;
        char* text = nullptr;
        std::size_t size = 0;
    };
    // Closes every stream, which leaves their texts complete.
    void Close();

    Held printOut_;
    Held console_;
    Held errors_;
};

}  // namespace orvo
