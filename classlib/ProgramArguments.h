#pragma once
// The command line of a program, parsed against a list of switch letters: a
// list of letters, each followed by '1' when the switch takes a parameter or
// '0' when not (blanks and commas between entries are skipped). An argument
// that begins with '-' is a switch; any other is positional. Errors use
// the context "ProgramArguments".

#include <string>

#include "ArrayInt.h"
#include "PVector.h"
#include "String.h"

class ProgramArguments {
public:
    // Parses argv[1..argc-1] against switchLetters (the engine's is "c1").
    ProgramArguments(int argc, const char* const* argv, const char* switchLetters);

    // Positional argument index (1-based); empty when there is none.
    String GetArgument(int index) const;
    // Empty when the letter is not in the list or the switch was not
    // given; "set" for a given switch without parameter; else its parameter.
    String GetSwitch(char letter) const;
    // -1 when the letter is not in the list, 1 when its switch takes
    // a parameter, 0 when not.
    int FindSwitch(char letter) const;
    // Stores value (or "set" when null) as the switch's value; 0 when the
    // letter is unknown, else 1.
    int SetSwitch(char letter, const char* value = nullptr);
    // Appends a positional argument; returns 1.
    int AddArgument(const char* text);

    // The number of positional arguments.
    int ArgumentCount() const { return argumentCount_; }
    // 0 when an argument was rejected (a lone '-', an unknown switch).
    int IsValid() const { return valid_; }
    // The first rejected argument as given; empty when none was rejected.
    String RejectedArgument() const { return String(rejected_.c_str()); }

private:
    void ParseSwitchLetters(const char* letters);
    void ParseSwitch(const char* argument, const char* next, bool& nextConsumed);
    // The switch's position in the list (1-based); 0 when unknown.
    int SwitchPosition(char letter) const;

    PVector<String> arguments_;     // slots 1..argumentCount_, owned
    PVector<String> switchValues_;  // by switch position, owned
    ArrayInt takesParameter_;       // by switch position: 1 takes a parameter
    std::string letters_;           // letters_[p - 1] is the switch at position p
    std::string rejected_;
    int argumentCount_;
    int valid_;
};
