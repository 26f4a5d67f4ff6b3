#pragma once
// A field source: a radiator that is not a wire segment and illuminates the
// structure (plane wave, ideal dipole, measured pattern). It is at once a
// Source of the excitation, which sets its frequency, lets it fill the MoM
// right-hand side, asks it for the pattern normalisation and prints its line
// of the EXCITATION block, and an EMSource that the path finder, the grounds
// and the rays evaluate like a segment. The excitation owns it and deletes it
// through this class.

#include "EMSource.h"
#include "Source.h"

namespace orvo {

class IlluminatingSource : public Source, public EMSource {
public:
    ~IlluminatingSource() override = default;

protected:
    // pathFinder, environment and store are borrowed from the model.
    IlluminatingSource(PathFinder* pathFinder, Environment* environment, FieldStore* store)
        : Source(pathFinder, environment), EMSource(store) {}
};

}  // namespace orvo
