#pragma once
// The fixture of the tests of the editor's file commands: the scripted host
// reset before each test, and the process's folder, which the file commands
// move into the model's folder, put back after it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ScriptedHost.h"

namespace geomod {
namespace test {

class FileCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedHost::Instance().Reset();
        char* cwd = getcwd(nullptr, 0);
        startDir_ = cwd;
        std::free(cwd);
    }
    void TearDown() override { EXPECT_EQ(chdir(startDir_.c_str()), 0); }

    // The folder the test started in.
    std::string startDir_;
};

}  // namespace test
}  // namespace geomod
