#pragma once
// Runs an action that must end in the engine's fatal error and checks the
// context, the message and the line that ReportError printed on the
// standard error.

#include <gtest/gtest.h>

#include <string>

#include "ReportError.h"

template <typename Action>
void ExpectFatalError(Action action, const std::string& context, const std::string& message) {
    testing::internal::CaptureStderr();
    bool thrown = false;
    try {
        action();
    } catch (const FatalError& error) {
        thrown = true;
        EXPECT_EQ(error.Context(), context);
        EXPECT_EQ(error.Message(), message);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(thrown) << "no fatal error for " << context << " : " << message;
    EXPECT_EQ(printed, "ERROR " + context + " : " + message + "\n");
}
