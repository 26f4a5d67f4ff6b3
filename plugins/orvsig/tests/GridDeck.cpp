/*
 * Gives the tests their file and process helpers: scratch folders, whole-file reading and writing,
 * running a program, and turning the GW cards of a written deck into Wire values. A file that
 * cannot be opened reads as empty text or no wires rather than as an error.
 */
#include "GridDeck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvsig {
namespace test {

double Wire::Length() const {
    return std::sqrt(std::pow(end1[0] - end2[0], 2) + std::pow(end1[1] - end2[1], 2) +
                     std::pow(end1[2] - end2[2], 2));
}

std::vector<Wire> ReadWires(const std::string& deckName) {
    std::ifstream in(deckName);
    std::vector<Wire> wires;
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 2, "GW") != 0) continue;
        // Fixed columns: tag in 3-5, segment count in 6-10, then the fields.
        std::istringstream fields(line.substr(2, 3) + " " + line.substr(10));
        Wire wire{};
        // Tags are read as decimal, so 011 becomes 11.
        fields >> wire.tag >> wire.end1[0] >> wire.end1[1] >> wire.end1[2] >> wire.end2[0] >>
            wire.end2[1] >> wire.end2[2] >> wire.radius;
        wires.push_back(wire);
    }
    return wires;
}

std::string ReadText(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

// Asking for the same name again deletes the files made under it before.
std::string ScratchFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::current_path() / "orvsig-scratch" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit ends the child without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    int status = 0;
    // A program ended by a signal also gives -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace test
}  // namespace orvsig
