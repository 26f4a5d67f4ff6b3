// The undo history: ten changes undone and redone state by state, the ring
// after it wraps, New, files that went missing, and the private folder that
// holds the files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GeomodHost.h"
#include "Model.h"
#include "UndoHistory.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::HostTest;
using test::Rows;
using test::Struct;

MatlabValue Wire(double x, double radius) {
    return Struct({{"end1", Rows(3, 1, {x, 0.25, 0})},
                   {"end2", Rows(3, 1, {x, 0.25, 0.5})},
                   {"radius", MatlabValue::Scalar(radius)}});
}

// Everything of the model that a state holds, to the nine digits that the
// undo files keep.
std::string Describe(Model& model) {
    char text[256];
    std::snprintf(text, sizeof text, "f %.9g sym %d tags %d\n", model.GetFrequency(),
                  model.GetSymmetry(), model.GetTagIncrement());
    std::string state = text;
    std::vector<Segment*> segments;
    model.CollectAllSegments(segments);
    for (const Segment* s : segments) {
        std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g %.9g %.9g r %.9g c %.9g i %d\n",
                      s->End1().x, s->End1().y, s->End1().z, s->End2().x, s->End2().y, s->End2().z,
                      s->Radius(), s->Conductivity(), s->IsImage());
        state += text;
    }
    return state;
}

class UndoHistoryTest : public HostTest {
protected:
    Model model;
};

// Ten changes, each one undo state; a small radius and frequency survive
// the files. Undo goes back through every state to the empty model, redo
// forward again to the last.
TEST_F(UndoHistoryTest, TenChangesUndoneAndRedoneStateByState) {
    std::vector<std::string> states = {Describe(model)};
    const auto change = [&](const std::function<void()>& step) {
        step();
        states.push_back(Describe(model));
    };
    for (int k = 1; k <= 5; ++k) change([&] { model.AddSegment(Wire(0.1 * k, 1.5e-7 * k)); });
    // The command reads the frequency as a float.
    change([&] { model.SetModelFreq(2.5e-4f); });
    change([&] { model.Translate(0.125, 0, 0, 0); });
    change([&] { model.Rotate(0, 0, 90, 1); });
    change([&] { model.AddSegment(Wire(2, 1e-3)); });
    change([&] { model.Rotate(0, 0, 180, 1); });
    ASSERT_EQ(states.size(), 11u);
    EXPECT_EQ(model.GetSymmetry(), -1);
    for (int k = 9; k >= 0; --k) {
        model.Undo();
        EXPECT_EQ(Describe(model), states[k]) << "undo to state " << k;
    }
    const int changed = model.IsChanged();
    model.Undo();
    EXPECT_EQ(Describe(model), states[0]);
    EXPECT_EQ(model.IsChanged(), changed);
    for (int k = 1; k <= 10; ++k) {
        model.Redo();
        EXPECT_EQ(Describe(model), states[k]) << "redo to state " << k;
    }
}

// A new model starts a new history: after the ring has wrapped, New and one
// change, undo gives the empty model and never a state from before New.
TEST_F(UndoHistoryTest, NewClearsTheHistory) {
    for (int k = 1; k <= 11; ++k) model.AddSegment(Wire(0.1 * k, 0.001));
    model.New();
    model.Undo();
    EXPECT_EQ(model.CountSegments(), 0);
    model.AddSegment(Wire(5, 0.001));
    model.Undo();
    EXPECT_EQ(model.CountSegments(), 0);
    model.Undo();
    EXPECT_EQ(model.CountSegments(), 0);
    model.Redo();
    EXPECT_EQ(model.CountSegments(), 1);
}

// A history of its own beside the model's, saving what the test adds.
class HistoryRing : public HostTest {
protected:
    void AddAndSave(double x) {
        model.Assembly::AddSegment(new Segment(Vector3(x, 0, 0), Vector3(x, 0, 1), 0.001, 1e10));
        history.SaveState();
    }
    double LastX() {
        std::vector<Segment*> segments;
        model.CollectAllSegments(segments);
        return segments.empty() ? 0.0 : segments.back()->End1().x;
    }

    Model model;
    History history{model, 3};
};

