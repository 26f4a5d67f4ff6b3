#pragma once
// The list of all wire segments of one structure (slots 1..N of the
// transformable items): numbering, the search of a segment by tag and by
// point, and the connection search that joins touching segment ends, puts
// ends on the ground plane and averages junction points. Segment numbers and
// positions are 1-based; coordinates are in metres until Connect, which
// leaves centres and lengths in wavelengths (see NECSeg).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SegmentConnections.h"
#include "TransformStructure.h"
#include "Vector3.h"

namespace orvo {

class NECSeg;
class SegmentEndIndex;

class SegStructure : public TransformStructure {
public:
    // Empty: no segments, no connections.
    SegStructure();
    ~SegStructure() override;

    // Appends a segment made by a wire generator; the structure owns it.
    void AddSegment(NECSeg* segment);
    // GE card: numbers the segments 1..N and records the symmetric cell and
    // the symmetry code of the transforms.
    void NumberSegments();

    // The index of the position-th segment (in list order) with the given tag;
    // tag 0 makes position an absolute segment number. A position below 1, a
    // missing tag, too few segments of the tag or an absolute number beyond
    // the last segment is a fatal error; card names the card for the message
    // (for example "NO. 3 EX"), empty for none. Returns 0 after an error.
    int FindSegment(int tag, int position, const std::string& card);

    // GM card (and MA with no copies and tag 0): rotation about X, Y, Z
    // (degrees), translation (metres), copies new generations with their tags
    // raised by tagIncrement, of the segments from the first one with
    // firstTag on (tag 0: all). A firstTag that no segment has is a fatal
    // error naming card.
    void Move(double rotationX, double rotationY, double rotationZ, const Vector3& translation,
              int copies, int tagIncrement, int firstTag, const std::string& card);

    // The lowest segment number whose wire contains point (units of the
    // centres), 0 when none.
    int FindSegmentAt(const Vector3& point) const;

    // Finds what every segment end touches and fills the connection table.
    // groundFlag is the GN card's wire-end flag; overGround is true while a
    // ground is in force (a flag other than 0 comes with one). Over ground,
    // or with a positive flag, an end within 0.001 segment lengths of z = 0,
    // above or below, is put on the ground (z = 0, joined to its image) and
    // one farther below is a fatal error; a negative flag alone refuses only
    // end 1 below z = 0. Junction ends are moved to their mean point; then
    // every segment is expressed in wavelengths at its frequency.
    void Connect(int groundFlag, bool overGround = false);
    // The segments (in increasing order) whose two ends both lie within
    // 0.001 segment lengths of the plane z = 0, as Connect places ends on
    // the ground.
    std::vector<int> SegmentsInGroundPlane() const;
    // The segments (in increasing order) with an end 0.001 segment lengths
    // or more below the plane z = 0, as Connect finds an end below the
    // ground: a nearer end touches it.
    std::vector<int> SegmentsBelowGround() const;
    // The distance within which an end of segment touches another end or
    // the ground: 0.001 of the segment's length.
    static double EndTolerance(const NECSeg& segment);
    // The pairs (i, j), i < j, of segments whose ends touch, each pair once
    // or more: an end of one within the contact distance (EndTolerance) of
    // either of them of an end of the other, as Connect joins ends.
    std::vector<std::pair<int, int>> TouchingSegments() const;

    // The ends of every segment: end 1 and end 2 of segment i at 2i - 2 and
    // 2i - 1.
    std::vector<Vector3> Ends() const;
    // Moves each end that differs from its place in ends (as Ends lists
    // them) there.
    void MoveEnds(const std::vector<Vector3>& ends);
    // Keeps the ends of every segment as they are now (metres): the wires
    // as the deck wrote them, before any connection search moved an end.
    void KeepWrittenEnds();
    // Puts every segment's ends back where KeepWrittenEnds found them; the
    // centres and lengths are then in metres until the next Connect.
    void RestoreWrittenEnds();
    // The symmetric cell the solution uses, over ground (a ground in force,
    // whatever the GN card's wire-end flag says: Connect sets it too) or not.
    void SetSolutionCell(bool overGround);

    // The number of segments N: every item of the list, so that segment
    // numbers printed before the GE card match the final numbering.
    int SegmentCount() const { return ItemCount(); }
    // Segment i, 1 <= i <= N (an index outside is a fatal error and gives
    // null); owned by the structure.
    NECSeg* GetSegment(int i) const;
    // The number of segments of one symmetric cell as the solution uses it.
    int CellSize() const { return cellSize_; }
    // The symmetry flag the solution uses (the code of the transforms).
    int SymmetryFlag() const { return SymmetryCode(); }
    // The table filled by Connect; null before the first Connect.
    const SegmentConnections* GetConnections() const { return connections_.get(); }
    SegmentConnections* GetConnections() { return connections_.get(); }

protected:
    // Collects the ends of the junction that contains the given end of
    // segment i (end 1 or 2): -s for end 1 and +s for end 2 of segment s,
    // starting with the given end. False when the ring meets a free end or a
    // segment numbered below i, which handles the junction itself. More than
    // 30 ends is a fatal error.
    bool WalkJunction(int i, int end, std::vector<int>& ends) const;

    // The most ends one junction may hold.
    static constexpr int kMaxJunctionEnds = 30;

private:
    // The end of other (1 or 2, end 1 tested first) within tolerance of
    // point; 0 for neither.
    static int TouchedEnd(const NECSeg& other, const Vector3& point, double tolerance);
    // Connects end 1 (end = 1) or end 2 of segment i within tolerance
    // (metres), groundFlag and overGround as for Connect; false after a
    // fatal error.
    bool ConnectEnd(int i, int end, double tolerance, int groundFlag, bool overGround,
                    const SegmentEndIndex& index);
    // The connection of point p, searched among the other segments in the
    // order i+1..N, 1..i-1 within tolerance, for end 1 (end = 1) or end 2 of
    // segment i (the first segment in that order with an end within
    // tolerance, its end 1 before its end 2); 0 when none.
    int SearchEnd(int i, const Vector3& p, double tolerance, int end,
                  const SegmentEndIndex& index) const;
    // Moves the ends of every closed junction ring to their mean point.
    void CheckConnections();

    std::unique_ptr<SegmentConnections> connections_;
    // The ends as KeepWrittenEnds found them (Ends).
    std::vector<Vector3> writtenEnds_;
    int cellSize_;
    int recordedCellSize_;
    int recordedSymmetryFlag_;
};

}  // namespace orvo
