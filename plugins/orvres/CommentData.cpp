/*
 * Sorts the lines of a comment block into comments and tag names, then puts the file name in front
 * of the first comment, so the name must be set before the extraction.
 */
#include "CommentData.h"

namespace orvres {

namespace {

constexpr int kEmptyLinesAfterBlock = 4;

}  // namespace

CommentData::CommentData() : comments_(10), tagNames_(10) {}

int CommentData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(2);
    String line;
    NextLine(file, line);
    bool tagNames = false;
    // Counts empty lines in a row: a line with text sets it back to 0.
    int emptyLines = 0;
    while (emptyLines < kEmptyLinesAfterBlock) {
        line.TrimLeading();
        if (line.Length() == 0) {
            ++emptyLines;
        } else if (line == "Orvane TagName Reference") {
            emptyLines = 0;
            tagNames = true;
        } else if (tagNames) {
            emptyLines = 0;
            tagNames_[++tagNameCount_] = new String(line);
        } else {
            emptyLines = 0;
            comments_[++commentCount_] = new String(line);
        }
        NextLine(file, line);
    }
    String first(fileName_);
    if (commentCount_ > 0) {
        first.Concatenate(" : ");
        first.Concatenate(comments_[1]->Text());
        *comments_[1] = first;
    } else {
        // A block without comments still yields one, the bare file name.
        comments_[++commentCount_] = new String(first);
    }
    return 1;
}

}  // namespace orvres
