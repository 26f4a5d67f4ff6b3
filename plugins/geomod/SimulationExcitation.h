#pragma once
// The field excitations of the run settings, which belong to no element:
// incident plane waves and elementary current sources in space, one family.
// Each writes its EX card into the deck, shows itself to the settings editor
// as a MATLAB row and keeps a structure-file record. Angles in degrees,
// positions in metres. The settings' lists own them.

#include <cstdio>

#include "MatlabValue.h"
#include "Vector3.h"

namespace geomod {

class ORVOFile;

class SimulationExcitation {
public:
    virtual ~SimulationExcitation() = default;

    // The EX card.
    virtual void WriteCard(ORVOFile& deck) const = 0;
    // The MATLAB row of the settings editor.
    virtual plugin::MatlabValue GetMatlabValues() const = 0;
    // A new excitation with the same values, owned by the caller.
    virtual SimulationExcitation* Clone() const = 0;
    // The structure-file record.
    virtual void Write(std::FILE* file) const = 0;
};

// A plane wave: polarisation code 2 linear, 1 right-hand elliptic, 0
// left-hand elliptic (EX types 1, 2 and 3).
class PlaneWave : public SimulationExcitation {
public:
    PlaneWave(int polarisation, int thetaCount, int phiCount, float theta, float phi, float eta,
              float thetaStep, float phiStep, float axialRatio);
    // From its structure-file record; IsComplete tells whether it was whole.
    explicit PlaneWave(std::FILE* file);

    // Writes nothing, after a warning, for an unknown polarisation code.
    void WriteCard(ORVOFile& deck) const override;
    // [EX type (3 for an unknown code), theta count, phi count, theta, phi,
    // eta, theta step, phi step, axial ratio].
    plugin::MatlabValue GetMatlabValues() const override;
    SimulationExcitation* Clone() const override;
    void Write(std::FILE* file) const override;
    // 1 when the whole record was read, else 0 and the wave is as before.
    int Read(std::FILE* file);
    int IsComplete() const { return complete_; }

private:
    int typeCode_ = 1;
    int polarisation_ = 2;
    int thetaCount_ = 0;
    int phiCount_ = 0;
    // theta, phi, eta, theta step, phi step, axial ratio.
    float angles_[6] = {};
    int complete_ = 1;
};

// An elementary current source: its position, the two angles of its
// direction and its current moment (EX type 4).
class ElementaryCurrentSource : public SimulationExcitation {
public:
    ElementaryCurrentSource(const Vector3& position, float alpha, float beta, float moment);
    // From its structure-file record; IsComplete tells whether it was whole.
    explicit ElementaryCurrentSource(std::FILE* file);

    void WriteCard(ORVOFile& deck) const override;
    // [x, y, z, alpha, beta, moment].
    plugin::MatlabValue GetMatlabValues() const override;
    SimulationExcitation* Clone() const override;
    void Write(std::FILE* file) const override;
    // 1 when the whole record was read, else 0 and the source is as before.
    int Read(std::FILE* file);
    int IsComplete() const { return complete_; }

private:
    int typeCode_ = 4;
    // x, y, z, alpha, beta, moment.
    float values_[6] = {};
    int complete_ = 1;
};

}  // namespace geomod
