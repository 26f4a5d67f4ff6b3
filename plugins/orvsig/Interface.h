#pragma once
// One gridding run: a SIG deck in, the NEC deck and the log beside it out.

#include <memory>
#include <string>

namespace orvsig {

class OutputFile;
class SegStructure;
class Structure;

class Interface {
public:
    Interface();
    // Closes the files still open and takes the log out of the settings.
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // Grids the SIG deck fileName; 1 when the NEC deck was written. Every
    // fault is an error of the call (HostCallError).
    int Run(const std::string& fileName);

    // The name of an output beside the SIG deck: the name cut at its last
    // '.' after the last '/', then the extension (".log", ".nec").
    static std::string OutputName(const std::string& sigName, const char* extension);

private:
    std::unique_ptr<Structure> structure_;
    std::unique_ptr<SegStructure> segStructure_;
    std::unique_ptr<OutputFile> logFile_;
};

}  // namespace orvsig
