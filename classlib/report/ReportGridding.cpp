// The gridding plug-in's flavour of the error routines: an error ends the
// current call of the host with the message alone (the context is not
// shown); the plug-in stays loaded for the next call.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "ReportError.h"

namespace {

// The longest message handed to the host; a longer one is cut.
constexpr std::size_t kMessageLength = 8192;

std::string Compose(const char* format, va_list args) {
    std::vector<char> message(kMessageLength);
    std::vsnprintf(message.data(), message.size(), format, args);
    return message.data();
}

}  // namespace

void ReportError(const char*, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = Compose(format, args);
    va_end(args);
    throw HostCallError(message);
}

// The gridding has no warnings of the library's classes of its own; one that
// reaches it is shown on the host's console.
void ReportWarning(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = Compose(format, args);
    va_end(args);
    HostPrint(("WARNING " + std::string(context) + " : " + message + "\n").c_str());
}
