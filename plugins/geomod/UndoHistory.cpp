#include "UndoHistory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "Model.h"
#include "ReportError.h"

namespace geomod {

namespace {

constexpr const char* kContext = "History";

// The folder for temporary files: TEMP, or where it is unset (as usual on
// Linux) TMPDIR, and then the system's temporary folder.
std::string TemporaryFolder() {
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const char* folder = std::getenv(variable);
        if (folder != nullptr && folder[0] != '\0') return folder;
    }
    return P_tmpdir;
}

}  // namespace

UndoStore::UndoStore(int fileCount) {
    std::string pattern = TemporaryFolder() + "/geomod-undo-XXXXXX";
    // mkdtemp makes the folder with mode 0700 under a name no one can guess
    // beforehand, so the files in it cannot be planted or read by others.
    if (mkdtemp(pattern.data()) != nullptr) {
        folder_ = pattern;
        for (int i = 1; i <= fileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/undo%02i.str", i);
            names_.push_back(folder_ + name);
        }
    }
    if (names_.empty())
        ReportWarning(kContext, "Undo and Redo will not work - unable to open temporary files");
}

UndoStore::~UndoStore() {
    RemoveFiles();
    if (!folder_.empty()) rmdir(folder_.c_str());
}

void UndoStore::RemoveFiles() const {
    for (const std::string& name : names_) std::remove(name.c_str());
}

void UndoStore::Reset() {
    position_ = 0;
    redoCount_ = 0;
    // The states of the model before are gone for good: no undo or redo
    // may bring them back.
    RemoveFiles();
    emptyStateReachable_ = true;
}

void UndoStore::Restart() {
    Reset();
    emptyStateReachable_ = false;
}

void UndoStore::Advance() {
    if (position_ < GetCount()) {
        ++position_;
    } else {
        std::rotate(names_.begin(), names_.begin() + 1, names_.end());
        emptyStateReachable_ = false;
    }
    redoCount_ = 0;
}

History::History(Model& model, int fileCount) : UndoStore(fileCount), model_(model) {}

void History::SaveState() {
    if (GetCount() == 0) return;
    Advance();
    std::FILE* file = std::fopen(GetName(position_).c_str(), "wb");
    if (file == nullptr) {
        ReportWarning(kContext, "Failed to open temporary file <%s> for SaveState",
                      GetName(position_).c_str());
        return;
    }
    model_.Write(file);
    std::fclose(file);
}

bool History::Restore(int i, const char* step) {
    std::FILE* file = std::fopen(GetName(i).c_str(), "rb");
    if (file == nullptr) {
        if (step != nullptr)
            ReportWarning(kContext, "Failed to open temporary file <%s> for %s", GetName(i).c_str(),
                          step);
        return false;
    }
    model_.Reset();
    model_.Read(file);
    std::fclose(file);
    model_.Redraw();
    return true;
}

int History::Undo() {
    if (GetCount() == 0 || position_ == 0) return 0;
    if (position_ == 1) {
        if (!IsEmptyStateReachable()) return 0;
        position_ = 0;
        model_.Reset();
        ++redoCount_;
        return 1;
    }
    if (!Restore(position_ - 1, "Undo")) return 0;
    --position_;
    ++redoCount_;
    return 1;
}

int History::Redo() {
    if (GetCount() == 0 || redoCount_ == 0) return 0;
    // A redo that cannot read its file is silent.
    if (!Restore(position_ + 1, nullptr)) return 0;
    ++position_;
    --redoCount_;
    return 1;
}

}  // namespace geomod
