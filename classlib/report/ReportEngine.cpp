// The engine's flavour of the error routines: one line each, an error on the
// standard error and a warning on the console; an error then ends the run
// through FatalError, which the engine's entry turns into exit code 1.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Console.h"
#include "ProgressLine.h"
#include "ReportError.h"
#include "ThreadStreams.h"

namespace {

// The deck card the run is at, empty outside a deck.
std::string errorCard;
// Null stands for the standard error.
std::FILE* errorStream = nullptr;

// Composes the message of a printf-style format without a length limit.
std::string Compose(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Prints the composed message on stream as plain text, so a '%' in it stays
// a '%', at the start of a line.
void PrintLine(std::FILE* stream, const char* word, const char* context,
               const std::string& message) {
    BreakProgressLine();
    std::fprintf(stream, "%s %s : ", word, context);
    std::fputs(message.c_str(), stream);
    std::fputs("\n", stream);
    std::fflush(stream);
}

}  // namespace

void SetErrorCard(const std::string& card) { errorCard = card; }

void SetErrorStream(std::FILE* stream) { errorStream = stream; }

std::FILE* ErrorStream() {
    if (std::FILE* held = CurrentThreadStreams().errors) return held;
    return errorStream != nullptr ? errorStream : stderr;
}

void ReportError(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = Compose(format, args);
    va_end(args);
    if (!errorCard.empty() && message.find("card NO.") == std::string::npos) {
        // Before the blanks and line ends that some messages end with.
        const std::size_t end = message.find_last_not_of(" \n") + 1;
        message.insert(end, " on card " + errorCard);
    }
    PrintLine(ErrorStream(), "ERROR", context, message);
    throw FatalError(context, message);
}

void ReportWarning(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = Compose(format, args);
    va_end(args);
    PrintLine(Console(), "WARNING", context, message);
}
