#pragma once
// The base of every record that the results plug-in reads from an engine
// print-out, and of the store's models, simulations and database: the flags
// of the reading and the scratch space of the scanners.

#include "File.h"
#include "String.h"

namespace orvres {

class ResultRecord {
public:
    virtual ~ResultRecord() = default;

    // 1 once the record's block has been read.
    int IsExtracted() const { return extracted_; }

protected:
    ResultRecord() = default;
    ResultRecord(const ResultRecord&) = delete;
    ResultRecord& operator=(const ResultRecord&) = delete;

    // Reads the next line of the print-out; false only at the end of the
    // file (AtEnd). A line of 256 characters or more is read in pieces (the file
    // warns), so it never ends the reading early.
    static bool NextLine(File& file, String& line);
    // True once the file has no more lines to give: at its end, after a
    // read error (a directory gives one at every read, never an end) and
    // for a file that is not open.
    static bool AtEnd(File& file);
    // True for a line of blanks only (or none): the line that ends a block
    // of rows.
    static bool IsBlank(const String& line);

    // Set when the record's block has been read.
    int extracted_ = 0;
    // Words that are read and dropped.
    String scratch_;
    // The number of the record's data card, where it keeps one; also a
    // scratch integer for numbers that are read and dropped.
    int cardNumber_ = 0;
};

}  // namespace orvres
