// The run settings: a settings struct applied field by field, the settings
// editor, and the control section of the deck written from them, which the
// engine must solve.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DeckText.h"
#include "DisplayToggles.h"
#include "ExcitationCounts.h"
#include "FileCommandTest.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "Model.h"
#include "ScriptedHost.h"
#include "SegmentExcitation.h"
#include "Simulation.h"
#include "ValueBuilders.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::Cells;
using test::ReadText;
using test::Row;
using test::RunProgram;
using test::ScratchPath;
using test::ScriptedHost;
using test::Struct;

std::vector<double> Values(const MatlabValue& value) { return value.RealPart(); }

std::vector<std::string> Messages() {
    std::vector<std::string> messages;
    for (const auto& dialog : ScriptedHost::Instance().Dialogs())
        messages.push_back(dialog.title + ": " + dialog.message);
    return messages;
}

// The labels of the cards after GE, in order.
std::vector<std::string> ControlLabels(const std::string& deck) {
    std::vector<std::string> labels;
    std::istringstream lines(deck);
    std::string line;
    bool control = false;
    while (std::getline(lines, line)) {
        if (control) labels.push_back(line.substr(0, 2));
        if (line.compare(0, 2, "GE") == 0) control = true;
    }
    return labels;
}

std::vector<std::string> Labels(const std::string& text) {
    std::vector<std::string> labels;
    std::istringstream words(text);
    std::string word;
    while (words >> word) labels.push_back(word);
    return labels;
}

const std::string kSixFC = "FC FC FC FC FC FC ";

class SimulationTest : public test::FileCommandTest {
protected:
    // A wire along z from z0 to z1 in n segments of radius 1 mm.
    void AddWire(double x, double z0, double z1, int n) {
        for (int i = 0; i < n; ++i) {
            const double a = z0 + (z1 - z0) * i / n;
            const double b = z0 + (z1 - z0) * (i + 1) / n;
            model.Assembly::AddSegment(
                new Segment(Vector3(x, 0, a), Vector3(x, 0, b), 0.001, 1e10));
        }
    }
    Segment& WireAt(int n) { return *model.GetSegmentByIndex(n); }
    // The deck written under the model's name; a new model is named name
    // through the save dialog.
    std::string WriteDeck(const std::string& name) {
        ScriptedHost::Instance().Answer("uiputfile", MatlabValue::Text(ScratchPath(name + ".nec")));
        EXPECT_TRUE(simulation.WriteNECFile());
        return ReadText(simulation.GetName() + ".nec");
    }

    Model model;
    Simulation simulation{model, ""};
};

const MatlabValue kPattern = Row({0, 19, 1, 0, 0, 0, 0, 0, 0, 10, 90, 0, 0});

