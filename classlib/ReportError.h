#pragma once
// The two error routines of every deliverable. Each deliverable links exactly
// one flavour of them (classlib/report/): the engine's prints an error on the
// standard error and a warning on the console (Console.h) and, for an error,
// ends the run; the plug-ins' flavours return.
//
// Library code never relies on ReportError not returning: after every fatal
// check the caller returns a safe value.

#include <cstdio>
#include <stdexcept>
#include <string>

// Reports a fatal error: context is, as a rule, the caller's class name;
// format and the arguments compose the message as printf does.
void ReportError(const char* context, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Reports a warning and returns.
void ReportWarning(const char* context, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The engine's fatal error. ReportError prints its line first and then throws
// this; the engine's entry catches it and ends the process with exit code 1.
// Tests catch it to check that a fault was reported.
class FatalError : public std::runtime_error {
public:
    FatalError(const std::string& context, const std::string& message)
        : std::runtime_error(context + " : " + message), context_(context), message_(message) {}
    const std::string& Context() const { return context_; }
    const std::string& Message() const { return message_; }

private:
    std::string context_;
    std::string message_;
};

#ifndef CLASSLIB_PLUGIN
// The deck card the engine is at ("NO. 3 GW"), or empty outside a deck:
// every fatal error whose message names no card ("card NO.") then ends with
// " on card " and this card. The engine's deck reader sets it.
void SetErrorCard(const std::string& card);

// Where the engine's error lines go: the standard error unless a caller that
// runs the engine in-process moves them (the fuzzing harness, which reads
// them with the console); null restores the standard error.
void SetErrorStream(std::FILE* stream);

// The stream the engine's error lines go to now (SetErrorStream), or the
// calling thread's own where it has one (ThreadStreams.h).
std::FILE* ErrorStream();
#endif

#ifdef CLASSLIB_PLUGIN
// Prints text on the host's console (mexPrintf in a MEX file). Each plug-in's
// bridge to its host defines it.
void HostPrint(const char* text);

// Shows message in the host's modal dialog titled title and returns when the
// user has answered it. The bridge of the plug-ins whose error routines are
// dialogs (ReportDialog.cpp) defines it.
void HostDialog(const char* title, const char* message);

// Ends the current call of the host with the message as its error, where the
// engine would end the process; the plug-in stays loaded and usable. The
// plug-in's bridge catches it and hands the message to mexErrMsgTxt.
class HostCallError : public std::runtime_error {
public:
    explicit HostCallError(const std::string& message) : std::runtime_error(message) {}
};
#endif
