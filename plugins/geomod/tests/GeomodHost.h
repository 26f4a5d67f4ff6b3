#pragma once
// The test host behind the model editor's classes when the tests drive them
// directly: scripted answers of the front end's m-files, the graphics store,
// and the dialogs and graphics calls read back from the recorded calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatlabValue.h"
#include "MexSession.h"

namespace geomod {
namespace test {

// Starts every test with a fresh host: no recorded calls, no graphics, the
// display switches up (the editor figure exists) and every dialog answered
// with OK.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The calls since the last look, handed over.
    std::vector<mexhost::HostFunctionCall> TakeCalls();
    // The dialogs among calls, as "title: message".
    static std::vector<std::string> Dialogs(const std::vector<mexhost::HostFunctionCall>& calls);
    // The names of the calls, in order.
    static std::vector<std::string> Names(const std::vector<mexhost::HostFunctionCall>& calls);
    // Answers the next call of name with value.
    static void Script(const std::string& name, const plugin::MatlabValue& value);
    // The graphics objects of the host.
    static mexhost::GraphicsStore& Graphics();
    // A figure with a control (a menu object) for each of the 60 tags, in
    // tag order, skipping index skip; the tags' cell array.
    struct Figure {
        double handle = 0.0;
        std::vector<double> controls;
        plugin::MatlabValue tags;
    };
    static Figure MakeFigure(int skip = 0);
    // The text of a property of a live object ("" when unset).
    static std::string TextOf(double handle, const std::string& property);
    // The "color" or "facecolor" of a live object as [r g b] x 255.
    static std::vector<double> ColourOf(double handle, const std::string& property);
};

// A 1 x 1 struct with the fields in order.
plugin::MatlabValue Struct(const std::vector<std::pair<std::string, plugin::MatlabValue>>& fields);
// A 1 x n cell array.
plugin::MatlabValue CellRow(const std::vector<plugin::MatlabValue>& cells);
// A rows x cols double matrix from its values row by row.
plugin::MatlabValue Rows(std::size_t rows, std::size_t cols, const std::vector<double>& values);

}  // namespace test
}  // namespace geomod
