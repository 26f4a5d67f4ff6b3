// What a ground does to the plates and cylinders at each set-up of a
// solution: the ones reaching below it, the geometry as the deck wrote it
// that every set-up starts from, and the bodies that rest on it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "Constants.h"
#include "Cylinder.h"
#include "Edge.h"
#include "Plate.h"
#include "RotationMatrix.h"
#include "UTDStructure.h"
#include "Vector3.h"

namespace orvo {

namespace {

// An object whose lowest point lies within this share of its height (its
// extent normal to the ground) of the ground's plane rests on it, as a wire
// end within 0.001 of its segment's length touches it. Its length along the
// ground has no part in it: a long plate or cylinder lying on the ground
// touches it no more closely than a short one.
constexpr double kGroundContact = 0.001;

// The distance from z = 0 within which an object of the given height rests
// on the ground; never nearer than onPlane, the distance within which a
// point lies in a plate's plane, so that a plate lying flat, which has no
// height, rests on the ground where the plates' join lays it in the
// ground's plane.
double GroundContactTolerance(double height, double onPlane) {
    return std::max(kGroundContact * height, onPlane);
}

// The lowest and the highest z of a plate's corners.
std::pair<double, double> HeightRange(const Plate& plate) {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        const double z = plate.GetEdge(e)->Start().z;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    return {lowest, highest};
}

std::pair<double, double> HeightRange(const Cylinder& cylinder) {
    return {cylinder.LowestHeight(), cylinder.HighestHeight()};
}

// True when the object's lowest point lies its contact tolerance or more
// below z = 0.
template <typename Object>
bool ReachesBelowGround(const Object& object, double onPlane) {
    const auto [lowest, highest] = HeightRange(object);
    return lowest <= -GroundContactTolerance(highest - lowest, onPlane);
}

// The numbers of the objects of list (slots 1..count, skipping slot skip)
// that reach below the ground, in increasing order, each once.
template <typename Object>
std::vector<int> NumbersBelowGround(const PVector<Object>& list, int count, int skip,
                                    double onPlane) {
    std::vector<int> numbers;
    for (int i = 1; i <= count; ++i) {
        if (i != skip && ReachesBelowGround(*list[i], onPlane)) {
            numbers.push_back(list[i]->Number());
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// Where a part of a body (an object or a wire segment) comes nearest the
// ground, and where, taken over the parts of a body, the body does: its
// lowest point and the distance within which it rests on the ground there,
// that of the part it belongs to. Parts joined there (a wire standing on a
// plate's corner) reach down to the same point, their lowest points within
// the joins' tolerance of each other: the widest of their tolerances holds,
// whichever part the deck's rounding puts lower.
struct Footing {
    double lowest = std::numeric_limits<double>::infinity();
    double tolerance = 0.0;
    // True for an object, and for a body with one.
    bool hasObject = false;

    // First pass over a body's parts: its lowest point.
    void Lower(const Footing& part) {
        hasObject = hasObject || part.hasObject;
        lowest = std::min(lowest, part.lowest);
    }
    // Second pass: the tolerance of the parts reaching down to it within
    // near.
    void Widen(const Footing& part, double near) {
        if (part.lowest - lowest <= near) tolerance = std::max(tolerance, part.tolerance);
    }
    // True when it lies off z = 0 by less than its tolerance.
    bool OffGroundWithin() const { return lowest != 0.0 && std::fabs(lowest) < tolerance; }
};

template <typename Object>
Footing ObjectFooting(const Object& object, double onPlane) {
    const auto [lowest, highest] = HeightRange(object);
    return {lowest, GroundContactTolerance(highest - lowest, onPlane), true};
}

// A segment from end1 to end2 touches the ground, as the wires' contact
// rule has it, within 0.001 of its length.
Footing SegmentFooting(const Vector3& end1, const Vector3& end2) {
    return {std::min(end1.z, end2.z), kGroundContact * end1.Distance(end2), false};
}

// The parts joined into bodies: a disjoint-set forest over their indices.
struct Bodies {
    explicit Bodies(std::size_t count) : parent(count) {
        std::iota(parent.begin(), parent.end(), std::size_t{0});
    }
    std::size_t Root(std::size_t part) {
        while (parent[part] != part) part = parent[part] = parent[parent[part]];
        return part;
    }
    void Join(std::size_t a, std::size_t b) { parent[Root(a)] = Root(b); }

    std::vector<std::size_t> parent;
};

// True when a corner of plate lies within reach of other, or an edge of
// plate passes through other.
bool ReachesPlate(const Plate& plate, const Plate& other, double reach) {
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        const Edge& edge = *plate.GetEdge(e);
        Vector3 crossing;
        if (other.Touches(edge.Start(), reach) || other.IntersectLine(edge, crossing) != 0) {
            return true;
        }
    }
    return false;
}

// A turn sharper than this (the sine of the angle between two sides at a
// corner) makes the corner; below it the sides run on straight.
constexpr double kStraightOn = 1e-9;

// One of a plate's outline corners (wavelengths), and the activity of the
// edge from it to the next.
struct OutlineCorner {
    Vector3 at;
    bool active = true;
};

// The sine of the turn at corner i of outline, about normal: positive
// turning the polygon's way round normal.
double TurnAt(const std::vector<OutlineCorner>& outline, std::size_t i, const Vector3& normal) {
    const std::size_t count = outline.size();
    const Vector3 in = (outline[i].at - outline[(i + count - 1) % count].at).Normalized();
    const Vector3 out = (outline[(i + 1) % count].at - outline[i].at).Normalized();
    return in.Cross(out).Dot(normal);
}

// A plate standing on a perfect ground along a side (its foot) at right
// angles to it, within its image-corner tolerance, is for image theory one
// plate with its image: the plate continued through the ground, the side
// edges running on straight through the feet, which are then no corners.
// The image is taken in the plate's own plane, across the foot's line, so
// that a plate a hair off upright stays flat and runs on from the upright
// one. The outline of that plate (the plate's corners, then its image's in
// reverse, each foot left out where the side runs on straight through it);
// empty when the plate has no such foot or the two would not make one
// convex plate (a side leaning outwards from its foot).
std::vector<OutlineCorner> UprightWithImage(const Plate& plate, const Plate& ground,
                                            double onPlane) {
    const double lean = std::asin(std::min(1.0, std::fabs(plate.Normal().Dot(ground.Normal()))));
    if (!(2.0 * lean / PI < plate.ImageCornerTolerance())) return {};
    const int count = plate.EdgeCount();
    int foot = 0;
    const auto onGround = [&](const Vector3& p) { return ground.DistanceToPlane(p) < onPlane; };
    for (int e = 1; e <= count; ++e) {
        const Edge& side = *plate.GetSide(e);
        if (!onGround(side.Start()) || !onGround(side.End())) continue;
        if (foot != 0) return {};
        foot = e;
    }
    if (foot == 0) return {};
    const Edge& footSide = *plate.GetSide(foot);
    const Vector3 origin = footSide.Start();
    const Vector3 along = footSide.Direction();
    const auto image = [&](const Vector3& p) {
        const Vector3 from = p - origin;
        return origin + along * (2.0 * from.Dot(along)) - from;
    };
    // The plate's sides from the foot's end round to its start, then their
    // images back.
    std::vector<OutlineCorner> outline;
    for (int k = 1; k < count; ++k) {
        const Edge& side = *plate.GetSide((foot + k - 1) % count + 1);
        outline.push_back({side.Start(), side.IsActive()});
    }
    for (int k = count - 1; k >= 1; --k) {
        const Edge& side = *plate.GetSide((foot + k - 1) % count + 1);
        outline.push_back({image(side.End()), side.IsActive()});
    }
    const Vector3& normal = plate.Normal();
    double way = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) way += TurnAt(outline, i, normal);
    // The feet: the first corner and the count-th (the foot's start).
    for (const std::size_t at : {static_cast<std::size_t>(count - 1), std::size_t{0}}) {
        const double turn = TurnAt(outline, at, normal) * (way < 0.0 ? -1.0 : 1.0);
        if (turn < -kStraightOn) return {};
        if (turn <= kStraightOn) outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return outline;
}

}  // namespace

std::vector<int> UTDStructure::PlatesBelowGround(double frequency) const {
    return NumbersBelowGround(plates_, plateCount_, groundPlateIndex_, OnPlaneAt(frequency));
}

std::vector<int> UTDStructure::CylindersBelowGround(double frequency) const {
    return NumbersBelowGround(cylinders_, cylinderCount_, 0, OnPlaneAt(frequency));
}

bool UTDStructure::StandsClearOfGround(const Plate& plate, const Plate& ground) const {
    if (ParallelToGround(plate, ground)) return false;
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        if (ground.Contains(plate.GetSide(e)->Start()) != 0) return false;
    }
    return true;
}

void UTDStructure::MirrorInGround() {
    groundImage_.reset();
    footInGroundImage_ = false;
    const Plate* ground = GetGroundPlate();
    if (ground == nullptr) return;
    const bool perfect = ground->HasLayers() == 0;
    std::vector<const Plate*> plates;
    // Per plate, its outline with its image when it is one plate with it.
    std::vector<std::vector<OutlineCorner>> outlines;
    for (int i = 1; i <= plateCount_; ++i) {
        // A plate lying on a perfect ground is the ground itself; on a finite
        // one it is metal set into the ground, where the ground's plane among
        // the images would weight the rays as the ground and not as metal:
        // such a structure keeps its own searches (StandsClearOfGround). On a
        // perfect ground a plate standing upright on it along a side is one
        // plate with its image (UprightWithImage); any other plate standing
        // on the ground keeps the structure's own searches too.
        if (i == groundPlateIndex_) continue;
        if (perfect && LiesOnGround(*plates_[i])) continue;
        const bool clear = StandsClearOfGround(*plates_[i], *ground);
        std::vector<OutlineCorner> outline;
        if (!clear && perfect) {
            outline = UprightWithImage(*plates_[i], *ground, OnPlaneAt(frequency_));
        }
        if (!clear && outline.empty()) return;
        plates.push_back(plates_[i]);
        outlines.push_back(std::move(outline));
    }
    auto twin = std::make_unique<UTDStructure>();
    twin->frequency_ = frequency_;
    twin->components_ = components_;
    // Corners back in metres: a copy starts at the cards' frequency.
    const double metres = SPEED_OF_LIGHT / frequency_;
    std::vector<const Plate*> mirrored;
    for (std::size_t p = 0; p < plates.size(); ++p) {
        const Plate* plate = plates[p];
        const std::vector<OutlineCorner>& outline = outlines[p];
        if (outline.empty()) {
            twin->AddPlate(new Plate(*plate));
            mirrored.push_back(plate);
            continue;
        }
        footInGroundImage_ = true;
        std::vector<Vector3> corners;
        std::vector<bool> active;
        for (const OutlineCorner& corner : outline) {
            corners.push_back(corner.at * metres);
            active.push_back(corner.active);
        }
        twin->AddPlate(plate->WithOutline(corners, active));
    }
    for (const Plate* plate : mirrored) {
        std::vector<Vector3> corners;
        for (int e = 1; e <= plate->EdgeCount(); ++e) {
            corners.push_back(ground->MirrorPoint(plate->GetSide(e)->Start()) * metres);
        }
        twin->AddPlate(plate->WithCorners(corners));
    }
    // Over a finite ground each ray that crosses the ground's plane between
    // a plate and an image passes there as the ground reflects it.
    if (ground->HasLayers() != 0) twin->AddPlate(ground->MirrorPlane());
    for (int i = 1; i <= cylinderCount_; ++i) twin->AddCylinder(new Cylinder(*cylinders_[i]));
    twin->ClearJoins();
    twin->JoinAll(false);
    groundImage_ = std::move(twin);
}

double UTDStructure::OnPlaneAt(double frequency) const {
    return PlanarSurface::kOnPlane * frequency_ / frequency;
}

void UTDStructure::KeepWritten() {
    writtenPlates_.clear();
    writtenCylinders_.clear();
    for (int i = 1; i <= plateCount_; ++i) {
        if (i == groundPlateIndex_) continue;
        writtenPlates_.push_back(std::make_unique<Plate>(*plates_[i]));
        writtenPlates_.back()->SetFrequency(SPEED_OF_LIGHT);
    }
    for (int i = 1; i <= cylinderCount_; ++i) {
        writtenCylinders_.push_back(std::make_unique<Cylinder>(*cylinders_[i]));
        writtenCylinders_.back()->SetFrequency(SPEED_OF_LIGHT);
    }
}

void UTDStructure::RestoreWritten() {
    // No edge may keep a plate it replaces as a face.
    ClearJoins();
    std::size_t written = 0;
    for (int i = 1; i <= plateCount_; ++i) {
        if (i == groundPlateIndex_) continue;
        delete plates_[i];
        plates_[i] = new Plate(*writtenPlates_[written++]);
        plates_[i]->SetFrequency(frequency_);
    }
    for (int i = 1; i <= cylinderCount_; ++i) {
        delete cylinders_[i];
        cylinders_[i] = new Cylinder(*writtenCylinders_[static_cast<std::size_t>(i - 1)]);
        cylinders_[i]->SetFrequency(frequency_);
    }
}

bool UTDStructure::RestOnGround(double frequency, std::vector<Vector3>& ends,
                                const TouchingSegments& touchingSegments) {
    // In metres: every later frequency change scales the objects from their
    // metres, and a change made in another unit would be lost.
    const double current = frequency_;
    SetFrequency(SPEED_OF_LIGHT);
    const bool moved = RestBodies(OnPlaneAt(frequency), ends, touchingSegments);
    SetFrequency(current);
    return moved;
}

bool UTDStructure::RestBodies(double onPlane, std::vector<Vector3>& ends,
                              const TouchingSegments& touchingSegments) {
    // The parts: the plates' slots (the ground plate's is left alone), then
    // the cylinders, then the segments.
    const auto plates = static_cast<std::size_t>(plateCount_);
    const std::size_t objects = plates + static_cast<std::size_t>(cylinderCount_);
    const std::size_t segments = ends.size() / 2;
    std::vector<Footing> parts(objects + segments);
    for (int i = 1; i <= plateCount_; ++i) {
        if (i != groundPlateIndex_) parts[i - 1] = ObjectFooting(*plates_[i], onPlane);
    }
    for (int i = 1; i <= cylinderCount_; ++i) {
        parts[plates + i - 1] = ObjectFooting(*cylinders_[i], onPlane);
    }
    for (std::size_t s = 0; s < segments; ++s) {
        parts[objects + s] = SegmentFooting(ends[2 * s], ends[2 * s + 1]);
    }
    if (std::none_of(parts.begin(), parts.end(),
                     [](const Footing& part) { return part.OffGroundWithin(); })) {
        return false;
    }
    Bodies bodies(parts.size());
    for (int i = 1; i <= plateCount_; ++i) {
        for (int j = i + 1; j <= plateCount_; ++j) {
            if (i == groundPlateIndex_ || j == groundPlateIndex_) continue;
            if (ReachesPlate(*plates_[i], *plates_[j], onPlane) ||
                ReachesPlate(*plates_[j], *plates_[i], onPlane)) {
                bodies.Join(i - 1, j - 1);
            }
        }
    }
    std::vector<std::size_t> contacts(ends.size(), parts.size());
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t segment = objects + k / 2;
        for (int i = 1; i <= plateCount_; ++i) {
            if (i != groundPlateIndex_ && plates_[i]->Touches(ends[k], onPlane)) {
                bodies.Join(i - 1, segment);
                contacts[k] = static_cast<std::size_t>(i - 1);
            }
        }
        for (int i = 1; i <= cylinderCount_; ++i) {
            if (cylinders_[i]->IsOnSurface(ends[k]) != 0) {
                bodies.Join(plates + i - 1, segment);
                contacts[k] = plates + static_cast<std::size_t>(i - 1);
            }
        }
    }
    for (const auto& [i, j] : touchingSegments()) {
        bodies.Join(objects + static_cast<std::size_t>(i - 1),
                    objects + static_cast<std::size_t>(j - 1));
    }
    std::vector<Footing> footings(parts.size());
    for (std::size_t part = 0; part < parts.size(); ++part) {
        footings[bodies.Root(part)].Lower(parts[part]);
    }
    for (std::size_t part = 0; part < parts.size(); ++part) {
        footings[bodies.Root(part)].Widen(parts[part], onPlane);
    }
    // Each body that rests, and has a plate or a cylinder, comes down (or
    // up) onto z = 0 by the lift that rests its lowest point; a body of
    // wires alone is left to the wires' own contact rule.
    const auto lift = [&](std::size_t part) {
        const Footing& body = footings[bodies.Root(part)];
        return body.hasObject && body.OffGroundWithin() ? -body.lowest : 0.0;
    };
    // An object that rests on the ground where its body's lowest point
    // does not (a second plate joined by wires, within its own band) comes
    // onto z = 0 by its own lift: each plate and cylinder moves rigidly, and
    // every contact within its band rests on the ground, as in the
    // structure drawn so.
    std::vector<double> objectLift(objects, 0.0);
    for (std::size_t part = 0; part < objects; ++part) {
        const Footing& own = parts[part];
        const Footing& body = footings[bodies.Root(part)];
        const bool atBodyFoot = own.lowest - body.lowest <= onPlane;
        objectLift[part] = !atBodyFoot && own.hasObject && std::fabs(own.lowest) < own.tolerance
                               ? -own.lowest
                               : lift(part);
    }
    bool moved = false;
    for (int i = 1; i <= plateCount_; ++i) {
        const double dz = objectLift[static_cast<std::size_t>(i - 1)];
        if (i == groundPlateIndex_ || dz == 0.0) continue;
        plates_[i]->Transform(RotationMatrix(), Vector3(0.0, 0.0, dz));
        moved = true;
    }
    for (int i = 1; i <= cylinderCount_; ++i) {
        const double dz = objectLift[plates + static_cast<std::size_t>(i - 1)];
        if (dz == 0.0) continue;
        cylinders_[i]->Transform(RotationMatrix(), Vector3(0.0, 0.0, dz));
        moved = true;
    }
    // A wire end within its segment's band comes onto z = 0 (the wires'
    // contact rule); one on an object moves with it; any other rides with
    // its body. contacts: the object part each end touches, or parts.size().
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t segment = objects + k / 2;
        if (lift(segment) == 0.0 && contacts[k] == parts.size()) continue;
        if (std::fabs(ends[k].z) < parts[segment].tolerance) {
            ends[k].z = 0.0;
        } else {
            ends[k].z += contacts[k] < objects ? objectLift[contacts[k]] : lift(segment);
        }
    }
    // The joins name edges where the plates stood.
    if (moved) ClearJoins();
    return moved;
}

}  // namespace orvo
