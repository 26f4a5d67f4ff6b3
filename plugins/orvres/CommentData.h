#pragma once
// The comments of a model, the first led by the print-out's file name, and
// the tag names that follow the "Orvane TagName Reference" marker.

#include "PVector.h"
#include "ResultRecord.h"

namespace orvres {

class CommentData : public ResultRecord {
public:
    CommentData();

    // The model's file name, which leads the first comment line.
    void SetFileName(const String& name) { fileName_ = name; }
    // Reads the COMMENTS block after its heading, up to its fourth empty
    // line; 1.
    int Extract(File& file);

    int GetCommentCount() const { return commentCount_; }
    const String& GetComment(int n) const { return *comments_[n]; }
    int GetTagNameCount() const { return tagNameCount_; }
    const String& GetTagName(int n) const { return *tagNames_[n]; }

private:
    PVector<String> comments_;
    int commentCount_ = 0;
    PVector<String> tagNames_;
    int tagNameCount_ = 0;
    String fileName_;
};

}  // namespace orvres