// Each field of the settings struct through its setter: what it sets and
// what it warns about; a field that is warned about changes nothing.
TEST_F(SimulationTest, SettingsStructFieldsAreAppliedOrWarnedAbout) {
    using Check = std::function<void(const Simulation::Settings&)>;
    const struct Case {
        const char* name;
        MatlabValue settings;
        Check check;
        std::vector<std::string> messages;
    } cases[] = {
        {"kernel -1 is the standard kernel",
         Struct({{"kernel", MatlabValue::Scalar(-1)}}),
         [](const Simulation::Settings& s) { EXPECT_EQ(s.normalKernel, 1); },
         {}},
        {"kernel 2 is the extended kernel",
         Struct({{"kernel", MatlabValue::Scalar(2)}}),
         [](const Simulation::Settings& s) { EXPECT_EQ(s.normalKernel, 0); },
         {}},
        {"kernel of two values",
         Struct({{"kernel", Row({0, 0})}}),
         [](const Simulation::Settings& s) { EXPECT_EQ(s.normalKernel, 1); },
         {"SetKernel: Invalid number of Matlab fields for kernel"}},
        {"print flags truncated",
         Struct({{"printCurrents", MatlabValue::Scalar(0.9)},
                 {"printCharges", MatlabValue::Scalar(-1.7)}}),
         [](const Simulation::Settings& s) {
             EXPECT_EQ(s.printCurrents, 0);
             EXPECT_EQ(s.printCharges, -1);
         },
         {}},
        {"empty print currents",
         Struct({{"printCurrents", MatlabValue()}}),
         [](const Simulation::Settings& s) { EXPECT_EQ(s.printCurrents, 1); },
         {"SetPrintCurrents: Invalid number of Matlab fields for print currents"}},
        {"integrate over source and range",
         Struct({{"integrateOverSource", MatlabValue::Scalar(1)},
                 {"interactionRange", MatlabValue::Scalar(0.3)}}),
         [](const Simulation::Settings& s) {
             EXPECT_EQ(s.integrateOverSource, 1);
             EXPECT_EQ(s.interactionRange, 0.3f);
         },
         {}},
        {"empty frequency list is the model frequency",
         Struct({{"freq", MatlabValue()}}),
         [](const Simulation::Settings& s) {
             EXPECT_EQ(s.frequencies, std::vector<float>({300.0f}));
         },
         {}},
        {"frequencies in order",
         Struct({{"freq", MatlabValue::Column({150, 75.5})}}),
         [](const Simulation::Settings& s) {
             EXPECT_EQ(s.frequencies, std::vector<float>({150.0f, 75.5f}));
         },
         {}},
        {"pattern of 12 values skipped, the next read",
         Struct({{"radpat", Cells({kPattern, Row(std::vector<double>(12)), kPattern})}}),
         [](const Simulation::Settings& s) { EXPECT_EQ(s.radiationPatterns.size(), 2u); },
         {"Simulation: SetRadiationPatterns, invalid number of elements in array 12, "
          "patternNo = 1"}},
        {"patterns not in a cell array",
         Struct({{"radpat", kPattern}}),
         [](const Simulation::Settings& s) { EXPECT_TRUE(s.radiationPatterns.empty()); },
         {"Simulation: SetRadiationPatterns method NOT passed a cell array"}},
        {"electric request with the magnetic code 3 is spherical",
         Struct({{"nearEField", Cells({Row({3, 1, 1, 1, 0, 0, 0, 0, 0, 0})})}}),
         [](const Simulation::Settings& s) {
             ASSERT_EQ(s.nearEFields.size(), 1u);
             EXPECT_EQ(Values(s.nearEFields[0].GetMatlabValues())[0], 2.0);
         },
         {"Simulation: SetNearFields, invalid number in doublePtr[0] <3.000000>"}},
        {"magnetic rectangular and spherical",
         Struct({{"nearHField", Cells({Row({3, 1, 1, 1, 0, 0, 0, 0, 0, 0}),
                                       Row({4, 1, 1, 1, 0, 0, 0, 0, 0, 0}), Row({4, 1})})}}),
         [](const Simulation::Settings& s) {
             ASSERT_EQ(s.nearHFields.size(), 2u);
             EXPECT_EQ(Values(s.nearHFields[0].GetMatlabValues())[0], 3.0);
             EXPECT_EQ(Values(s.nearHFields[1].GetMatlabValues())[0], 4.0);
         },
         {"Simulation: SetNearFields, invalid number of elements in array 2, patternNo = 2"}},
        {"plane waves: linear drops the ratio, elliptic keeps it",
         Struct({{"planeWave", Cells({Row({1, 1, 1, 10, 20, 30, 0, 0, 5}), MatlabValue(),
                                      Row({3, 1, 1, 10, 20, 30, 0, 0, 0.5}),
                                      Row({2, 1, 1, 10, 20, 30, 0, 0})})}}),
         [](const Simulation::Settings& s) {
             ASSERT_EQ(s.planeWaves.size(), 2u);
             EXPECT_EQ(Values(s.planeWaves[0].GetMatlabValues()),
                       std::vector<double>({1, 1, 1, 10, 20, 30, 0, 0, 0}));
             EXPECT_EQ(Values(s.planeWaves[1].GetMatlabValues()),
                       std::vector<double>({3, 1, 1, 10, 20, 30, 0, 0, 0.5}));
         },
         {"Simulation: Invalid number of array entries for plane wave 8"}},
        {"current sources of six values",
         Struct({{"currentSource", Cells({Row({1, 2, 3, 45, 90, 0.5}), Row({1, 2, 3, 4, 5})})}}),
         [](const Simulation::Settings& s) {
             ASSERT_EQ(s.currentSources.size(), 1u);
             EXPECT_EQ(Values(s.currentSources[0].GetMatlabValues()),
                       std::vector<double>({1, 2, 3, 45, 90, 0.5}));
         },
         {"Simulation: Invalid number of array entries for current source 5"}},
        {"UTD components with miscounted lists",
         Struct({{"UTDFill", Struct({{"plates", MatlabValue::Column(std::vector<double>(14, 2))}})},
                 {"UTDPattern",
                  Struct({{"direct", Row({0, 1})}, {"combined", MatlabValue::Column({7, 6})}})}}),
         [](const Simulation::Settings& s) {
             EXPECT_EQ(s.fill.plates, std::vector<int>(13, 2));
             EXPECT_EQ(s.patternDirect, 0);
             EXPECT_EQ(s.pattern.combined, std::vector<int>({7, 6, 0, 0, 0, 0, 0, 0}));
         },
         {"Simulation: Got unexpected number of UTD component entries (14)",
          "Simulation: Got unexpected number of UTD component entries (2)",
          "Simulation: Got unexpected number of UTD component entries (2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost::Instance().Reset();
        Simulation fresh(model, "");
        fresh.SetSimulation(c.settings);
        c.check(fresh.GetSettings());
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(fresh.IsSettingsChanged(), 1);
    }
}

const MatlabValue kRequests = Struct({{"radpat", Cells({kPattern})},
                                      {"nearEField", Cells({Row({1, 1, 1, 1, 0, 0, 0, 0, 0, 0})})},
                                      {"planeWave", Cells({Row({1, 1, 1, 10, 20, 30, 0, 0, 0})})}});

TEST_F(SimulationTest, SetSimulationAppendsWhileTheEditorReplaces) {
    simulation.SetSimulation(kRequests);
    simulation.SetSimulation(kRequests);
    EXPECT_EQ(simulation.GetSettings().radiationPatterns.size(), 2u);
    EXPECT_EQ(simulation.GetSettings().nearEFields.size(), 2u);
    EXPECT_EQ(simulation.CountFieldExcitations(), 2);
    // The editor is shown the settings and its answer replaces the lists.
    ScriptedHost::Instance().Answer("orvrun", kRequests);
    simulation.EditSimulation();
    const MatlabValue shown = ScriptedHost::Instance().CallsOf("orvrun").back()[1];
    EXPECT_EQ(
        shown.FieldNames(),
        std::vector<std::string>({"kernel", "printCurrents", "printCharges", "integrateOverSource",
                                  "interactionRange", "freq", "UTDFill", "UTDPattern", "radpat",
                                  "nearEField", "nearHField", "currentSource", "planeWave"}));
    EXPECT_EQ(shown.Field(0, "radpat").Count(), 2u);
    EXPECT_EQ(simulation.GetSettings().radiationPatterns.size(), 1u);
    EXPECT_EQ(simulation.CountFieldExcitations(), 1);
}

TEST_F(SimulationTest, CancelledOrFailedEditChangesNothing) {
    simulation.SetSimulation(kRequests);
    simulation.ClearChanged();
    const std::string before = test::RecordOf([&](std::FILE* f) { simulation.Write(f); });
    ScriptedHost::Instance().Answer("orvrun", MatlabValue());
    simulation.EditSimulation();
    EXPECT_EQ(simulation.IsSettingsChanged(), 0);
    EXPECT_EQ(test::RecordOf([&](std::FILE* f) { simulation.Write(f); }), before);
    // A field that is no number ends the command half-way: nothing of the
    // answer is taken, and SetSimulation alike.
    const MatlabValue broken = Struct({{"kernel", MatlabValue::Scalar(0)},
                                       {"radpat", Cells({kPattern})},
                                       {"nearEField", Cells({MatlabValue::Text("x")})}});
    ScriptedHost::Instance().Answer("orvrun", broken);
    EXPECT_THROW(simulation.EditSimulation(), HostCallError);
    EXPECT_THROW(simulation.SetSimulation(broken), HostCallError);
    EXPECT_EQ(simulation.IsSettingsChanged(), 0);
    EXPECT_EQ(test::RecordOf([&](std::FILE* f) { simulation.Write(f); }), before);
}

// The control section for the cases where the cards depend on the model:
// UTD objects, coupling, field excitations and the frequency count.
TEST_F(SimulationTest, ControlSectionFollowsTheModel) {
    AddWire(0, -0.25, 0.25, 5);
    WireAt(3).AddSource(new AFVS(Complex(1, 0)));
    simulation.SetSimulation(Struct({{"radpat", Cells({kPattern})}}));
    // No UTD objects: no FC, and no XQ between the EX card and the request.
    EXPECT_EQ(ControlLabels(WriteDeck("wire")), Labels("EK KH PT PQ FR EX RP XQ EN"));
    // One coupled segment: no CP card; two: one CP card and its XQ.
    WireAt(1).SetCoupling(1);
    EXPECT_EQ(ControlLabels(WriteDeck("wire")), Labels("EK KH PT PQ FR EX RP XQ EN"));
    WireAt(5).SetCoupling(1);
    EXPECT_EQ(ControlLabels(WriteDeck("wire")), Labels("EK KH PT PQ FR CP XQ EX RP XQ EN"));
    // With a plate: the fill components before FR, and the segment
    // excitations solved before the pattern components.
    WireAt(1).SetCoupling(0);
    WireAt(5).SetCoupling(0);
    PVector<Edge> edges(4);
    const Vector3 corners[4] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0, 0}};
    for (int i = 1; i <= 3; ++i) edges[i] = new Edge(corners[i - 1], corners[i]);
    model.Assembly::AddPlate(new Plate(3, 0, edges));
    simulation.SetSimulation(Struct({{"UTDPattern", Struct({{"direct", MatlabValue::Scalar(0)}})},
                                     {"currentSource", Cells({Row({0, 0, 2, 0, 0, 1})})}}));
    const std::string deck = WriteDeck("plate");
    EXPECT_EQ(ControlLabels(deck),
              Labels("EK KH PT PQ " + kSixFC + "FR EX RP XQ EX XQ " + kSixFC + "RP XQ EN"));
    // The first FC card of each group carries its direct flag.
    EXPECT_NE(deck.find("FC  1    1\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("FC  0    1\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("EK -1\n"), std::string::npos) << deck;
}

TEST_F(SimulationTest, DeckThatCannotBeMadeKeepsTheModelUnnamed) {
    AddWire(0, -0.25, 0.25, 1);
    const std::string path = ScratchPath("missing/dipole.nec");
    ScriptedHost::Instance().Answer("uiputfile", MatlabValue::Text(path));
    EXPECT_FALSE(simulation.WriteNECFile());
    EXPECT_EQ(simulation.GetName(), "Untitled");
    EXPECT_EQ(Messages(),
              std::vector<std::string>(
                  {"Simulation: Unable to open Orvane file for writing <" + path + ">"}));
    // A cancelled dialog writes nothing and asks nothing more.
    ScriptedHost::Instance().Reset();
    ScriptedHost::Instance().Answer("uiputfile", MatlabValue::Scalar(0));
    EXPECT_FALSE(simulation.WriteNECFile());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SimulationTest, NoFrequencyWritesTheModelFrequencyOnce) {
    AddWire(0, -0.25, 0.25, 1);
    // A structure file may hold no frequency.
    const std::string saved = test::RecordOf([&](std::FILE* f) { simulation.Write(f); });
    std::string edited = saved;
    const std::size_t at = edited.find("1\n299.799988\n");
    ASSERT_NE(at, std::string::npos) << saved;
    edited.replace(at, 13, "0\n");
    test::RecordInput input(edited);
    ASSERT_TRUE(simulation.Read(input.File(), "edited.str"));
    EXPECT_TRUE(simulation.GetSettings().frequencies.empty());
    const std::string deck = WriteDeck("nofreq");
    EXPECT_EQ(ControlLabels(deck), Labels("EK KH PT PQ FR EN"));
    EXPECT_NE(deck.find("FR  0    1    0    0  300.0000\n"), std::string::npos) << deck;
    EXPECT_EQ(simulation.GetSettings().frequencies, std::vector<float>({300.0f}));
}

// A dipole with a source, two coupled ends, two frequencies and every
// request: the engine reads the deck to its end.
TEST_F(SimulationTest, EngineSolvesTheWrittenDeck) {
    AddWire(0, -0.25, 0.25, 7);
    WireAt(4).AddSource(new AFVS(Complex(1, 0)));
    WireAt(1).SetCoupling(1);
    WireAt(7).SetCoupling(1);
    simulation.SetSimulation(
        Struct({{"freq", MatlabValue::Column({290, 310})},
                {"radpat", Cells({kPattern})},
                {"nearEField", Cells({Row({1, 1, 1, 2, 0.1, 0, 0, 0, 0, 0.1})})},
                {"nearHField", Cells({Row({4, 1, 1, 1, 1, 90, 0, 0, 0, 0})})}}));
    const std::string deck = WriteDeck("dipole");
    const std::string out = ScratchPath("dipole.out");
    ASSERT_EQ(RunProgram(ORVO_ENGINE, {ScratchPath("dipole.nec"), out}), 0) << deck;
    const std::string printout = ReadText(out);
    EXPECT_NE(printout.find("RUN TIME"), std::string::npos);
    int frequencies = 0;
    for (std::size_t at = printout.find("FREQUENCY="); at != std::string::npos;
         at = printout.find("FREQUENCY=", at + 1))
        ++frequencies;
    EXPECT_GE(frequencies, 2) << printout;
}

// The counts that enable a run are those of the live objects: no reset of
// the model or of the display switches and no undo changes them.
TEST_F(SimulationTest, ExcitationCountsFollowTheLiveObjects) {
    AddWire(0, 0, 0.1, 1);
    model.SaveState();
    WireAt(1).AddSource(new AFVS(Complex(1, 0)));
    model.SaveState();
    simulation.SetSimulation(kRequests);
    EXPECT_EQ(FieldExcitationCount(), 1);
    EXPECT_EQ(model.CountSegmentSources(), 1);
    CreateDisplayToggles();
    DeleteDisplayToggles();
    model.Undo();
    EXPECT_EQ(model.CountSegmentSources(), 0);
    model.Redo();
    EXPECT_EQ(model.CountSegmentSources(), 1);
    model.Reset();
    EXPECT_EQ(model.CountSegmentSources(), 0);
    EXPECT_EQ(FieldExcitationCount(), 1);
    simulation.ClearChanged();
    simulation.New();
    EXPECT_EQ(FieldExcitationCount(), 0);
}

// The print-out viewer opens the model's print-out when there is one;
// MATLAB follows the working directory.
TEST_F(SimulationTest, ViewOutputAndWorkingDirectory) {
    simulation.ViewOutput();
    ASSERT_EQ(ScriptedHost::Instance().CallsOf("orvoout").size(), 1u);
    EXPECT_TRUE(ScriptedHost::Instance().CallsOf("orvoout")[0].empty());
    AddWire(0, 0, 0.1, 1);
    const std::string path = ScratchPath("view.str");
    simulation.WriteNECFile(path);
    const std::string name = path.substr(0, path.size() - 4);
    test::WriteText(name + ".out", "print-out\n");
    ScriptedHost::Instance().Reset();
    simulation.ViewOutput();
    const auto views = ScriptedHost::Instance().CallsOf("orvoout");
    ASSERT_EQ(views.size(), 1u);
    ASSERT_EQ(views[0].size(), 1u);
    EXPECT_EQ(views[0][0].Characters(), name + ".out");
    simulation.ChangeToWorkingDir();
    const auto moves = ScriptedHost::Instance().CallsOf("cd");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0][0].Characters(), simulation.GetWorkingDir());
    EXPECT_EQ(simulation.GetWorkingDir(), name.substr(0, name.rfind('/') + 1));
}

