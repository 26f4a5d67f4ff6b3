// The structure file: a model with every kind of element and settings with
// every list saved, closed and opened again reads back equal; a damaged
// file leaves the model and the settings as they were; the versions read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DeckText.h"
#include "FileCommandTest.h"
#include "FileSizeLimit.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "Model.h"
#include "ScriptedHost.h"
#include "Simulation.h"
#include "ValueBuilders.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::Cells;
using test::ReadText;
using test::RecordOf;
using test::Row;
using test::ScratchPath;
using test::ScriptedHost;
using test::Struct;

MatlabValue Scalar(double value) { return MatlabValue::Scalar(value); }
MatlabValue Text(const char* text) { return plugin::CreateMatlabString(text); }

// A wire segment with loads and excitations, thin and lossy.
MatlabValue Wire(double x, const std::vector<MatlabValue>& loads,
                 const std::vector<MatlabValue>& sources) {
    return Struct({{"end1", plugin::CreateMatlabMatrix({x, 0, 0}, 3, 1)},
                   {"end2", plugin::CreateMatlabMatrix({x, 0, 0.1}, 3, 1)},
                   {"radius", Scalar(1e-7)},
                   {"conductivity", Scalar(5.8e7)},
                   {"coupling", Scalar(1)},
                   {"loads", Cells(loads)},
                   {"excitation", Cells(sources)}});
}

MatlabValue Layer(double thickness) {
    return Struct({{"thickness", Scalar(thickness)},
                   {"conductivity", Scalar(0.0123456789)},
                   {"permittivity", Scalar(4.4)},
                   {"permeability", Scalar(1)}});
}

MatlabValue Square(double z) {
    return Struct(
        {{"vertices", plugin::CreateMatlabMatrix({0, 0, z, 1, 0, z, 1, 1, z, 0, 1, z}, 4, 3)},
         {"activeEdges", Row({1, 0, 1, 1})},
         {"transparent", Scalar(1)},
         {"layer", Cells({Layer(1e-4), Layer(2.5e-3)})}});
}

MatlabValue Tube() {
    const MatlabValue cap = Struct({{"active", Scalar(1)}, {"elevation", Scalar(0.125)}});
    return Struct({{"location", Row({0, 0, 5})},
                   {"orientation", Row({10, 20, 30})},
                   {"length", Scalar(2)},
                   {"xRadius", Scalar(1)},
                   {"yRadius", Scalar(0.5)},
                   {"top", cap},
                   {"bottom", cap}});
}

// A property list: a text with blanks, a real row and a complex value.
MatlabValue Properties() {
    MatlabValue properties = MatlabValue::Structs({1, 3}, {"name", "value"});
    properties.Field(0, "name") = Text("label text");
    properties.Field(0, "value") = Text("  two  words ");
    properties.Field(1, "name") = Text("spacing");
    properties.Field(1, "value") = Row({0.1, 1e-7, 123456.789});
    properties.Field(2, "name") = Text("load");
    properties.Field(2, "value") = plugin::CreateMatlabComplex(Complex(50, -25));
    return properties;
}

const MatlabValue kAfvs =
    Struct({{"type", Text("AFVS")}, {"voltage", plugin::CreateMatlabComplex(Complex(1, 0.5))}});
const MatlabValue kCurrentSource = Struct(
    {{"type", Text("CurrentSource")}, {"current", plugin::CreateMatlabComplex(Complex(0, 2))}});
const MatlabValue kSeries = Struct({{"type", Text("SeriesRLC")},
                                    {"resistance", Scalar(50)},
                                    {"inductance", Scalar(1e-9)},
                                    {"capacitance", Scalar(3.3e-12)}});
const MatlabValue kImpedance = Struct(
    {{"type", Text("Impedance")}, {"impedance", plugin::CreateMatlabComplex(Complex(7, 8))}});
const MatlabValue kSheath = Struct({{"type", Text("DielectricSheath")},
                                    {"conductivity", Scalar(1e-3)},
                                    {"relativePermittivity", Scalar(2.2)},
                                    {"thickness", Scalar(1e-4)}});

