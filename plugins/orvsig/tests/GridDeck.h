#pragma once
// The GW cards of a written wire-grid deck, and the files of a test run.

#include <string>
#include <vector>

namespace orvsig {
namespace test {

struct Wire {
    int tag;
    double end1[3], end2[3], radius;
    double Length() const;
};

// The GW cards of the deck file, in order.
std::vector<Wire> ReadWires(const std::string& deckName);
std::string ReadText(const std::string& name);
void WriteText(const std::string& name, const std::string& text);
// A fresh folder for one test's files (below the working directory).
std::string ScratchFolder(const std::string& name);
// Runs program with the arguments; its exit status (-1 when it did not end).
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace test
}  // namespace orvsig
