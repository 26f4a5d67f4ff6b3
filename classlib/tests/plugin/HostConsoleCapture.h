#pragma once
// The host's console of the plug-in builds' tests: HostPrint collects what is
// printed, and TakeHostOutput hands it over and starts afresh.

#include <string>

std::string TakeHostOutput();
