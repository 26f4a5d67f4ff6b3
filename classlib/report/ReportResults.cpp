// The results plug-in's flavour of the error routines: one line each on the
// host's console, and both return, so the call goes on.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "ReportError.h"

namespace {

// The message buffer of the results plug-in; a longer message is cut to fit.
constexpr std::size_t kMessageLength = 256;

// Prints "<word> <context> : " and the composed message as plain text, so a
// '%' that came from an argument stays a '%'.
void PrintLine(const char* word, const char* context, const char* format, va_list args) {
    char message[kMessageLength];
    std::vsnprintf(message, sizeof message, format, args);
    const std::string line = std::string(word) + " " + context + " : " + message + "\n";
    HostPrint(line.c_str());
}

}  // namespace

void ReportError(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintLine("ERROR", context, format, args);
    va_end(args);
}

void ReportWarning(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintLine("Warning", context, format, args);
    va_end(args);
}
