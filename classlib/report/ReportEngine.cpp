// The engine's flavour of the error routines: one console line each; an error
// then ends the run through FatalError, which the engine's entry turns into
// exit code 1.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "ProgressLine.h"
#include "ReportError.h"

namespace {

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

// Prints the composed message as plain text, so a '%' in it stays a '%',
// at the start of a line.
void PrintLine(const char* word, const char* context, const std::string& message) {
    BreakProgressLine();
    std::printf("%s %s : ", word, context);
    std::fputs(message.c_str(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

}  // namespace

void ReportError(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = Compose(format, args);
    va_end(args);
    PrintLine("ERROR", context, message);
    throw FatalError(context, message);
}

void ReportWarning(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = Compose(format, args);
    va_end(args);
    PrintLine("WARNING", context, message);
}
