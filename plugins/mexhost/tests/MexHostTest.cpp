// The test host itself, through a probe plug-in: memory and arrays left by
// a call are freed after it, the call's error ends it, the console is
// captured, and host functions answer from the script.
#include <gtest/gtest.h>

#include "MexHost.h"

namespace mexhost {
namespace {

// Loads the probe anew for each test and unloads it afterwards. The session is shared by the whole
// process, so scripted answers and recorded calls carry over from one test to the next.
class MexHostTest : public testing::Test {
protected:
    Plugin probe_{MEXHOST_PROBE};
};

// Under the sanitizers a leak of the host shows as a failure of the run.
TEST_F(MexHostTest, MemoryAndArraysLeftByACallAreFreed) {
    // The probe leaves 8000 bytes of mxCalloc and a 10 x 10 matrix behind; only the 1 x 1 matrix
    // in its output slot is adopted by the result.
    const CallResult result = probe_.Call(1, Arguments(Text("calloc")));
    EXPECT_FALSE(result.Failed());
    ASSERT_NE(result.Answer(), nullptr);
    EXPECT_EQ(DimensionsOf(result.Answer()), (std::vector<std::size_t>{1, 1}));
}

// The error leaves mexFunction as CallEnded, so the probe's assignment to plhs[0] after it is not
// reached and the slot stays null.
TEST_F(MexHostTest, ErrorEndsTheCallAfterWhatWasPrinted) {
    const CallResult result = probe_.Call(1, Arguments(Text("fail")));
    EXPECT_EQ(result.error, "stopped here");
    // CallEnded has its own handler in Plugin::Call; escaped is for other exceptions.
    EXPECT_FALSE(result.escaped);
    EXPECT_EQ(result.printed, "before 1\n");
    EXPECT_EQ(result.Answer(), nullptr);
    EXPECT_FALSE(probe_.Call(1, Arguments(Text("calloc"))).Failed()) << "the plug-in goes on";
}

TEST_F(MexHostTest, HostFunctionsAnswerFromTheScriptAndAreRecorded) {
    MexSession& session = MexSession::Instance();
    // Drops calls recorded by earlier tests, which would upset the count of 1 below.
    session.TakeFunctionCalls();
    std::vector<ArrayPtr> answer;
    answer.push_back(Text("Yes"));
    session.ScriptAnswer("questdlg", std::move(answer));
    // The probe passes its second argument on to questdlg and has the answer written straight into
    // its own output slots.
    const CallResult result = probe_.Call(1, Arguments(Text("ask"), Text("Save the model?")));
    ASSERT_FALSE(result.Failed()) << result.error;
    EXPECT_EQ(CharRows(result.Answer()), std::vector<std::string>{"Yes"});
    const std::vector<HostFunctionCall> calls = session.TakeFunctionCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "questdlg");
    EXPECT_EQ(calls[0].outputCount, 1);
    // Plugin::Call has already destroyed the arguments it was given; this reads the copy that
    // CallFunction recorded.
    EXPECT_EQ(CharRows(calls[0].arguments[0].get()), std::vector<std::string>{"Save the model?"});
}

// Needs an empty queue and no default for questdlg: the one answer scripted in the test above was
// used up there. The call is recorded before it fails, so it stays in the session's list.
TEST_F(MexHostTest, FunctionWithoutAScriptedAnswerEndsTheCall) {
    const CallResult result = probe_.Call(1, Arguments(Text("ask"), Text("?")));
    EXPECT_EQ(result.error, "Undefined function 'questdlg' in the test host's script");
}

// The probe makes a 1 x 2 struct array and fills only the element with index 1, whose items field
// holds a cell with one string. Reading it after the call shows that nested arrays live on with
// the adopted struct.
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

namespace mexhost {
namespace {

// Calls a host function as a plug-in does; the first output's first value,
// or 0 without outputs.
double HostCall(const char* name, std::vector<ArrayPtr> arguments, int outputs = 1) {
    // Borrowed pointers: arguments keeps owning the arrays until the function returns.
    std::vector<mxArray*> inputs;
    for (ArrayPtr& argument : arguments) inputs.push_back(argument.get());
    mxArray* output = nullptr;
    // No Plugin::Call stands in between, so a CallEnded reaches the test itself.
    MexSession::Instance().CallFunction(outputs, &output, static_cast<int>(inputs.size()),
                                        inputs.data(), name);
    if (output == nullptr) return 0.0;
    const double value =
        mxGetNumberOfElements(output) > 0 && mxIsDouble(output) ? mxGetPr(output)[0] : -1.0;
    // EndCall does not run here, so the output is destroyed by hand.
    mxDestroyArray(output);
    return value;
}

TEST(GraphicsStore, DrawingCallsMakeObjectsWhosePropertiesSetAndGetReach) {
    GraphicsStore& store = MexSession::Instance().Graphics();
    // The store belongs to the shared session and may hold objects of earlier tests.
    store.Clear();
    const double figure = HostCall("figure", {});
    const double line = HostCall("line", Arguments(Matrix(2, 1, {0, 1})));
    EXPECT_NE(figure, line);
    EXPECT_EQ(store.TypeOf(line), "line");
    // One set with a 1 x 2 matrix of handles reaches both objects. The lookups below spell the
    // property "color" and "COLOR", so its name is matched without regard to case.
    HostCall("set", Arguments(Matrix(1, 2, {figure, line}), Text("Color"), Matrix(1, 3, {1, 0, 0})),
             0);
    EXPECT_EQ(store.PropertyOf(line, "color")->real, std::vector<double>({1, 0, 0}));
    EXPECT_EQ(store.PropertyOf(figure, "COLOR")->real, std::vector<double>({1, 0, 0}));
    // Given an existing handle, figure answers with that handle and not a new one.
    EXPECT_EQ(HostCall("figure", Arguments(Number(figure))), figure);
    // A scripted answer comes first.
    std::vector<ArrayPtr> answer;
    answer.push_back(Number(0));
    MexSession::Instance().ScriptAnswer("line", std::move(answer));
    // Uses up the scripted 0; the graphics store is not asked.
    EXPECT_EQ(HostCall("line", {}), 0.0);
    HostCall("delete", Arguments(Number(line)), 0);
    EXPECT_FALSE(store.Exists(line));
    // Leaves no recorded calls to the tests that follow.
    MexSession::Instance().TakeFunctionCalls();
}

// Axes made in a figure become its current axes; application data is kept
// per object; asked for the values of a property, the store knows none; a
// scripted set answers only the set that asks for outputs, the others
// still setting properties.
TEST(GraphicsStore, AxesApplicationDataAndPropertyValues) {
    GraphicsStore& store = MexSession::Instance().Graphics();
    store.Clear();
    const double figure = HostCall("figure", {});
    const double other = HostCall("figure", {});
    // The other figure was made last, so it is the Parent argument that puts the axes in the first
    // one.
    const double axes = HostCall("axes", Arguments(Text("Parent"), Number(figure)));
    EXPECT_EQ(store.TypeOf(axes), "axes");
    EXPECT_EQ(HostCall("get", Arguments(Number(figure), Text("CurrentAxes"))), axes);
    HostCall("setappdata", Arguments(Number(figure), Text("mark"), Number(7)), 0);
    EXPECT_EQ(HostCall("getappdata", Arguments(Number(figure), Text("mark"))), 7.0);
    // The mark was set on the first figure only; -1 is HostCall's sign for an answer without a
    // double value.
    EXPECT_EQ(HostCall("getappdata", Arguments(Number(other), Text("mark"))), -1.0);
    mxArray* values = nullptr;
    std::vector<ArrayPtr> query = Arguments(Number(figure), Text("Renderer"));
    std::vector<mxArray*> inputs = {query[0].get(), query[1].get()};
    // Called directly, because HostCall would turn the cell array into -1 and destroy it.
    MexSession::Instance().CallFunction(1, &values, 2, inputs.data(), "set");
    EXPECT_TRUE(mxIsCell(values));
    EXPECT_EQ(mxGetNumberOfElements(values), 0u);
    mxDestroyArray(values);
    std::vector<ArrayPtr> answer;
    answer.push_back(Number(3));
    MexSession::Instance().ScriptAnswer("set", std::move(answer));
    // With 0 outputs the scripted 3 is passed over and stays queued while the property is set; the
    // next set asks for one output and takes it.
    HostCall("set", Arguments(Number(figure), Text("Name"), Text("kept")), 0);
    EXPECT_EQ(store.PropertyOf(figure, "name")->characters, "kept");
    EXPECT_EQ(HostCall("set", Arguments(Number(figure), Text("Renderer"))), 3.0);
    MexSession::Instance().TakeFunctionCalls();
}

// A deleted handle can be neither deleted again nor set, and handle 0, the root, cannot be
// deleted. Each of these raises CallEnded, the same error that ends a plug-in's call.
TEST(GraphicsStore, DeletingTheRootOrADeletedObjectEndsTheCall) {
    GraphicsStore& store = MexSession::Instance().Graphics();
    store.Clear();
    const double patch = HostCall("patch", {});
    HostCall("delete", Arguments(Number(patch)), 0);
    EXPECT_THROW(HostCall("delete", Arguments(Number(patch)), 0), CallEnded);
    EXPECT_THROW(HostCall("delete", Arguments(Number(0)), 0), CallEnded);
    EXPECT_THROW(HostCall("set", Arguments(Number(patch), Text("Color"), Number(1)), 0), CallEnded);
    MexSession::Instance().TakeFunctionCalls();
}

}  // namespace
}  // namespace mexhost
