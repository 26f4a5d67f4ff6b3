#include "HostDialogCapture.h"

#include "ReportError.h"

namespace {

std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}

}  // namespace

void HostPrint(const char*) {}

void HostDialog(const char* title, const char* message) {
    Shown().push_back(std::string(title) + ": " + message);
}

std::vector<std::string> TakeHostDialogs() {
    std::vector<std::string> shown;
    shown.swap(Shown());
    return shown;
}
