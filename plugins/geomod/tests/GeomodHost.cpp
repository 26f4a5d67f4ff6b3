/*
 * Fixture and value builders for tests that call the model editor's classes directly against the
 * in-process host. The fixture functions work on one shared MexSession, which holds the recorded
 * calls, the scripted answers and the graphics store, so state passes from test to test unless it
 * is reset. A test scripts answers, runs the code, then takes the recorded calls and filters them,
 * or reads properties back from the graphics store.
 */
#include "GeomodHost.h"

#include <cmath>

#include "ControlTags.h"
#include "DisplayToggles.h"
#include "HostArray.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MexBridge.h"

namespace geomod {
namespace test {

using mexhost::HostFunctionCall;
using mexhost::MexSession;
using plugin::MatlabValue;

void HostTest::SetUp() {
    MexSession& session = MexSession::Instance();
    session.TakeFunctionCalls();
    session.Graphics().Clear();
    session.DefaultAnswer("questdlg", mexhost::ArrayPtr(mxCreateString("OK")));
    CreateDisplayToggles();
}

void HostTest::TearDown() {
    DeleteDisplayToggles();
    // The session outlives the fixture, so the OK set in SetUp is replaced here rather than left
    // for later tests.
    MexSession::Instance().DefaultAnswer("questdlg", nullptr);
}

std::vector<HostFunctionCall> HostTest::TakeCalls() {
    return MexSession::Instance().TakeFunctionCalls();
}

std::vector<std::string> HostTest::Dialogs(const std::vector<HostFunctionCall>& calls) {
    std::vector<std::string> dialogs;
    for (const HostFunctionCall& call : calls) {
        // questdlg gets its message first and its title second; a call with fewer than two
        // arguments is skipped because both are read below.
        if (call.name != "questdlg" || call.arguments.size() < 2) continue;
        dialogs.push_back(call.arguments[1]->characters + ": " + call.arguments[0]->characters);
    }
    return dialogs;
}

std::vector<std::string> HostTest::Names(const std::vector<HostFunctionCall>& calls) {
    std::vector<std::string> names;
    for (const HostFunctionCall& call : calls) names.push_back(call.name);
    return names;
}

void HostTest::Script(const std::string& name, const MatlabValue& value) {
    std::vector<mexhost::ArrayPtr> outputs;
    outputs.emplace_back(plugin::ToMex(value));
    MexSession::Instance().ScriptAnswer(name, std::move(outputs));
}

mexhost::GraphicsStore& HostTest::Graphics() { return MexSession::Instance().Graphics(); }

HostTest::Figure HostTest::MakeFigure(int skip) {
    Figure figure;
    figure.handle = plugin::ExtractDouble(plugin::CallHostForOutputs("figure", {}, 1)[0]);
    std::vector<MatlabValue> names;
    for (int i = 1; i <= 60; ++i) {
        // Indices start at 1, so the default skip of 0 drops nothing. With skip 3 both lists hold
        // 59 entries and still match, the third being tag 4.
        if (i == skip) continue;
        figure.controls.push_back(plugin::ExtractDouble(plugin::CallHostForOutputs(
            "uimenu", {plugin::CreateMatlabScalar(figure.handle)}, 1)[0]));
        names.push_back(MatlabValue::Text(kControlTags[i - 1]));
    }
    figure.tags = CellRow(names);
    // Drops the figure and uimenu calls made above, along with any recorded earlier, so a test
    // sees just its own.
    MexSession::Instance().TakeFunctionCalls();
    return figure;
}

std::string HostTest::TextOf(double handle, const std::string& property) {
    const mxArray* text = Graphics().PropertyOf(handle, property);
    return text == nullptr ? std::string() : text->characters;
}

std::vector<double> HostTest::ColourOf(double handle, const std::string& property) {
    const mxArray* colour = Graphics().PropertyOf(handle, property);
    // An unset colour gives an empty vector, distinct from black, which gives three zeros.
    if (colour == nullptr) return {};
    std::vector<double> scaled;
    // The palette is whole numbers over 255: rounding recovers them exactly.
    for (double part : colour->real) scaled.push_back(std::round(part * 255.0));
    return scaled;
}

MatlabValue Struct(const std::vector<std::pair<std::string, MatlabValue>>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    MatlabValue structure = MatlabValue::Structs({1, 1}, names);
    // Filled by name in a second pass, since the struct needs its full field list when created.
    for (const auto& field : fields) structure.Field(0, field.first) = field.second;
    return structure;
}

MatlabValue CellRow(const std::vector<MatlabValue>& cells) {
    MatlabValue row = MatlabValue::Cells({1, cells.size()});
    for (std::size_t i = 0; i < cells.size(); ++i) row.Cell(i) = cells[i];
    return row;
}

MatlabValue Rows(std::size_t rows, std::size_t cols, const std::vector<double>& values) {
    return plugin::CreateMatlabMatrix(values, rows, cols);
}

}  // namespace test
}  // namespace geomod
