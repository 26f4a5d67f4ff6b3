#pragma once
// Copies of the model for the frequencies of a sweep that run side by side:
// each copy is a new Interface that reads the deck again, from the text the
// deck has given so far, up to the run of the card that the model is running
// now, without running anything itself; it then takes the model's run state
// (Interface::AdoptRunState). The same cards make the same model: the same
// structure, loads, networks, grounds, objects, sources and requests.
//
// The copies are made on the thread that reads the deck: reading a card sets
// the process's card for error messages and the DB card's flag, as the
// model's own reading did. What a copy prints while it reads is dropped.

#include <memory>

#include "String.h"

namespace orvo {

class Interface;
class ORVInputFile;

class ModelCopier {
public:
    // deck is the model's deck (borrowed: it outlives the model).
    explicit ModelCopier(const ORVInputFile& deck);

    // A copy of model at the run it is in now; null when the deck read
    // again does not reach that run (the sweep then runs on the model alone)
    // or the memory does not hold the copy (the sweep then runs on the
    // copies made).
    std::unique_ptr<Interface> Make(const Interface& model) const;

private:
    // Make, where running out of memory raises std::bad_alloc or the
    // matrix's fatal error.
    std::unique_ptr<Interface> ReadCopy(const Interface& model) const;

    const ORVInputFile& deck_;
};

}  // namespace orvo
