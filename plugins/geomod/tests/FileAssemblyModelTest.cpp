// A file assembly in the model: the deck's name from the fileName
// property, the placement from the orientation and location properties,
// the model's AddAssembly for the orvofile and orvsigfile m-files, and a
// file assembly copied, read again and saved and restored without its deck.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DeckText.h"
#include "FileAssemblyStruct.h"
#include "MatlabArrays.h"
#include "Model.h"
#include "ORVOFileAssembly.h"
#include "ScriptedHost.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::FileAssemblyProperties;
using test::ScratchPath;
using test::ShownDialogs;
using test::WriteText;

const char* const kWireDeck = "CE\nGW 1 1 1 0 0 2 0 0 0.001\nGE\nEX 0 1 1 0 1 0\nEN\n";

Segment* At(Assembly& assembly, int position) {
    int n = position;
    return assembly.GetSegmentByIndex(n);
}

void ExpectPoint(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

// The struct of an orvofile assembly with properties that also holds one
// segment of its own, from end1 to end2.
MatlabValue WithSegment(const FileAssemblyProperties& properties, const Vector3& end1,
                        const Vector3& end2) {
    const MatlabValue plain = test::FileAssemblyStruct("orvofile", properties);
    MatlabValue assemblyStruct = MatlabValue::Structs({1, 1}, {"name", "properties", "segments"});
    assemblyStruct.Field(0, "name") = plain.Field(0, "name");
    assemblyStruct.Field(0, "properties") = plain.Field(0, "properties");
    MatlabValue segment = MatlabValue::Structs({1, 1}, {"end1", "end2", "radius"});
    segment.Field(0, "end1") = MatlabValue::Column({end1.x, end1.y, end1.z});
    segment.Field(0, "end2") = MatlabValue::Column({end2.x, end2.y, end2.z});
    segment.Field(0, "radius") = MatlabValue::Scalar(0.001);
    assemblyStruct.Field(0, "segments") = segment;
    return assemblyStruct;
}

class FileAssemblyModel : public ::testing::Test {
protected:
    void SetUp() override { test::ScriptedHost::Instance().Reset(); }

    static std::unique_ptr<ORVOFileAssembly> Make(const FileAssemblyProperties& properties) {
        return std::make_unique<ORVOFileAssembly>(test::FileAssemblyStruct("orvofile", properties),
                                                  1);
    }
};

// The last three characters of the name become nec, whatever they were; a
// name too short for that is refused before any file is opened.
TEST_F(FileAssemblyModel, DeckNameFromTheFileNameProperty) {
    const std::string folder = ScratchPath("names") + "/";
    std::filesystem::create_directories(folder);
    for (const char* name : {"plane.nec", "dnec"}) WriteText(folder + name, kWireDeck);
    const struct {
        std::string property;
        std::string read;
        int segments;
    } cases[] = {
        {folder + "plane.sig", folder + "plane.nec", 1},
        {folder + "plane.nec", folder + "plane.nec", 1},
        {folder + "deck", folder + "dnec", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        test::ScriptedHost::Instance().Reset();
        FileAssemblyProperties properties;
        properties.fileName = c.property;
        auto assembly = Make(properties);
        EXPECT_EQ(std::string(assembly->GetFileName().Text()), c.read);
        EXPECT_EQ(assembly->GetSegmentCount(), c.segments);
        EXPECT_TRUE(ShownDialogs().empty());
    }
    for (const char* shortName : {"ab", ""}) {
        test::ScriptedHost::Instance().Reset();
        FileAssemblyProperties properties;
        properties.fileName = shortName;
        auto assembly = Make(properties);
        EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"ORVOFileAssembly: Orvane file name <" +
                                                           std::string(shortName) +
                                                           "> has fewer than 3 characters"});
        EXPECT_EQ(assembly->GetSegmentCount(), 0);
    }
}

// A deck that is missing, or a folder, a device or a pipe in its place
// (the faults were a read that never ended or never started): one warning,
// and the assembly holds what the struct holds.
TEST_F(FileAssemblyModel, DeckThatCannotBeReadKeepsWhatTheStructHolds) {
    std::vector<test::NotAFile> kinds = test::NotRegularFiles();
    kinds.push_back({"missing", [](const std::string&) {}});
    for (const test::NotAFile& kind : kinds) {
        SCOPED_TRACE(kind.name);
        test::ScriptedHost::Instance().Reset();
        FileAssemblyProperties properties;
        properties.fileName = ScratchPath(std::string(kind.name) + ".nec");
        std::filesystem::remove_all(properties.fileName);
        kind.make(properties.fileName);
        ORVOFileAssembly assembly(WithSegment(properties, Vector3(0, 0, 0), Vector3(0, 0, 3)), 1);
        EXPECT_EQ(ShownDialogs(),
                  std::vector<std::string>{"ORVOFileAssembly: Unable to open Orvane file <" +
                                           properties.fileName + ">"});
        ASSERT_EQ(assembly.GetSegmentCount(), 1);
        ExpectPoint(At(assembly, 1)->End2(), Vector3(0, 0, 3));
        std::filesystem::remove_all(properties.fileName);
    }
}

