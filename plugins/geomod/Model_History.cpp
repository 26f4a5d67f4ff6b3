// The model section of the structure file, which is also the whole of each
// undo file, and the model's steps through its undo history.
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
    std::fprintf(file, "%i \n", fieldExcitationCount);
    std::fprintf(file, "%s %i %i %i \n", RecordFloat(static_cast<float>(frequency_)).c_str(),
                 tagIncrement_, assemblyCounter_, GetSymmetry());
    // The ground's record belongs here once the model keeps a ground.
    Assembly::Write(file);
}

void Model::Read(std::FILE* file) {
    int version = 0;
    float frequency = 300.0f;
    int symmetry = 0;
    segmentExcitationCount = 0;
    const bool header = std::fscanf(file, "%i", &version) == 1 &&
                        (version < 2 || std::fscanf(file, "%i", &fieldExcitationCount) == 1) &&
                        std::fscanf(file, "%f %i %i %i", &frequency, &tagIncrement_,
                                    &assemblyCounter_, &symmetry) == 4;
    frequency_ = frequency;
    SetSymmetry(symmetry);
    if (!header || !Assembly::Read(file)) ReportError("Model", "Could not read the model section");
    UpdateControls();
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

void Model::SaveUndoState() { history_->SaveState(); }

void Model::New() {
    Reset();
    history_->Reset();
    segmentExcitationCount = 0;
    fieldExcitationCount = 0;
}

}  // namespace geomod
