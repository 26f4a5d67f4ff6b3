#include "ProgramArguments.h"

ProgramArguments::ProgramArguments(int argc, const char* const* argv, const char* switchLetters)
    : arguments_(6), switchValues_(6), takesParameter_(6), argumentCount_(0), valid_(1) {
    ParseSwitchLetters(switchLetters);
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Only '-' starts a switch: a leading '/' is an absolute path here.
        if (argument[0] != '-') {
            AddArgument(argument);
            continue;
        }
        bool nextConsumed = false;
        ParseSwitch(argument, i + 1 < argc ? argv[i + 1] : nullptr, nextConsumed);
        if (nextConsumed) ++i;
    }
}

void ProgramArguments::ParseSwitchLetters(const char* letters) {
    for (const char* c = letters; *c != '\0'; ++c) {
        if (*c == ' ' || *c == ',') continue;
        letters_ += *c;
        const int position = static_cast<int>(letters_.size());
        const char follower = c[1];
        if (follower == '\0') break;  // a last letter takes no parameter
        if (follower != '0' && follower != '1') {
            ReportError("ProgramArguments", "Must set whether or not switch takes parameter");
            continue;
        }
        takesParameter_[position] = follower == '1' ? 1 : 0;
        ++c;
    }
}

void ProgramArguments::ParseSwitch(const char* argument, const char* next, bool& nextConsumed) {
    const char letter = argument[1];
    const int takesParameter = letter == '\0' ? -1 : FindSwitch(letter);
    if (takesParameter < 0) {
        if (valid_ != 0) rejected_ = argument;
        valid_ = 0;
        return;
    }
    if (takesParameter == 0) {
        SetSwitch(letter);
    } else if (argument[2] != '\0') {
        SetSwitch(letter, argument + 2);
    } else if (next != nullptr) {
        SetSwitch(letter, next);
        nextConsumed = true;
    } else {
        SetSwitch(letter);
    }
}

String ProgramArguments::GetArgument(int index) const {
    if (index < 1 || index > argumentCount_) return String();
    return *arguments_[index];
}

String ProgramArguments::GetSwitch(char letter) const {
    const int position = SwitchPosition(letter);
    // A switch that was never set may lie beyond the slots grown so far.
    if (position == 0 || static_cast<std::size_t>(position) >= switchValues_.Capacity()) {
        return String();
    }
    const String* value = switchValues_[position];
    return value != nullptr ? *value : String();
}

int ProgramArguments::FindSwitch(char letter) const {
    const int position = SwitchPosition(letter);
    if (position == 0) return -1;
    // A letter without a follower was never entered and takes no parameter.
    if (static_cast<std::size_t>(position) > takesParameter_.Size()) return 0;
    return takesParameter_[position];
}

int ProgramArguments::SetSwitch(char letter, const char* value) {
    const int position = SwitchPosition(letter);
    if (position == 0) return 0;
    delete switchValues_[position];
    switchValues_[position] = new String(value != nullptr ? value : "set");
    return 1;
}

int ProgramArguments::AddArgument(const char* text) {
    ++argumentCount_;
    arguments_[argumentCount_] = new String(text);
    return 1;
}

int ProgramArguments::SwitchPosition(char letter) const {
    const std::string::size_type found = letters_.find(letter);
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}
