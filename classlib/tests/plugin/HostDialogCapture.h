#pragma once
// The dialogs of the tests' host for the builds whose error routines are
// dialogs: each dialog is recorded as "title: message".

#include <string>
#include <vector>

// The dialogs shown since the last call, in order; hands them over.
std::vector<std::string> TakeHostDialogs();
