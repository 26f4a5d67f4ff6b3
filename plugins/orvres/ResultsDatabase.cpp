/*
 * Reads print-outs into numbered models and keeps the numbering dense when models are deleted.
 * ExtractFile notes the counts and the column calibration, then ExtractLines adds to the store as
 * it reads. If that throws, or ends without an EN card and with no model worth keeping, Truncate
 * and the saved calibration undo the additions. Slots run from 1 to the matching count, and the
 * models and names in them are deleted by hand here.
 */
#include "ResultsDatabase.h"

#include <filesystem>
#include <system_error>

#include "Column.h"
#include "ReportError.h"

namespace orvres {

ResultsDatabase::ResultsDatabase() : models_(3), fileNames_(3), deck_(&cards_) {
    Column::Active() = Column();
}

bool ResultsDatabase::ExtractFile(const String& name) {
    // Only a regular file has an end: a directory or a device such as
    // /dev/zero would keep the reader waiting for it.
    std::error_code error;
    if (!std::filesystem::is_regular_file(name.Text(), error)) return false;
    File file;
    if (file.Open(name, "rt") == 0) return false;
    extracted_ = 1;
    const int modelCount = modelCount_;
    const int fileCount = fileCount_;
    const int cardCount = deck_.GetCount();
    // The calibration is shared state outside this object, and a banner line changes it, so
    // Truncate alone could not restore it.
    const Column calibration = Column::Active();
    bool complete = false;
    try {
        complete = ExtractLines(file, name);
    } catch (...) {
        Truncate(modelCount, fileCount, cardCount);
        Column::Active() = calibration;
        throw;
    }
    // KeepModelsRead runs only for an incomplete file; its deletions happen even when it returns
    // 0, and Truncate then removes the file name and cards.
    if (!complete && KeepModelsRead(modelCount) == 0) {
        Truncate(modelCount, fileCount, cardCount);
        Column::Active() = calibration;
        throw HostCallError(
            "ORVO file ends before its EN card (a truncated file, or not a print-out of ORVO)");
    }
    return true;
}

int ResultsDatabase::KeepModelsRead(int modelCount) {
    std::vector<int> empty;
    // Only models of the current file are examined; those up to modelCount came from earlier
    // files.
    for (int n = modelCount + 1; n <= modelCount_; ++n) {
        if (!models_[n]->HoldsData()) empty.push_back(n);
    }
    DeleteModels(empty);
    // DeleteModels has lowered modelCount_ by now, so the difference counts the survivors: 2
    // before, 5 after reading and 1 empty leave 2 kept.
    const int kept = modelCount_ - modelCount;
    if (kept > 0) {
        ReportWarning("ResultsDatabase",
                      "ORVO file ends before its EN card: the %i model(s) read up to its end are "
                      "kept",
                      kept);
    }
    return kept;
}

bool ResultsDatabase::ExtractLines(File& file, const String& name) {
    fileNames_[++fileCount_] = new String(name);
    String line;
    while (NextLine(file, line)) {
        const HeadingId heading = headers_.GetHeadingId(line);
        if (heading == kBanner) {
            Column::Active().Calibrate(line);
        } else if (heading == kDataCard) {
            deck_.AddCard(line);
            if (cards_.GetCardId(line) == kEN) return true;
        } else {
            // The line that ended the file-level search is given back, so that the model's own
            // reading starts with it.
            file.RewindLine();
            Model* model = new Model(name, &headers_, &cards_, &deck_);
            // The model enters the store before it is read, so that Truncate can find and delete
            // it if Extract throws.
            models_[++modelCount_] = model;
            if (model->Extract(file) != 1) return false;
        }
    }
    return false;
}

void ResultsDatabase::Truncate(int modelCount, int fileCount, int cardCount) {
    for (; modelCount_ > modelCount; --modelCount_) {
        delete models_[modelCount_];
        models_[modelCount_] = nullptr;
    }
    for (; fileCount_ > fileCount; --fileCount_) {
        delete fileNames_[fileCount_];
        fileNames_[fileCount_] = nullptr;
    }
    deck_.Truncate(cardCount);
}

void ResultsDatabase::DeleteModels(const std::vector<int>& numbers) {
    for (const int n : numbers) {
        if (n < 1 || n > modelCount_) continue;
        delete models_[n];
        // Clearing the slot makes a repeated number harmless, since deleting null does nothing,
        // and marks the gap for the loop below.
        models_[n] = nullptr;
    }
    int kept = 0;
    for (int n = 1; n <= modelCount_; ++n) {
        Model* model = models_[n];
        // The slot is cleared before the model is stored again, because kept may equal n. With
        // model 2 of 4 deleted, 1 stays, 3 moves to 2 and 4 to 3, and slot 4 is left null.
        models_[n] = nullptr;
        if (model != nullptr) models_[++kept] = model;
    }
    modelCount_ = kept;
}

const Model* ResultsDatabase::GetModel(int n) const {
    return n >= 1 && n <= modelCount_ ? models_[n] : nullptr;
}

const String* ResultsDatabase::GetFileName(int n) const {
    return n >= 1 && n <= fileCount_ ? fileNames_[n] : nullptr;
}

const StructureData* ResultsDatabase::GetStructure(int modelNo) const {
    const Model* model = GetModel(modelNo);
    return model != nullptr ? &model->GetStructure() : nullptr;
}

}  // namespace orvres
