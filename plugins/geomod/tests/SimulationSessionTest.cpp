// A run as a MATLAB session makes it: a dipole built through the editor's
// commands, saved through the save dialog and run with RunSimulation, which
// starts the launcher bin/orvane of the installation directory on the deck;
// the launcher runs the engine beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AssemblyFiles.h"
#include "HostArray.h"
#include "MexHost.h"

namespace {

using geomod::test::AssemblyFiles;
using mexhost::Arguments;
using mexhost::ArrayPtr;
using mexhost::CallResult;
using mexhost::MexSession;
using mexhost::Number;
using mexhost::Text;

namespace fs = std::filesystem;

ArrayPtr Struct(std::vector<std::pair<std::string, ArrayPtr>> fields) {
    std::vector<const char*> names;
    for (const auto& field : fields) names.push_back(field.first.c_str());
    const mwSize dimensions[2] = {1, 1};
    ArrayPtr structure(
        mxCreateStructArray(2, dimensions, static_cast<int>(names.size()), names.data()));
    for (auto& field : fields)
        mxSetField(structure.get(), 0, field.first.c_str(), field.second.release());
    return structure;
}

void Answer(const std::string& name, std::vector<ArrayPtr> outputs) {
    MexSession::Instance().ScriptAnswer(name, std::move(outputs));
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first row of the print-out's antenna input parameters: tag, segment,
// voltage, current and impedance (real and imaginary parts).
std::vector<double> InputParameters(const std::string& printout) {
    std::vector<double> row;
    const std::size_t table = printout.find("ANTENNA INPUT PARAMETERS");
    if (table == std::string::npos) return row;
    std::istringstream lines(printout.substr(table));
    std::string line;
    while (std::getline(lines, line) && line.find("(WATTS)") == std::string::npos) {
    }
    std::getline(lines, line);
    std::istringstream fields(line);
    for (double value = 0; fields >> value;) row.push_back(value);
    return row;
}

// The dialogs shown, as "title: message".
std::vector<std::string> Dialogs() {
    std::vector<std::string> dialogs;
    for (const auto& call : MexSession::Instance().TakeFunctionCalls()) {
        if (call.name == "questdlg" && call.arguments.size() >= 2)
            dialogs.push_back(call.arguments[1]->characters + ": " + call.arguments[0]->characters);
    }
    return dialogs;
}

class RunSession : public ::testing::Test {
protected:
    RunSession() : files_({}), plugin_(GEOMOD_PLUGIN) {
        const std::string bin = files_.Root() + "/bin";
        fs::create_directories(bin);
        fs::create_symlink(ORVANE_LAUNCHER, bin + "/orvane");
        fs::create_symlink(ORVO_ENGINE, bin + "/orvo");
        folder_ = files_.Root() + "/models";
        fs::create_directories(folder_);
        start_ = fs::current_path().string();
        MexSession::Instance().DefaultAnswer("questdlg", ArrayPtr(mxCreateString("OK")));
        MexSession::Instance().DefaultAnswer("pwd", ArrayPtr(mxCreateString(start_.c_str())));
        MexSession::Instance().TakeFunctionCalls();
    }
    ~RunSession() override {
        MexSession::Instance().DefaultAnswer("questdlg", nullptr);
        MexSession::Instance().DefaultAnswer("pwd", nullptr);
        fs::current_path(start_);
    }

    CallResult Call(std::vector<ArrayPtr> arguments) {
        CallResult result = plugin_.Call(0, std::move(arguments));
        EXPECT_FALSE(result.Failed()) << result.error;
        return result;
    }

    // A centre-fed dipole along z, half a wavelength long at the default
    // 299.8 MHz, in 21 segments of radius 1e-4 m, fed by 1 V on the middle
    // segment.
    void BuildDipole() {
        constexpr int kSegments = 21;
        const double length = 299.7925 / 299.8 / 2.0;
        std::vector<ArrayPtr> wires;
        for (int i = 0; i < kSegments; ++i) {
            const double z0 = -length / 2 + length * i / kSegments;
            const double z1 = -length / 2 + length * (i + 1) / kSegments;
            std::vector<std::pair<std::string, ArrayPtr>> wire;
            wire.emplace_back("end1", mexhost::Matrix(3, 1, {0, 0, z0}));
            wire.emplace_back("end2", mexhost::Matrix(3, 1, {0, 0, z1}));
            wire.emplace_back("radius", Number(1e-4));
            wires.push_back(Struct(std::move(wire)));
        }
        const mwSize dimensions[2] = {1, wires.size()};
        ArrayPtr cells(mxCreateCellArray(2, dimensions));
        for (std::size_t i = 0; i < wires.size(); ++i)
            mxSetCell(cells.get(), i, wires[i].release());
        std::vector<ArrayPtr> answer;
        answer.push_back(std::move(cells));
        Answer("orvrun", std::move(answer));
        Call(Arguments(Text("AddSegment"), Text("orvseg")));
        Call(Arguments(Text("SelectSegment"), Number(11), Number(1)));
        std::vector<std::pair<std::string, ArrayPtr>> source;
        source.emplace_back("type", Text("AFVS"));
        source.emplace_back("voltage", Number(1));
        Call(Arguments(Text("AddSource"), Struct(std::move(source))));
    }
    // Checks the model without repair against a limits file under which
    // the dipole's segments, 0.0238 wavelength long, lie in the warning band
    // of length / wavelength (0.02 to 0.1) and pass every other test
    // (length / radius 238, wavelength / radius 10000, equal neighbours):
    // the viewer gets the model's error mask with code 1 alone.
    void CheckOnly() {
        fs::create_directories(files_.Root() + "/config");
        std::ofstream(files_.Root() + "/config/check.cfg")
            << "Length_To_Lambda_W 0.02\nLength_To_Lambda_E 0.1\n"
               "Length_To_Radius_TW 8\nLength_To_Radius_TE 2\n"
               "Length_To_Radius_JW 8\nLength_To_Radius_JE 2\n"
               "Lambda_To_Radius_W 30\nLambda_To_Radius_E 10\n"
               "Length_To_Length_W 2\nLength_To_Length_E 5\n"
               "Radius_To_Radius_W 2\nRadius_To_Radius_E 5\n";
        std::vector<ArrayPtr> no;
        no.push_back(Text("No"));
        Answer("questdlg", std::move(no));
        MexSession::Instance().TakeFunctionCalls();
        Call(Arguments(Text("CheckStructure")));
        const auto calls = MexSession::Instance().TakeFunctionCalls();
        ASSERT_FALSE(calls.empty());
        ASSERT_EQ(calls.back().name, "orvviewerrorcb");
        EXPECT_EQ(mexhost::FieldOf(calls.back().arguments.at(1).get(), "modelError")->real,
                  std::vector<double>{2});
    }
    // Saves through the save dialog as fileName in the models folder.
    void SaveAs(const std::string& fileName) {
        std::vector<ArrayPtr> answer;
        answer.push_back(Text(fileName.c_str()));
        answer.push_back(Text((folder_ + "/").c_str()));
        Answer("uiputfile", std::move(answer));
        Call(Arguments(Text("Save")));
    }

    AssemblyFiles files_;
    mexhost::Plugin plugin_;
    std::string folder_;
    std::string start_;
};

// The induced-EMF value of an infinitely thin half-wave dipole is
// 73.13 + j42.54 ohm. A wire of radius 1e-4 wavelength (2 ln(2h/a) = 17)
// is not infinitely thin: King and Middleton's second-order theory puts its
// resistance near 80 ohm, so the resistance is held to 10 % of the thin
// value; the reactance of the segment feed depends on the radius and the
// segmentation and is held to 15 ohm.
TEST_F(RunSession, SavedDipoleRunsThroughTheLauncher) {
    BuildDipole();
    CheckOnly();
    SaveAs("dipole.str");
    const std::string name = folder_ + "/dipole";
    ASSERT_TRUE(fs::exists(name + ".str"));
    ASSERT_TRUE(fs::exists(name + ".nec"));
    Call(Arguments(Text("RunSimulation"), Number(0)));
    EXPECT_TRUE(Dialogs().empty());
    const std::string printout = ReadText(name + ".out");
    const std::vector<double> row = InputParameters(printout);
    ASSERT_GE(row.size(), 8u) << printout;
    EXPECT_NEAR(row[6], 73.13, 0.10 * 73.13) << printout.substr(printout.find("ANTENNA"), 600);
    EXPECT_NEAR(row[7], 42.54, 15.0) << printout.substr(printout.find("ANTENNA"), 600);
}

// A name with a quote, double quotes and semicolons reaches the engine as
// one argument: the run works, and nothing of the name is run.
TEST_F(RunSession, NameIsNeverRunAsACommand) {
    BuildDipole();
    const std::string fileName = "it's; touch injected; a \"test\"";
    SaveAs(fileName + ".str");
    Call(Arguments(Text("RunSimulation")));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(fs::exists(folder_ + "/" + fileName + ".out"));
    EXPECT_NE(ReadText(folder_ + "/" + fileName + ".out").find("ANTENNA INPUT PARAMETERS"),
              std::string::npos);
    for (const std::string& folder : {folder_, start_, files_.Root()})
        EXPECT_FALSE(fs::exists(folder + "/injected")) << folder;
}

// A launcher that cannot start the engine: the failure is reported with
// the deck, the print-out and the status; an installation directory
// without the launcher is named as incomplete.
TEST_F(RunSession, FailedRunIsReported) {
    BuildDipole();
    SaveAs("dipole.str");
    fs::remove(files_.Root() + "/bin/orvo");
    Call(Arguments(Text("RunSimulation"), Number(1)));
    const std::string name = folder_ + "/dipole";
    EXPECT_EQ(Dialogs(), std::vector<std::string>({"Simulation: The solver run of <" + name +
                                                   ".nec> failed with status 1 (print-out <" +
                                                   name + ".out>)"}));
    fs::remove(files_.Root() + "/bin/orvane");
    Call(Arguments(Text("RunSimulation"), Number(1)));
    EXPECT_EQ(Dialogs(), std::vector<std::string>({"Simulation: The installation directory <" +
                                                   files_.Root() +
                                                   "> (VAZEDIRIZ2) is incomplete: it has no "
                                                   "solver launcher bin/orvane"}));
}

// A changed model answered No at the save prompt runs the deck on disk and
// stays marked unsaved: the next New asks again.
TEST_F(RunSession, RunAnsweredNoKeepsTheWorkUnsaved) {
    BuildDipole();
    SaveAs("dipole.str");
    Call(Arguments(Text("SelectSegment"), Number(1), Number(1)));
    Call(Arguments(Text("SetCoupling")));
    Answer("questdlg", [] {
        std::vector<ArrayPtr> no;
        no.push_back(Text("No"));
        return no;
    }());
    Call(Arguments(Text("RunSimulation"), Number(0)));
    EXPECT_TRUE(fs::exists(folder_ + "/dipole.out"));
    Answer("questdlg", [] {
        std::vector<ArrayPtr> cancel;
        cancel.push_back(Text("Cancel"));
        return cancel;
    }());
    MexSession::Instance().TakeFunctionCalls();
    Call(Arguments(Text("New")));
    EXPECT_EQ(Dialogs(), std::vector<std::string>(
                             {"Orvane Question: The Model has been changed. Do you wish to save "
                              "your work ?"}));
}

}  // namespace