// Turned by the orientation (degrees), then moved by the location; the
// properties then describe that placement.
TEST_F(FileAssemblyModel, PlacementFromTheProperties) {
    const std::string path = ScratchPath("placed.nec");
    WriteText(path, kWireDeck);
    FileAssemblyProperties properties;
    properties.fileName = path;
    properties.orientation = Vector3(0, 0, 90);
    properties.location = Vector3(1, 0, 0);
    auto assembly = Make(properties);
    EXPECT_TRUE(ShownDialogs().empty());
    ExpectPoint(At(*assembly, 1)->End1(), Vector3(1, 1, 0));
    ExpectPoint(At(*assembly, 1)->End2(), Vector3(1, 2, 0));
    const Property* orientation = assembly->FindProperty("orientation");
    const Property* location = assembly->FindProperty("location");
    EXPECT_NEAR(orientation->GetFloatValue(1, 3), 90.0, 1e-4);
    EXPECT_NEAR(location->GetFloatValue(1, 1), 1.0, 1e-6);
    EXPECT_NEAR(location->GetFloatValue(1, 2), 0.0, 1e-6);

    test::ScriptedHost::Instance().Reset();
    properties.withOrientation = false;
    properties.withLocation = false;
    auto unplaced = Make(properties);
    EXPECT_EQ(ShownDialogs(),
              std::vector<std::string>({"Assembly: Could not find orientation property in orvofile",
                                        "Assembly: Could not find location property in orvofile"}));
    ExpectPoint(At(*unplaced, 1)->End1(), Vector3(1, 0, 0));

    test::ScriptedHost::Instance().Reset();
    properties.withLocation = true;
    properties.withOrientation = true;
    properties.orientation = Vector3(0, 0, 90);
    properties.location = Vector3(std::nan(""), 0, 0);
    auto broken = Make(properties);
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{
                                  "ORVOFileAssembly: The location property of orvofile is not a "
                                  "finite number - not applied"});
    ExpectPoint(At(*broken, 1)->End1(), Vector3(0, 1, 0));
}

// Reading again (as an edit does) starts from nothing: the tags of the
// first reading do not name the struct's own segment.
TEST_F(FileAssemblyModel, ReadingAgainForgetsTheTagsOfTheFirstReading) {
    const std::string first = ScratchPath("first.nec");
    const std::string second = ScratchPath("second.nec");
    WriteText(first, "CE\nGW 1 3 0 0 0 0 0 1 0.001\nGE\nEN\n");
    WriteText(second, "CE\nGW 2 1 0 0 0 0 0 1 0.001\nGE\nEX 0 1 1 0 1 0\nEN\n");
    FileAssemblyProperties properties;
    properties.fileName = first;
    auto assembly = Make(properties);
    ASSERT_EQ(assembly->GetSegmentCount(), 3);
    properties.fileName = second;
    assembly->Clear();
    assembly->SetFromMatlab(WithSegment(properties, Vector3(5, 0, 0), Vector3(5, 0, 1)));
    ASSERT_EQ(assembly->GetSegmentCount(), 2);
    EXPECT_EQ(At(*assembly, 1)->GetSourceCount(), 0);
    EXPECT_EQ(At(*assembly, 2)->GetSourceCount(), 0);
    EXPECT_EQ(assembly->FindSegment(2, 1), At(*assembly, 2));
}

TEST_F(FileAssemblyModel, AddedSavedRestoredAndCopied) {
    const std::string path = ScratchPath("model.nec");
    WriteText(path, "CE\nGW 1 2 1 0 0 1 0 1 0.001\nGX 10 100\nGE\nEX 0 1 1 0 1 0\nEN\n");
    FileAssemblyProperties properties;
    properties.fileName = path;
    test::ScriptedHost::Instance().Answer("orvofile",
                                          test::FileAssemblyStruct("orvofile", properties));
    Model model;
    model.AddAssembly(MatlabValue::Text("orvofile"));
    ASSERT_EQ(model.GetSubAssemblyCount(), 1);
    auto* file = dynamic_cast<ORVOFileAssembly*>(model.GetSubAssembly(1));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSegmentCount(), 4);
    // The model, holding this assembly alone, takes over its symmetry.
    EXPECT_EQ(model.GetSymmetry(), 4);
    // A struct handed over directly makes a plain assembly.
    Model plain;
    plain.AddAssembly(test::FileAssemblyStruct("orvofile", properties));
    EXPECT_EQ(dynamic_cast<ORVOFileAssembly*>(plain.GetSubAssembly(1)), nullptr);

    std::unique_ptr<Assembly> copy(file->Clone(nullptr, 2));
    ASSERT_NE(dynamic_cast<ORVOFileAssembly*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetSegmentCount(), 4);
    EXPECT_EQ(At(*copy, 1)->GetSourceCount(), 1);

    const std::string record = test::RecordOf([&](std::FILE* out) { model.Write(out); });
    // Restoring does not read the deck.
    std::filesystem::remove(path);
    test::ScriptedHost::Instance().Reset();
    test::RecordInput input(record);
    Model restored;
    restored.Read(input.File());
    EXPECT_TRUE(ShownDialogs().empty());
    ASSERT_EQ(restored.GetSubAssemblyCount(), 1);
    auto* back = dynamic_cast<ORVOFileAssembly*>(restored.GetSubAssembly(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back->GetFileName().Text()), path);
    ASSERT_EQ(back->GetSegmentCount(), 4);
    EXPECT_EQ(At(*back, 3)->IsImage(), 1);
    EXPECT_EQ(At(*back, 1)->GetSourceCount(), 1);
}

}  // namespace
}  // namespace geomod