class StructureFileTest : public test::FileCommandTest {
protected:
    // Wires with every load and source, a plate with layers, a cylinder, a
    // two-port network and a transmission line, a ground, and an assembly
    // with an awkward name holding properties and elements; settings with
    // every list.
    void BuildEveryKind() {
        model.AddSegment(Wire(0, {kSeries, kImpedance}, {kAfvs}));
        model.AddSegment(Wire(1, {kSheath}, {kCurrentSource}));
        model.AddSegment(Wire(2, {}, {}));
        model.AddPlate(Square(3));
        model.AddCylinder(Tube());
        model.AddGround(Struct({{"type", Scalar(2)}}));
        model.AddAssembly(Struct({{"name", Text("my yagi 100%")},
                                  {"properties", Properties()},
                                  {"segments", Cells({Wire(-1, {}, {kAfvs})})},
                                  {"plates", Cells({Square(-2)})}}));
        // A name may be empty: the record must still hold a word for it.
        model.AddAssembly(Struct({{"name", Text("")}, {"cylinders", Cells({Tube()})}}));
        int first = 1;
        Segment* one = model.GetSegmentByIndex(first);
        int second = 2;
        Segment* two = model.GetSegmentByIndex(second);
        model.Assembly::AddNetwork(
            new TwoPortNetwork(one, two, Complex(1, 2), Complex(3, 4), Complex(5, 6)));
        int third = 3;
        Segment* three = model.GetSegmentByIndex(third);
        model.Assembly::AddNetwork(
            new TransmissionLine(two, three, 75, 0.3f, 1, Complex(0.1f, 0), Complex(0, 0.2f)));
        simulation.SetSimulation(Struct(
            {{"kernel", Scalar(0)},
             {"printCharges", Scalar(0)},
             {"integrateOverSource", Scalar(1)},
             {"interactionRange", Scalar(1e-7)},
             {"freq", MatlabValue::Column({299.8, 1e-3, 123456.7})},
             {"UTDFill", Struct({{"combined", MatlabValue::Column({1, 0, 1, 0, 1, 0, 1, 0})}})},
             {"UTDPattern", Struct({{"direct", Scalar(0)}})},
             {"radpat", Cells({Row({0, 19, 37, 1, 0, 0, 0, 0, 0, 5, 10, 0, 0})})},
             {"nearEField", Cells({Row({2, 1, 2, 3, 1, 0, 0, 0.5, 10, 10})})},
             {"nearHField", Cells({Row({3, 2, 2, 2, 0, 0, 0, 0.1, 0.1, 0.1})})},
             {"planeWave", Cells({Row({2, 3, 1, 10, 20, 30, 5, 0, 0.25})})},
             {"currentSource", Cells({Row({1, 2, 3, 45, 90, 1e-7})})}}));
        // A file holds no selection.
        model.UnselectAll(1);
        ScriptedHost::Instance().Reset();
    }
    std::string Saved() const {
        return RecordOf([&](std::FILE* f) { simulation.Write(f); });
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& dialog : ScriptedHost::Instance().Dialogs())
            messages.push_back(dialog.title + ": " + dialog.message);
        return messages;
    }

    Model model;
    Simulation simulation{model, ""};
};

