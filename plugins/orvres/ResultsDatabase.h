#pragma once
// The results store: the print-outs read and the models found in them,
// numbered 1 to N across all files, with the tables and the card deck that
// the reader shares between all models. It lives as long as the plug-in.

#include <vector>

#include "CardDeck.h"
#include "Model.h"
#include "PVector.h"
#include "SectionHeaderTable.h"

namespace orvres {

class ResultsDatabase : public ResultRecord {
public:
    // Starts the column calibration afresh.
    ResultsDatabase();

    // Reads the print-out name into new models; false when it is not a
    // regular file or cannot be opened. A file that ends before its EN
    // card keeps the models read up to its end, with a warning; one that
    // ends before any model was read (not a print-out of the engine), or
    // one that the reader cannot make sense of, leaves the store as it was
    // and ends the call (HostCallError).
    bool ExtractFile(const String& name);
    // Deletes the models numbered in numbers (numbers that name no model,
    // and a model listed twice, are passed over); the others close up and
    // are numbered 1 to N again.
    void DeleteModels(const std::vector<int>& numbers);

    int GetModelCount() const { return modelCount_; }
    int GetFileCount() const { return fileCount_; }
    // Model n and the name of file n (1-based); null outside.
    const Model* GetModel(int n) const;
    const String* GetFileName(int n) const;
    // The structure of model n; null outside.
    const StructureData* GetStructure(int modelNo) const;

private:
    // Reads the open file's lines at file level; true when its EN echo was
    // read.
    bool ExtractLines(File& file, const String& name);
    // After a file that ended before its EN card: deletes the models past
    // modelCount that hold nothing and warns that the others are kept; how
    // many are kept.
    int KeepModelsRead(int modelCount);
    // Forgets the models, the file name and the cards past the counts given.
    void Truncate(int modelCount, int fileCount, int cardCount);

    PVector<Model> models_;
    int modelCount_ = 0;
    PVector<String> fileNames_;
    int fileCount_ = 0;
    SectionHeaderTable headers_;
    CardTable cards_;
    CardDeck deck_;
};

}  // namespace orvres