TEST_F(HistoryRing, FilesLiveInAPrivateFolderUnderTemp) {
    const std::filesystem::path folder(history.GetFolder());
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(std::getenv("TEMP")));
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(std::filesystem::path(history.GetName(1)).parent_path(), folder);
    const History other(model, 3);
    EXPECT_NE(other.GetFolder(), history.GetFolder());
    auto gone = std::make_unique<History>(model, 3);
    const std::string goneFolder = gone->GetFolder();
    gone->SaveState();
    ASSERT_TRUE(std::filesystem::exists(gone->GetName(1)));
    gone.reset();
    EXPECT_FALSE(std::filesystem::exists(goneFolder));
}

// Eleven saves into a ring of three keep the last three states: undo goes
// back two steps and no further.
TEST_F(HistoryRing, WrappedRingKeepsTheLastStates) {
    for (int k = 1; k <= 11; ++k) AddAndSave(k);
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(LastX(), 10);
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(LastX(), 9);
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(LastX(), 9);
    EXPECT_EQ(history.GetPosition(), 1);
}

// A file gone behind the editor's back: undo to it warns, redo to it is
// silent, and neither moves the position, so that the next redo reads the
// state after the current one.
TEST_F(HistoryRing, MissingFileLeavesThePositionWhereItWas) {
    AddAndSave(1);
    AddAndSave(2);
    AddAndSave(3);
    ASSERT_EQ(history.Undo(), 1);
    ASSERT_EQ(history.Undo(), 1);
    const std::string second = history.GetName(2);
    const std::string kept = second + ".kept";
    std::filesystem::rename(second, kept);
    TakeCalls();
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(history.GetPosition(), 1);
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
    std::filesystem::rename(kept, second);
    EXPECT_EQ(history.Redo(), 1);
    EXPECT_EQ(LastX(), 2);
    std::filesystem::remove(history.GetName(1));
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>{"History: Failed to open temporary file <" +
                                       history.GetName(1) + "> for Undo"});
    EXPECT_EQ(history.GetPosition(), 2);
    EXPECT_EQ(LastX(), 2);
}

// The folder of the files: TEMP, where it is unset (as usual on Linux)
// TMPDIR, then the system's temporary folder, without a message; a folder
// that cannot be made turns undo off with one warning. The fault was an
// error dialog at every start and no undo where TEMP was unset.
TEST_F(HistoryRing, FilesGoWhereTheEnvironmentSays) {
    namespace fs = std::filesystem;
    const std::string temp = std::getenv("TEMP");
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string keptTmpdir = tmpdir != nullptr ? tmpdir : "";
    const std::string other = (fs::path(temp) / "geomod TMPDIR").string();
    fs::create_directories(other);
    const struct {
        const char* name;
        const char* temp;
        const char* tmpdir;
        std::string parent;
    } cases[] = {
        {"TEMP", temp.c_str(), other.c_str(), temp},
        {"TMPDIR where TEMP is unset", nullptr, other.c_str(), other},
        {"TMPDIR where TEMP is empty", "", other.c_str(), other},
        {"the system's folder", nullptr, nullptr, P_tmpdir},
        {"TEMP that cannot hold a folder", "/dev/null", other.c_str(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = [](const char* variable, const char* value) {
            if (value == nullptr) {
                unsetenv(variable);
            } else {
                setenv(variable, value, 1);
            }
        };
        set("TEMP", c.temp);
        set("TMPDIR", c.tmpdir);
        TakeCalls();
        auto placed = std::make_unique<History>(model, 3);
        set("TEMP", temp.c_str());
        set("TMPDIR", tmpdir != nullptr ? keptTmpdir.c_str() : nullptr);
        const std::vector<std::string> dialogs = Dialogs(TakeCalls());
        if (c.parent.empty()) {
            EXPECT_EQ(dialogs, std::vector<std::string>{"History: Undo and Redo will not work - "
                                                        "unable to open temporary files"});
            placed->SaveState();
            EXPECT_EQ(placed->Undo(), 0);
            EXPECT_EQ(placed->Redo(), 0);
            continue;
        }
        EXPECT_TRUE(dialogs.empty()) << dialogs.front();
        EXPECT_EQ(fs::path(placed->GetFolder()).parent_path(), fs::path(c.parent));
        AddAndSave(1);
        placed->SaveState();
        EXPECT_TRUE(fs::exists(placed->GetName(1)));
        EXPECT_EQ(placed->Undo(), 1);
    }
    fs::remove(other);
}

}  // namespace
}  // namespace geomod
