#include "HostConsoleCapture.h"

#include "ReportError.h"

namespace {

std::string& Printed() {
    static std::string printed;
    return printed;
}

}  // namespace

void HostPrint(const char* text) { Printed() += text; }

std::string TakeHostOutput() {
    std::string printed;
    printed.swap(Printed());
    return printed;
}
