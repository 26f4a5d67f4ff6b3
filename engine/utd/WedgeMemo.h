#pragma once
// The wedges of several faces that Edge::ComputeWedgeNormals computed on one
// thread for sources outside the face planes, each with what it was computed
// from: the source, the edge's start and direction and its face vectors, bit
// for bit (nothing else enters such a wedge). The searches ask again and
// again for the wedge of one edge seen from one point: each pass of a double
// diffraction's iteration, each second edge after the same first one, and,
// for every observer of a pattern, each radiator and each of its mirror
// images with every edge; the turn angles cost the most of a search. A
// wedge asked for again is the one kept as long as no other took its slot,
// so an answer is always the one computed afresh. Lengths in wavelengths;
// face indices 1-based.

#include <array>
#include <cstdint>
#include <vector>

#include "Vector3.h"

namespace orvo {

// The wedge an edge forms for one source: its two faces, their angles and
// their outward normals.
struct EdgeWedge {
    double interiorAngle = 0.0;
    double n = 2.0;
    double exteriorAngle = 360.0;
    int oFace = 1;
    int nFace = 1;
    Vector3 oFaceNormal;
    Vector3 nFaceNormal;
};

class WedgeMemo {
public:
    // Edges of more faces are not kept.
    static constexpr int kMaxFaces = 4;

    // The calling thread's memo (made at its first use).
    static WedgeMemo& ForThread();

    // What a wedge was computed from: faces[1..faceCount] are the face
    // vectors (slot 0 unused, as in the edge).
    struct Key {
        const Vector3& p1;
        const Vector3& start;
        const Vector3& direction;
        const Vector3* faces;
        int faceCount;
    };

    // The wedge kept for key, null when none is; warnings receives the
    // wedge-normal failures reported while it was computed.
    const EdgeWedge* Find(const Key& key, int& warnings) const;
    // Keeps wedge for key in place of the one in its slot.
    void Keep(const Key& key, const EdgeWedge& wedge, int warnings);
    // Forgets every wedge.
    void Clear();

private:
    // Slots: a power of 2, room for the wedges of a pattern's radiators and
    // their images with the edges of a few dozen plates.
    static constexpr std::size_t kSlots = std::size_t(1) << 14;

    struct Entry {
        bool valid = false;
        int faceCount = 0;
        int warnings = 0;
        Vector3 p1;
        Vector3 start;
        Vector3 direction;
        std::array<Vector3, kMaxFaces> faces;  // faces[0] is face 1
        EdgeWedge wedge;
    };

    static std::size_t Slot(const Key& key);
    static bool Holds(const Entry& entry, const Key& key);

    std::vector<Entry> entries_ = std::vector<Entry>(kSlots);
};

}  // namespace orvo
