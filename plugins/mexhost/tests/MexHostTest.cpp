// The test host itself, through a probe plug-in: memory and arrays left by
// a call are freed after it, the call's error ends it, the console is
// captured, and host functions answer from the script.
#include <gtest/gtest.h>

#include "MexHost.h"

namespace mexhost {
namespace {

class MexHostTest : public testing::Test {
protected:
    Plugin probe_{MEXHOST_PROBE};
};

// Under the sanitizers a leak of the host shows as a failure of the run.
TEST_F(MexHostTest, MemoryAndArraysLeftByACallAreFreed) {
    const CallResult result = probe_.Call(1, Arguments(Text("calloc")));
    EXPECT_FALSE(result.Failed());
    ASSERT_NE(result.Answer(), nullptr);
    EXPECT_EQ(DimensionsOf(result.Answer()), (std::vector<std::size_t>{1, 1}));
}

TEST_F(MexHostTest, ErrorEndsTheCallAfterWhatWasPrinted) {
    const CallResult result = probe_.Call(1, Arguments(Text("fail")));
    EXPECT_EQ(result.error, "stopped here");
    EXPECT_FALSE(result.escaped);
    EXPECT_EQ(result.printed, "before 1\n");
    EXPECT_EQ(result.Answer(), nullptr);
    EXPECT_FALSE(probe_.Call(1, Arguments(Text("calloc"))).Failed()) << "the plug-in goes on";
}

TEST_F(MexHostTest, HostFunctionsAnswerFromTheScriptAndAreRecorded) {
    MexSession& session = MexSession::Instance();
    session.TakeFunctionCalls();
    std::vector<ArrayPtr> answer;
    answer.push_back(Text("Yes"));
    session.ScriptAnswer("questdlg", std::move(answer));
    const CallResult result = probe_.Call(1, Arguments(Text("ask"), Text("Save the model?")));
    ASSERT_FALSE(result.Failed()) << result.error;
    EXPECT_EQ(CharRows(result.Answer()), std::vector<std::string>{"Yes"});
    const std::vector<HostFunctionCall> calls = session.TakeFunctionCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "questdlg");
    EXPECT_EQ(calls[0].outputCount, 1);
    EXPECT_EQ(CharRows(calls[0].arguments[0].get()), std::vector<std::string>{"Save the model?"});
}

TEST_F(MexHostTest, FunctionWithoutAScriptedAnswerEndsTheCall) {
    const CallResult result = probe_.Call(1, Arguments(Text("ask"), Text("?")));
    EXPECT_EQ(result.error, "Undefined function 'questdlg' in the test host's script");
}

TEST_F(MexHostTest, StructsHoldTheirFieldsAndCells) {
    const CallResult result = probe_.Call(1, Arguments(Text("struct")));
    ASSERT_FALSE(result.Failed());
    EXPECT_EQ(FieldNamesOf(result.Answer()), (std::vector<std::string>{"name", "items"}));
    EXPECT_EQ(FieldOf(result.Answer(), "name", 0), nullptr) << "a field never set is empty";
    EXPECT_EQ(CharRows(FieldOf(result.Answer(), "name", 1)), std::vector<std::string>{"second"});
    EXPECT_EQ(CharRows(mxGetCell(FieldOf(result.Answer(), "items", 1), 0)),
              std::vector<std::string>{"item"});
}

}  // namespace
}  // namespace mexhost
