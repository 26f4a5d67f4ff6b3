#pragma once
// The text blocks of a simulation that are kept as text: the antenna
// environment and the far-field ground. No command returns them.

#include "ResultRecord.h"

namespace orvres {

class TextBlockData : public ResultRecord {
public:
    // Reads the lines after the block's heading up to an empty one, each
    // without its leading blanks and followed by a newline; 1.
    int Extract(File& file);

    const String& GetText() const { return text_; }

private:
    String text_;
};

// "- - - ANTENNA ENVIRONMENT - - -".
class EnvironmentData : public TextBlockData {};

// "- - - FAR FIELD GROUND PARAMETERS - - -".
class FarFieldGroundData : public TextBlockData {};

}  // namespace orvres