// A deck written by name into another folder leaves MATLAB, and the
// process, in the folder it was in: a script that removes the deck's folder
// afterwards must not stand in a folder that no longer exists.
TEST_F(SimulationTest, NamedDeckLeavesMatlabWhereItWas) {
    AddWire(0, 0, 0.1, 1);
    ScriptedHost::Instance().Answer("pwd", MatlabValue::Text(startDir_));
    const std::string path = ScratchPath("elsewhere.nec");
    simulation.WriteNECFile(path);
    const auto moves = ScriptedHost::Instance().CallsOf("cd");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0][0].Characters(), simulation.GetWorkingDir());
    EXPECT_EQ(moves[1][0].Characters(), startDir_);
    char* cwd = getcwd(nullptr, 0);
    EXPECT_EQ(std::string(cwd), startDir_);
    std::free(cwd);
}

// The launcher's arguments: the mode, the pause word, the deck and the
// print-out, each one argument whatever the name holds.
TEST_F(SimulationTest, RunCommandIsAnArgumentVector) {
    Simulation installed(model, "/opt/orvo dir");
    const std::string path = ScratchPath("my \"model\"; x.str");
    installed.WriteNECFile(path);
    const std::string name = path.substr(0, path.size() - 4);
    const std::string launcher = "/opt/orvo dir/bin/orvane";
    EXPECT_EQ(installed.BuildRunCommand(1),
              std::vector<std::string>({launcher, "par", "pause", name + ".nec", name + ".out"}));
    installed.SetSequential();
    EXPECT_EQ(installed.BuildRunCommand(0),
              std::vector<std::string>({launcher, "seq", "nopause", name + ".nec", name + ".out"}));
    installed.SetParallel();
    EXPECT_EQ(installed.BuildRunCommand(0)[1], "par");
}

// The launcher takes exactly its four words; without the engine beside it
// it fails rather than reporting a run.
TEST(OrvaneLauncher, RefusesWhatItCannotRun) {
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"seq", "pause", "a.nec"},
        {"fast", "pause", "a.nec", "a.out"},
        {"seq", "wait", "a.nec", "a.out"},
        {"par", "nopause", "", "a.out"},
        {"seq", "nopause", "a.nec", "a.out", "extra"},
        // The build folder of the launcher holds no engine.
        {"seq", "nopause", "a.nec", "a.out"}};
    for (const auto& arguments : calls) EXPECT_EQ(RunProgram(ORVANE_LAUNCHER, arguments), 1);
}

}  // namespace
}  // namespace geomod
