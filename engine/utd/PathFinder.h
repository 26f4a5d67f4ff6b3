#pragma once
// The object that answers every field question of a model. It owns the
// model's geometry: the wire structure and the container of UTD objects
// handed to its constructor, and forwards the structure-wide operations to
// them (scaling, the connection search before the first solution).
//
// The field sums (direct, ground-reflected and UTD ray-path fields) come with
// the field classes and the grounds, which are not part of the engine yet.

#include <memory>

namespace orvo {

class NECSegST;
class UTDStructure;

class PathFinder {
public:
    // Takes structure and utd over; both are deleted with the path finder.
    PathFinder(NECSegST* structure, UTDStructure* utd);
    ~PathFinder();

    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // GS card: scales the UTD objects, then the wires (which print the
    // STRUCTURE SCALED line).
    void Scale(float factor);
    // The first two FC values: direct-field and ground-reflection switches.
    void SetComponents(int direct, int ground);
    int DirectFlag() const { return directFlag_; }
    int GroundFlag() const { return groundFlag_; }

    // Connects the wire segments (groundContact is the GN card's wire-end
    // flag, 0 without one), joins the plates, and marks every segment end that
    // rests on a UTD object as connected to its own segment.
    void ConnectToUTD(int groundContact);

    // 1 once a plate or cylinder was added (the ground plate does not count).
    int HasUTDObjects() const { return utdFlag_; }
    void SetHasUTDObjects() { utdFlag_ = 1; }

private:
    std::unique_ptr<NECSegST> structure_;
    std::unique_ptr<UTDStructure> utd_;
    int utdFlag_ = 0;
    int directFlag_ = 1;
    int groundFlag_ = 1;
};

}  // namespace orvo
