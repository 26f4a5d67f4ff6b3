// The model section of the structure file, which is also the whole of each
// undo file, and the model's steps through its undo history.
#include <cstdio>
#include <memory>

#include "DisplayToggles.h"
#include "ExcitationCounts.h"
#include "Model.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

// The version of the model section written.
constexpr int kSectionVersion = 2;

}  // namespace

void Model::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", kSectionVersion);
    std::fprintf(file, "%i \n", FieldExcitationCount());
    std::fprintf(file, "%s %i %i %i \n", RecordFloat(static_cast<float>(frequency_)).c_str(),
                 tagIncrement_, assemblyCounter_, GetSymmetry());
    ground_->Write(file);
    Assembly::Write(file);
}

bool Model::Read(std::FILE* file) {
    int version = 0;
    float frequency = 300.0f;
    int symmetry = 0;
    // The field excitation count is kept for the file's layout only: the
    // count is taken from the run settings' lists.
    int fieldExcitations = 0;
    const bool header = std::fscanf(file, "%i", &version) == 1 &&
                        (version < 2 || std::fscanf(file, "%i", &fieldExcitations) == 1) &&
                        std::fscanf(file, "%f %i %i %i", &frequency, &tagIncrement_,
                                    &assemblyCounter_, &symmetry) == 4;
    frequency_ = frequency;
    SetSymmetry(symmetry);
    if (header) ground_->Read(file);
    const bool whole = header && Assembly::Read(file);
    if (!whole) ReportError("Model", "Could not read the model section");
    UpdateControls();
    return whole;
}

void Model::KeepOnFailure(const std::function<void()>& change) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> before(std::tmpfile(), std::fclose);
    if (!before) throw HostCallError("Could not keep the model for the change: nothing changed");
    Write(before.get());
    const int changed = changed_;
    try {
        change();
    } catch (...) {
        std::rewind(before.get());
        Reset();
        Read(before.get());
        changed_ = changed;
        Redraw();
        UpdateControls();
        throw;
    }
}

void Model::Undo() {
    const int changed = changed_;
    const int restored = history_->Undo();
    changed_ = changed - restored;
    UpdateControls();
}

void Model::Redo() {
    const int changed = changed_;
    const int restored = history_->Redo();
    changed_ = changed + restored;
    UpdateControls();
}

void Model::StartHistory() {
    history_->Restart();
    history_->SaveState();
}

void Model::New() {
    Reset();
    history_->Reset();
}

void Model::Exit() {
    Reset();
    if (controls_ != nullptr) controls_->DeleteFigure();
    DeleteDisplayToggles();
}

}  // namespace geomod
