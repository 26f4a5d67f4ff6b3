#include "HeldOutput.h"

#include <cstdlib>
#include <initializer_list>
#include <new>

namespace orvo {

HeldOutput::HeldOutput() {
    for (Held* held : {&printOut_, &console_, &errors_}) {
        held->file = open_memstream(&held->text, &held->size);
        if (held->file == nullptr) {
            Close();
            throw std::bad_alloc();
        }
    }
}

HeldOutput::~HeldOutput() { Close(); }

void HeldOutput::Close() {
    for (Held* held : {&printOut_, &console_, &errors_}) {
        if (held->file != nullptr) std::fclose(held->file);
        held->file = nullptr;
        std::free(held->text);
        held->text = nullptr;
        held->size = 0;
    }
}

HeldOutput::Hold::Hold(HeldOutput& output) : previous_(CurrentThreadStreams()) {
    ThreadStreams streams;
    streams.printOut = output.printOut_.file;
    streams.console = output.console_.file;
    streams.errors = output.errors_.file;
    SetThreadStreams(streams);
}

HeldOutput::Hold::~Hold() { SetThreadStreams(previous_); }

void HeldOutput::Release(std::FILE* printOut, std::FILE* console, std::FILE* errors) {
    const struct {
        Held& held;
        std::FILE* target;
    } streams[] = {{printOut_, printOut}, {console_, console}, {errors_, errors}};
    for (const auto& s : streams) {
        if (s.held.file == nullptr) continue;
        // Closing completes the text.
        std::fclose(s.held.file);
        s.held.file = nullptr;
        if (s.held.size > 0) {
            std::fwrite(s.held.text, 1, s.held.size, s.target);
            std::fflush(s.target);
        }
    }
    Close();
}

}  // namespace orvo
