// The model editor's calls of MATLAB functions: graphics properties, the
// Yes/No/Cancel question, the pause and the file choosers' long names.
#include <gtest/gtest.h>

#include <string>

#include "Edge.h"
#include "GeomodHost.h"
#include "HostArray.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MatlabCalls.h"
#include "ModelEditorCalls.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::HostTest;

class BridgeTest : public HostTest {};

TEST_F(BridgeTest, QuestionAnswersOneForYesZeroForNoTwoOtherwise) {
    struct Case {
        MatlabValue answer;
        int result;
    };
    const Case cases[] = {{MatlabValue::Text("Yes"), 1},
                          {MatlabValue::Text("No"), 0},
                          {MatlabValue::Text("Cancel"), 2},
                          {MatlabValue::Text(""), 2},
                          {MatlabValue(), 2}};
    for (const Case& c : cases) {
        Script("questdlg", c.answer);
        EXPECT_EQ(plugin::AskQuestion("Save %s ?", "model"), c.result);
        const auto calls = TakeCalls();
        ASSERT_EQ(Names(calls), std::vector<std::string>({"questdlg", "pause"}));
        // Two arguments, so that MATLAB shows its own Yes, No and Cancel.
        ASSERT_EQ(calls[0].arguments.size(), 2u);
        EXPECT_EQ(calls[0].arguments[0]->characters, "Save model ?");
        EXPECT_EQ(calls[0].arguments[1]->characters, "Orvane Question");
    }
}

TEST_F(BridgeTest, LongQuestionIsCutToItsBuffer) {
    Script("questdlg", MatlabValue::Text("Yes"));
    plugin::AskQuestion("%s", std::string(2000, 'q').c_str());
    EXPECT_EQ(TakeCalls()[0].arguments[0]->characters.size(), 1023u);
}

TEST_F(BridgeTest, HandlePropertyWithTextOrNumberAndThePause) {
    const double handle = plugin::ExtractDouble(plugin::CallHostForOutputs("line", {}, 1)[0]);
    plugin::SetHandleProperty(handle, "LineStyle", "--");
    plugin::SetHandleProperty(handle, "LineWidth", 3.0);
    plugin::Pause(1.0);
    EXPECT_EQ(TextOf(handle, "LineStyle"), "--");
    EXPECT_EQ(Graphics().PropertyOf(handle, "LineWidth")->real, std::vector<double>{3});
    const auto calls = TakeCalls();
    ASSERT_EQ(calls.back().name, "pause");
    EXPECT_EQ(calls.back().arguments[0]->real, std::vector<double>{1});
}

TEST_F(BridgeTest, LineOfMatricesMakesOneLinePerColumn) {
    const MatlabValue xyz = test::Rows(2, 2, {0, 1, 2, 3});
    const MatlabValue handles = plugin::CallHostForOutputs("line", {xyz, xyz, xyz}, 1)[0];
    ASSERT_EQ(handles.Count(), 2u);
    EXPECT_EQ(Graphics().Live("line").size(), 2u);
    const MatlabValue one = plugin::CallHostForOutputs("line", {test::Rows(1, 2, {0, 1}),
                                                                test::Rows(1, 2, {0, 1})}, 1)[0];
    EXPECT_EQ(one.Count(), 1u);
}

TEST_F(BridgeTest, FileChooserNamesAreNotCut) {
    const std::string directory = "/" + std::string(300, 'd') + "/";
    const std::string file = std::string(200, 'f') + ".str";
    std::vector<mexhost::ArrayPtr> outputs;
    outputs.emplace_back(mxCreateString(file.c_str()));
    outputs.emplace_back(mxCreateString(directory.c_str()));
    mexhost::MexSession::Instance().ScriptAnswer("uigetfile", std::move(outputs));
    std::string name = "Untitled";
    EXPECT_TRUE(plugin::GetOpenFileName(name, "Orvane Open", "*.str"));
    EXPECT_EQ(name, directory + file);
    const auto calls = TakeCalls();
    EXPECT_EQ(calls[0].arguments[0]->characters, "*.str");
    EXPECT_EQ(calls[0].arguments[1]->characters, "Orvane Open");
}

TEST_F(BridgeTest, EdgeWithoutExactlyOneLineHandleIsReported) {
    Script("line", test::Rows(1, 2, {7, 8}));
    Edge edge(Vector3(0, 0, 0), Vector3(1, 0, 0));
    EXPECT_EQ(edge.Display(), 0.0);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"Edge: Expected 1 display handle and got 2"}));
}

}  // namespace
}  // namespace geomod