TEST_F(StructureFileTest, SavedModelOpensEqual) {
    BuildEveryKind();
    const std::string path = ScratchPath("every kind; it's \"one\".str");
    // Before the deck numbers the tags.
    const std::string saved = Saved();
    simulation.WriteNECFile(path);
    EXPECT_EQ(simulation.GetName(), path.substr(0, path.size() - 4));
    EXPECT_EQ(simulation.IsWorkUnsaved(), false);
    ASSERT_EQ(ReadText(path), saved);
    // Closed, then opened through the open dialog.
    simulation.New();
    EXPECT_EQ(model.CountSegments(), 0);
    EXPECT_EQ(simulation.GetName(), "Untitled");
    ScriptedHost::Instance().Answer("uigetfile", MatlabValue::Text(path));
    // The drawing of the model read answers a handle per object.
    ScriptedHost::Instance().Answer("line", Scalar(1));
    simulation.LoadFromFile();
    EXPECT_EQ(Saved(), saved);
    EXPECT_EQ(simulation.GetName(), path.substr(0, path.size() - 4));
    EXPECT_EQ(simulation.IsWorkUnsaved(), false);
    // The values that "%f" would have lost, and the names with blanks.
    int index = 1;
    EXPECT_EQ(model.GetSegmentByIndex(index)->Radius(), 1e-7);
    EXPECT_EQ(simulation.GetSettings().interactionRange, 1e-7f);
    EXPECT_EQ(simulation.GetSettings().frequencies, std::vector<float>({299.8f, 1e-3f, 123456.7f}));
    ASSERT_EQ(model.GetSubAssemblyCount(), 2);
    EXPECT_STREQ(model.GetSubAssembly(1)->GetName().Text(), "my yagi 100%");
    EXPECT_STREQ(model.GetSubAssembly(2)->GetName().Text(), "");
    EXPECT_EQ(model.CountSegmentSources(), 3);
    EXPECT_EQ(model.CountNetworks(), 2);
    EXPECT_EQ(model.GetGround().GetType(), 2);
    EXPECT_EQ(simulation.CountFieldExcitations(), 2);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The file cut at points all through it, or with a word where a number
// belongs: the model and the settings in hand stay, with one warning.
TEST_F(StructureFileTest, DamagedFileLeavesTheModelAsItWas) {
    BuildEveryKind();
    const std::string good = Saved();
    simulation.ClearChanged();
    simulation.New();
    model.AddSegment(Wire(5, {}, {kAfvs}));
    simulation.SetSimulation(Struct({{"freq", Scalar(77)}}));
    const std::string before = Saved();
    std::vector<std::string> damaged;
    for (std::size_t cut = 1; cut + 3 < good.size(); cut += good.size() / 40)
        damaged.push_back(good.substr(0, cut));
    damaged.push_back(good.substr(0, good.size() - 3));
    std::string corrupt = good;
    corrupt.replace(corrupt.find("Model"), 5, "Model 12x");
    damaged.push_back(corrupt);
    corrupt = good;
    corrupt.replace(corrupt.find("1e-07"), 5, "1e-07x");
    damaged.push_back(corrupt);
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.size());
        ScriptedHost::Instance().Reset();
        test::RecordInput input(text);
        EXPECT_FALSE(simulation.Read(input.File(), "broken.str"));
        EXPECT_EQ(Saved(), before);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(),
                  "Simulation: Could not read the structure file <broken.str>: the model is "
                  "unchanged");
    }
    EXPECT_EQ(model.CountSegmentSources(), 1);
}

// Every count of the file raised far beyond the records that follow: the
// reading ends at the first record missing, with a few messages, and the
// model and the settings in hand stay. The fault was a dialog per missing
// record, for minutes.
TEST_F(StructureFileTest, InflatedCountsEndAtTheFirstMissingRecord) {
    BuildEveryKind();
    const std::string good = Saved();
    simulation.ClearChanged();
    simulation.New();
    model.AddSegment(Wire(5, {}, {kAfvs}));
    const std::string before = Saved();
    std::vector<std::string> lines;
    std::istringstream text(good);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    int inflated = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The count lines are the bare numbers; version lines end in a blank,
        // and a name of digits (an assembly's "003") has a leading zero.
        const std::string& line = lines[i];
        if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos ||
            (line[0] == '0' && line != "0"))
            continue;
        SCOPED_TRACE("line " + std::to_string(i + 1));
        std::string file;
        for (std::size_t j = 0; j < lines.size(); ++j)
            file += (j == i ? std::string("2147483647") : lines[j]) + "\n";
        ScriptedHost::Instance().Reset();
        test::RecordInput input(file);
        EXPECT_FALSE(simulation.Read(input.File(), "inflated.str"));
        EXPECT_EQ(Saved(), before);
        EXPECT_LE(Messages().size(), 4u) << Messages().front();
        ++inflated;
    }
    EXPECT_GT(inflated, 40) << "the counts of every list of the file";
}

