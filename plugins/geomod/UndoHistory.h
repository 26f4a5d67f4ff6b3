#pragma once
// The undo history of the edited model: a ring of files, each holding the
// model section of the structure file as the model writes and reads it.
// The files live in a private folder made for this history under the
// folder that TEMP names, or TMPDIR where TEMP is unset, or else the
// system's temporary folder (mode 0700, a fresh unpredictable name), and
// are removed with it when the history goes. Positions are 1-based; position 0
// is the state before the first saved one.

#include <cstdio>
#include <string>
#include <vector>

namespace geomod {

class Model;

// The ring and its counters; the model-specific steps are History's.
class UndoStore {
public:
    // Makes the private folder and the names of fileCount files in it (no
    // file yet); when the folder cannot be made, there are no names and undo
    // is off.
    explicit UndoStore(int fileCount);
    UndoStore(const UndoStore&) = delete;
    UndoStore& operator=(const UndoStore&) = delete;
    // Removes the files and the folder.
    virtual ~UndoStore();

    // Forgets every saved state: the files are removed, and the empty model
    // is again the earliest state.
    virtual void Reset();
    // Forgets every saved state, as Reset does, and makes the next saved
    // state the earliest: no undo goes back before it (a model opened from
    // its file has no state before).
    void Restart();
    virtual void SaveState() = 0;
    // 1 when the model was set back (forward), else 0.
    virtual int Undo() = 0;
    virtual int Redo() = 0;

    int GetPosition() const { return position_; }
    int GetRedoCount() const { return redoCount_; }
    int GetCount() const { return static_cast<int>(names_.size()); }
    // The full path of file i, 1-based.
    const std::string& GetName(int i) const { return names_[static_cast<std::size_t>(i - 1)]; }
    const std::string& GetFolder() const { return folder_; }

protected:
    // Moves to the next file, rotating the names when the ring is full;
    // gives up the redo steps.
    void Advance();
    // After the ring has wrapped, the oldest kept file is the earliest
    // state; before, the empty model is.
    bool IsEmptyStateReachable() const { return emptyStateReachable_; }

    int position_ = 0;
    int redoCount_ = 0;

private:
    void RemoveFiles() const;

    std::string folder_;
    std::vector<std::string> names_;
    bool emptyStateReachable_ = true;
};

class History : public UndoStore {
public:
    // model is not owned.
    History(Model& model, int fileCount);

    // Writes the model to the next file of the ring.
    void SaveState() override;
    // Reads the model back from the previous file, or empties it when the
    // first saved state is left behind; a file that cannot be read changes
    // nothing, the position included.
    int Undo() override;
    // Reads the model back from the next file; the same on failure.
    int Redo() override;

private:
    // Resets the model and reads file i into it; false, with nothing done,
    // when the file does not open.
    bool Restore(int i, const char* step);

    Model& model_;
};

}  // namespace geomod
