// The assembly editor's flavour of the error routines: a dialog titled with
// the context that the user closes, then both return, so the call goes on.
#include <cstdarg>
#include <cstdio>

#include "ReportError.h"

namespace {

// The message buffer of the dialogs; a longer message is cut to fit.
constexpr std::size_t kMessageLength = 8192;

void ShowMessage(const char* context, const char* format, va_list args) {
    char message[kMessageLength];
    std::vsnprintf(message, sizeof message, format, args);
    HostDialog(context, message);
}

}  // namespace

void ReportError(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowMessage(context, format, args);
    va_end(args);
}

void ReportWarning(const char* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowMessage(context, format, args);
    va_end(args);
}
