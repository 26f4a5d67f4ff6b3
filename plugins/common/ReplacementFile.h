#pragma once
// A file that a plug-in writes in place of another: written into a
// temporary file beside the file it replaces, and put in that file's place
// only once it is whole. A write that fails leaves the old file as it was;
// another name of the old file (a hard link) keeps the old contents; of two
// writers at once on one name each puts a whole file in place. The file
// replaced keeps its permissions, a symbolic link is written through to the
// file it leads to, and an existing file that the user may not write, or
// that is no regular file, is refused as opening it would be.

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace plugin {

class ReplacementFile {
public:
    // Opens a new temporary file beside the file that name leads to, for
    // writing; IsOpen tells the result. Its name is that file's, then mark
    // (such as ".orvsig-"), then its own inode number.
    ReplacementFile(const std::string& name, const std::string& mark);
    // Removes the temporary file unless Place put it in place.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsOpen() const { return stream_ != nullptr; }
    // The temporary file, open for writing until Finish; null when it could
    // not be made.
    std::FILE* Stream() const { return stream_; }
    // Flushes the temporary file, gives it its permissions and closes it:
    // true when every write reached it. It is not in place yet; a file that
    // is not whole is removed.
    bool Finish();
    // Puts the finished file in the place of the file replaced: true when it
    // is there. A file that Finish did not complete is removed instead.
    bool Place();

    // Removes the temporary files of name and mark that writers killed
    // while writing left; those of writers still at work stay, and so does
    // every file that a writer did not make, whatever its name. A writer
    // holds a lock on its temporary file from its making until it is in
    // place, which the system lets go with the process.
    static void RemoveAbandoned(const std::string& name, const std::string& mark);

private:
    // Removes the temporary file and lets its lock go.
    void Discard();

    // The file that the name leads to, which the temporary file replaces.
    std::string target_;
    std::string temporaryName_;
    // The permissions the file takes: those of the file replaced, or those
    // that a plain fopen would give a new file.
    mode_t mode_ = 0;
    std::FILE* stream_ = nullptr;
    // The descriptor that holds the lock from Finish until Place.
    int lock_ = -1;
    bool finished_ = false;
};

}  // namespace plugin