// Older versions leave what they lack at the defaults; a version above 3
// is refused.
TEST_F(StructureFileTest, VersionsMinusThreeToThreeAreRead) {
    simulation.SetSimulation(Struct({{"integrateOverSource", Scalar(1)}}));
    std::istringstream lines(Saved());
    std::vector<std::string> line;
    for (std::string text; std::getline(lines, text);) line.push_back(text + "\n");
    // Line 2: kernel, print flags, range; line 3: integrate over source and
    // the plates; lines 4 to 7: the other components and the direct flag.
    const std::string rest = [&] {
        std::string text;
        for (std::size_t i = 7; i < line.size(); ++i) text += line[i];
        return text;
    }();
    const std::string components = line[2].substr(2) + line[3] + line[4] + line[5] + line[6];
    const struct Case {
        const char* text;
        std::string file;
        bool read;
        int integrate;
    } cases[] = {
        {"-3 as version 1", "-3 \n0 0 1 0.5 \n" + rest, true, 0},
        {"2 without integrate over source", "2 \n0 0 1 0.5 \n" + components + rest, true, 0},
        {"3", "3 \n0 0 1 0.5 \n1 " + components + rest, true, 1},
        {"4 refused", "4 \n0 0 1 0.5 \n1 " + components + rest, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        simulation.SetSimulation(
            Struct({{"integrateOverSource", Scalar(1)}, {"kernel", Scalar(-1)}}));
        ScriptedHost::Instance().Reset();
        test::RecordInput input(c.file);
        EXPECT_EQ(simulation.Read(input.File(), "old.str"), c.read);
        const Simulation::Settings& s = simulation.GetSettings();
        EXPECT_EQ(s.integrateOverSource, c.integrate);
        EXPECT_EQ(s.normalKernel, c.read ? 0 : 1);
        if (c.read) {
            EXPECT_EQ(s.interactionRange, 0.5f);
            EXPECT_EQ(s.fill.plates[0], 3);
            EXPECT_TRUE(Messages().empty());
        } else {
            EXPECT_EQ(Messages(),
                      std::vector<std::string>(
                          {"Structure file error: Invalid Orvane structure file format"}));
        }
    }
}

// The default frequency reads back as the same float from either number
// form.
TEST_F(StructureFileTest, DefaultFrequencyReadsBackExactly) {
    const std::string saved = Saved();
    EXPECT_NE(saved.find("1\n299.799988\n"), std::string::npos) << saved;
    std::string shortForm = saved;
    shortForm.replace(shortForm.find("299.799988"), 10, "299.8");
    for (const std::string& text : {saved, shortForm}) {
        test::RecordInput input(text);
        ASSERT_TRUE(simulation.Read(input.File(), "default.str"));
        EXPECT_EQ(simulation.GetSettings().frequencies, std::vector<float>({299.8f}));
    }
}

TEST_F(StructureFileTest, UnwritableFileFailsAndKeepsNameAndMarkers) {
    model.AddSegment(Wire(0, {}, {kAfvs}));
    ASSERT_NE(model.IsChanged(), 0);
    // A folder that does not exist: the structure file cannot be made.
    const std::string path = ScratchPath("missing/dipole.str");
    ScriptedHost::Instance().Answer("uiputfile", MatlabValue::Text(path));
    EXPECT_EQ(simulation.SaveToFile(), 0);
    EXPECT_EQ(simulation.GetName(), "Untitled");
    EXPECT_NE(model.IsChanged(), 0);
    EXPECT_EQ(Messages(),
              std::vector<std::string>({"Simulation: Unable to open <" +
                                        path.substr(0, path.size() - 4) + ".str> for writing"}));
    // A cancelled dialog writes nothing.
    ScriptedHost::Instance().Reset();
    ScriptedHost::Instance().Answer("uiputfile", Scalar(0));
    EXPECT_EQ(simulation.SaveToFile(), 0);
    EXPECT_NE(model.IsChanged(), 0);
}

// A folder, a device or a pipe chosen in the open dialog is not opened, with
// one warning, and the model stays: the faults were a pipe whose open never
// returned and a missing file that was passed over in silence.
TEST_F(StructureFileTest, ChosenFileThatIsNoFileIsNotOpened) {
    model.AddSegment(Wire(0, {}, {}));
    const std::string before = Saved();
    std::vector<test::NotAFile> kinds = test::NotRegularFiles();
    kinds.push_back({"missing", [](const std::string&) {}});
    for (const test::NotAFile& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string path = ScratchPath(std::string(kind.name) + ".str");
        std::filesystem::remove_all(path);
        kind.make(path);
        ScriptedHost::Instance().Reset();
        ScriptedHost::Instance().Answer("questdlg", MatlabValue::Text("No"));
        ScriptedHost::Instance().Answer("uigetfile", MatlabValue::Text(path));
        simulation.LoadFromFile();
        EXPECT_EQ(Messages().back(), "Simulation: Unable to open <" + path + "> for reading");
        EXPECT_EQ(Saved(), before);
        std::filesystem::remove_all(path);
    }
}

// The files in the folder of path, sorted.
std::vector<std::string> FolderListing(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A full disk: a save that fails at the writes of the structure file, or
// of the deck after the structure file was written whole, fails as a whole:
// the work stays unsaved, the name stays, and both files of an earlier save
// stay as they were, with nothing beside them (the fault: the structure
// file was replaced before the deck failed, and the failed deck removed).
TEST_F(StructureFileTest, FullDiskFailsTheSave) {
    model.AddSegment(Wire(0, {}, {kAfvs}));
    // A sweep, whose cards make the deck the larger file.
    simulation.SetSimulation(Struct({{"freq", Row({100, 110, 120, 130, 140, 150, 160, 170})}}));
    // The sizes of the model's two files, from a save under another name.
    const std::string sizes = ScratchPath("sizes");
    std::filesystem::remove_all(std::filesystem::path(sizes).parent_path());
    std::filesystem::create_directories(std::filesystem::path(sizes).parent_path());
    ScriptedHost::Instance().Answer("uiputfile", MatlabValue::Text(sizes + ".str"));
    ASSERT_EQ(simulation.SaveToFile(), 1);
    const auto structureSize = std::filesystem::file_size(sizes + ".str");
    ASSERT_LT(structureSize, std::filesystem::file_size(sizes + ".nec"));
    const std::string name = ScratchPath("full");
    // {the file size limit, the warning}
    const std::vector<std::pair<rlim_t, std::string>> cases = {
        {16, "Simulation: Unable to write <" + name + ".str>"},
        {structureSize, "Simulation: Unable to write Orvane file <" + name + ".nec>"}};
    for (const auto& [limit, warning] : cases) {
        test::WriteText(name + ".str", "earlier structure file\n");
        test::WriteText(name + ".nec", "earlier deck\n");
        simulation.MarkChanged();
        ScriptedHost::Instance().Reset();
        ScriptedHost::Instance().Answer("uiputfile", MatlabValue::Text(name + ".str"));
        {
            plugin::test::FileSizeLimit full(limit);
            EXPECT_EQ(simulation.SaveAs(), 0) << limit;
        }
        EXPECT_EQ(simulation.GetName(), sizes) << limit;
        EXPECT_TRUE(simulation.IsWorkUnsaved()) << limit;
        EXPECT_EQ(Messages(), std::vector<std::string>({warning}));
        EXPECT_EQ(ReadText(name + ".str"), "earlier structure file\n") << limit;
        EXPECT_EQ(ReadText(name + ".nec"), "earlier deck\n") << limit;
        EXPECT_EQ(FolderListing(name),
                  (std::vector<std::string>{"full.nec", "full.str", "sizes.nec", "sizes.str"}))
            << limit;
    }
}

// A file of the older version 1.0x is converted by MATLAB's convert only
// when the user agrees; the model in hand stays otherwise.
TEST_F(StructureFileTest, OlderFormatIsConvertedOnlyWhenAsked) {
    model.AddSegment(Wire(0, {}, {}));
    const std::string before = Saved();
    const std::string path = ScratchPath("old.str");
    test::WriteText(path, "MATLAB 5.0 MAT-file\n");
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        ScriptedHost::Instance().Reset();
        ScriptedHost::Instance().Answer("questdlg", MatlabValue::Text(answer));
        std::FILE* file = std::fopen(path.c_str(), "r");
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(simulation.Read(file, path));
        std::fclose(file);
        EXPECT_EQ(Saved(), before);
        const auto converted = ScriptedHost::Instance().CallsOf("convert");
        ASSERT_EQ(converted.size(), answer[0] == 'Y' ? 1u : 0u);
        if (!converted.empty()) {
            EXPECT_EQ(converted[0][0].Characters(), path);
        }
        EXPECT_EQ(Messages().front().rfind("Orvane Question: The input file specified is not a "
                                           "file generated by version 1.5x.",
                                           0),
                  0u);
    }
}

// A chosen name's extension: a dot fourth from the end, in the name's last
// part (the fault: "d.e/f" lost its last part to "d").
TEST_F(StructureFileTest, ExtensionIsStrippedOnlyFromLongerNames) {
    EXPECT_EQ(Simulation::StripExtension("/models/dipole.str"), "/models/dipole");
    EXPECT_EQ(Simulation::StripExtension("ab.c"), "ab.c");
    EXPECT_EQ(Simulation::StripExtension("abc.de"), "abc.de");
    EXPECT_EQ(Simulation::StripExtension("x.nec"), "x");
    EXPECT_EQ(Simulation::StripExtension("d.e/f"), "d.e/f");
    EXPECT_EQ(Simulation::StripExtension("d.e\\f"), "d.e\\f");
    EXPECT_EQ(Simulation::StripExtension("d.ef/"), "d.ef/");
}

}  // namespace
}  // namespace geomod
