#include "UTDStructure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "Constants.h"
#include "CubicStep.h"
#include "Cylinder.h"
#include "Disk.h"
#include "Edge.h"
#include "EndCap.h"
#include "GeometryFunctions.h"
#include "GroundProximity.h"
#include "Plate.h"
#include "PlateFold.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "RunOutput.h"
#include "Vector3.h"

namespace orvo {

namespace {

constexpr std::size_t kInitialCapacity = 10;
// A point this close to a disk's surface (wavelengths) lies on it; the plates
// use the same distance to their plane.
constexpr double kOnSurface = 1e-4;
// Plates whose normals make a smaller angle than this (about one degree,
// as a cosine) are parallel.
constexpr double kParallel = 0.99985;

const char* const kClosingRule =
    "\t ------------------------------------------------------------------------ \n\n";

// The radius of the sphere around its centre that holds a cylinder with its
// caps: a tilted cap reaches along the axis past its end by the radius
// along x over the tangent of its tilt.
double CylinderRadius(const Cylinder& cylinder) {
    const double along =
        std::max(std::fabs(cylinder.End1()) +
                     cylinder.RadiusX() / std::fabs(std::tan(cylinder.GetEndCap1()->Tilt())),
                 std::fabs(cylinder.End2()) +
                     cylinder.RadiusX() / std::fabs(std::tan(cylinder.GetEndCap2()->Tilt())));
    const double across = std::max(cylinder.RadiusX(), cylinder.RadiusY());
    return std::hypot(along, across);
}

// The mirror of a GX reflection in one coordinate plane: the signs that
// mirror a plate, and the axis normal to the plane along which disks and
// cylinders are mirrored.
struct MirrorPlane {
    Vector3 signs;
    Vector3 axis;
};

// Slots count + 1 .. copies x count of list get copies made by turn, each
// from the copy count slots before it, so copy k has been turned k times.
// Returns the new count; nothing changes for an empty list or copies below 2.
template <typename Object, typename Turn>
int AppendTurnedCopies(PVector<Object>& list, int count, int copies, Turn turn) {
    if (count == 0 || copies <= 1) return count;
    for (int i = count + 1; i <= copies * count; ++i) {
        list[i] = new Object(*list[i - count]);
        turn(*list[i]);
    }
    return copies * count;
}

// Slots count + 1 .. 2 count of list get the copies of slots 1 .. count, each
// mirrored by mirror. Returns the new count.
template <typename Object, typename Mirror>
int AppendMirroredCopies(PVector<Object>& list, int count, Mirror mirror) {
    for (int i = 1; i <= count; ++i) {
        list[count + i] = new Object(*list[i]);
        mirror(*list[count + i]);
    }
    return 2 * count;
}

bool InRange(int number, int first, int last) { return number >= first && number <= last; }

// The number range that takes in every object.
constexpr int kLowestNumber = std::numeric_limits<int>::min();
constexpr int kHighestNumber = std::numeric_limits<int>::max();

}  // namespace

UTDStructure::UTDStructure()
    : plates_(kInitialCapacity), cylinders_(kInitialCapacity), disks_(kInitialCapacity) {}

UTDStructure::~UTDStructure() {
    disks_.DeleteAll();
    cylinders_.DeleteAll();
    plates_.DeleteAll();
}

int UTDStructure::SetVerbose(int flag) {
    orvo::SetVerbose(flag);
    return flag;
}

void UTDStructure::SetFieldComponents(const UTDFieldComponents::Words& words) {
    components_.Set(words);
    components_.Print(OutputFile());
    ShareComponents();
    CheckFoldOrders();
}

void UTDStructure::ShareComponents() {
    for (UTDStructure* twin : {closedGaps_.get(), groundImage_.get(), imageCorners_.get()}) {
        if (twin == nullptr) continue;
        twin->components_ = components_;
        twin->ShareComponents();
    }
}

void UTDStructure::SetFrequency(double frequency) {
    lowestGap_ *= frequency / frequency_;
    flatTop_ *= frequency / frequency_;
    groundContact_ *= frequency / frequency_;
    if (closedGaps_ != nullptr) closedGaps_->SetFrequency(frequency);
    if (groundImage_ != nullptr) groundImage_->SetFrequency(frequency);
    if (imageCorners_ != nullptr) imageCorners_->SetFrequency(frequency);
    frequency_ = frequency;
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->SetFrequency(frequency);
    for (int i = 1; i <= cylinderCount_; ++i) cylinders_[i]->SetFrequency(frequency);
    for (int i = 1; i <= diskCount_; ++i) disks_[i]->SetFrequency(frequency);
}

void UTDStructure::AddPlate(Plate* plate) {
    // A plate arrives in metres; the others are in wavelengths of the
    // container's frequency once one is set.
    plate->SetFrequency(frequency_);
    plates_[++plateCount_] = plate;
}

void UTDStructure::AddCylinder(Cylinder* cylinder) {
    cylinder->SetFrequency(frequency_);
    cylinders_[++cylinderCount_] = cylinder;
}

void UTDStructure::SetGroundPlate(Plate* plate) {
    if (groundPlateIndex_ == 0) {
        AddPlate(plate);
        groundPlateIndex_ = plateCount_;
        return;
    }
    // No edge may keep the old ground plate as a face once it is deleted.
    ClearJoins();
    delete plates_[groundPlateIndex_];
    plate->SetFrequency(frequency_);
    plates_[groundPlateIndex_] = plate;
}

Plate* UTDStructure::GetGroundPlate() const { return GetPlate(groundPlateIndex_); }

void UTDStructure::RemoveGroundPlate() {
    if (groundPlateIndex_ == 0) return;
    ClearJoins();
    plates_.Remove(groundPlateIndex_);
    groundPlateIndex_ = 0;
    --plateCount_;
}

Plate* UTDStructure::GetPlate(int i) const {
    return i >= 1 && i <= plateCount_ ? plates_[i] : nullptr;
}

Cylinder* UTDStructure::GetCylinder(int i) const {
    return i >= 1 && i <= cylinderCount_ ? cylinders_[i] : nullptr;
}

Disk* UTDStructure::GetDisk(int i) const { return i >= 1 && i <= diskCount_ ? disks_[i] : nullptr; }

void UTDStructure::Scale(double factor) {
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->Scale(factor);
    for (int i = 1; i <= cylinderCount_; ++i) cylinders_[i]->Scale(factor);
}

void UTDStructure::Rotate(int copies, int tagIncrement) {
    if (copies <= 1) return;
    const RotationMatrix turn(0.0, 0.0, 360.0 / copies);
    std::FILE* out = OutputFile();
    plateCount_ = AppendTurnedCopies(plates_, plateCount_, copies, [&](Plate& plate) {
        plate.Rotate(turn, tagIncrement);
        plate.PrintRotated(out);
    });
    diskCount_ = AppendTurnedCopies(disks_, diskCount_, copies, [&](Disk& disk) {
        disk.Renumber(tagIncrement);
        disk.PrintRotated(out);
    });
    cylinderCount_ =
        AppendTurnedCopies(cylinders_, cylinderCount_, copies,
                           [&](Cylinder& cylinder) { cylinder.Rotate(turn, tagIncrement); });
}

void UTDStructure::Reflect(int x, int y, int z, int tagIncrement) {
    // The planes in the order xy, xz, yz; each reflection of one card doubles
    // the increment of the next.
    const MirrorPlane planes[3] = {
        {Vector3(1, 1, -1), Vector3(0, 0, 1)},
        {Vector3(1, -1, 1), Vector3(0, 1, 0)},
        {Vector3(-1, 1, 1), Vector3(1, 0, 0)},
    };
    const int flags[3] = {z, y, x};
    std::int64_t increment = tagIncrement;
    for (int plane = 0; plane < 3; ++plane) {
        if (flags[plane] != 0) ReflectInPlane(planes[plane].signs, planes[plane].axis, increment);
    }
}

void UTDStructure::ReflectInPlane(const Vector3& signs, const Vector3& axis,
                                  std::int64_t& increment) {
    // The model input has kept every increment a card applies within the int
    // range; the one doubled after the last reflection may leave it unused.
    const int applied = static_cast<int>(increment);
    std::FILE* out = OutputFile();
    plateCount_ = AppendMirroredCopies(plates_, plateCount_, [&](Plate& plate) {
        plate.Reflect(signs, applied);
        plate.PrintReflected(out);
    });
    diskCount_ = AppendMirroredCopies(disks_, diskCount_, [&](Disk& disk) {
        disk.ReflectAlongAxis(axis, applied);
        disk.PrintReflected(out);
    });
    cylinderCount_ = AppendMirroredCopies(cylinders_, cylinderCount_, [&](Cylinder& cylinder) {
        cylinder.ReflectAlongAxis(axis, applied);
    });
    if (plateCount_ != 0 || diskCount_ != 0 || cylinderCount_ != 0) increment *= 2;
}

void UTDStructure::MoveAll(const RotationMatrix& rotation, const Vector3& translation) {
    MovePlates(rotation, translation, kLowestNumber, kHighestNumber);
    MoveDisks(rotation, translation, kLowestNumber, kHighestNumber);
    MoveCylinders(rotation, translation, kLowestNumber, kHighestNumber);
}

void UTDStructure::MovePlates(const RotationMatrix& rotation, const Vector3& translation, int first,
                              int last) {
    for (int i = 1; i <= plateCount_; ++i) {
        Plate& plate = *plates_[i];
        if (!InRange(plate.Number(), first, last)) continue;
        plate.Transform(rotation, translation);
        plate.PrintMoved(OutputFile());
    }
}

void UTDStructure::MoveDisks(const RotationMatrix& rotation, const Vector3& translation, int first,
                             int last) {
    for (int i = 1; i <= diskCount_; ++i) {
        Disk& disk = *disks_[i];
        if (!InRange(disk.Number(), first, last)) continue;
        disk.Move(rotation, translation);
        disk.PrintMoved(OutputFile());
    }
}

void UTDStructure::MoveCylinders(const RotationMatrix& rotation, const Vector3& translation,
                                 int first, int last) {
    for (int i = 1; i <= cylinderCount_; ++i) {
        Cylinder& cylinder = *cylinders_[i];
        if (!InRange(cylinder.Number(), first, last)) continue;
        cylinder.Transform(rotation, translation);
        cylinder.PrintMoved(OutputFile());
    }
}

void UTDStructure::ClearJoins() {
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->ClearJoins();
    platesOnGround_.clear();
    closedGaps_.reset();
    groundImage_.reset();
    imageCorners_.reset();
    flatTop_ = 0.0;
}

bool UTDStructure::ParallelToGround(const Plate& plate, const Plate& ground) {
    return std::fabs(plate.Normal().Dot(ground.Normal())) >= kParallel;
}

void UTDStructure::PlaceOnGround() {
    const Plate* ground = GetGroundPlate();
    if (ground == nullptr) return;
    groundContact_ = PlanarSurface::kOnPlane;
    for (int i = 1; i <= plateCount_; ++i) {
        if (i == groundPlateIndex_) continue;
        Plate& plate = *plates_[i];
        if (!ParallelToGround(plate, *ground)) continue;
        bool onGround = true;
        for (int e = 1; e <= plate.EdgeCount(); ++e) {
            Edge& edge = *plate.GetSide(e);
            edge.SetGroundBelow(ground);
            onGround = onGround && ground->Contains(edge.Start()) != 0;
            flatTop_ = std::max(flatTop_, ground->DistanceToPlane(edge.Start()));
        }
        if (onGround) platesOnGround_.push_back(&plate);
    }
}

void UTDStructure::JoinAll(bool print) {
    for (int i = 1; i <= plateCount_; ++i) {
        for (int j = i + 1; j <= plateCount_; ++j) plates_[i]->JoinEdges(*plates_[j], print);
    }
    for (int i = 1; i <= plateCount_; ++i) {
        for (int j = 1; j <= plateCount_; ++j) {
            if (j != i) plates_[i]->JoinToSurface(*plates_[j], print);
        }
    }
}

namespace {

// Planes whose normals' cross product is smaller than this are the same
// plane where they share a corner: of two plates side by side in one plane,
// the first one's is taken.
constexpr double kSamePlane = 1e-3;

// The point nearest to mean that lies in each plane of plates, each through
// its corner at: mean moved along the independent normals (at most 3), by
// the multipliers that solve the planes' equations.
Vector3 NearestInEveryPlane(const Vector3& mean, const std::vector<Plate*>& plates,
                            const std::vector<Vector3>& at) {
    std::vector<Vector3> normals;
    std::vector<double> misses;
    std::vector<Vector3> basis;
    for (std::size_t k = 0; k < plates.size() && normals.size() < 3; ++k) {
        const Vector3& n = plates[k]->Normal();
        Vector3 rest = n;
        for (const Vector3& u : basis) rest -= u * u.Dot(n);
        if (rest.Length() < kSamePlane) continue;
        basis.push_back(rest.Normalized());
        normals.push_back(n);
        misses.push_back(n.Dot(at[k] - mean));
    }
    const std::size_t size = normals.size();
    double gram[3][4] = {};
    for (std::size_t r = 0; r < size; ++r) {
        for (std::size_t c = 0; c < size; ++c) gram[r][c] = normals[r].Dot(normals[c]);
        gram[r][3] = misses[r];
    }
    // Gaussian elimination with partial pivots; the normals are independent.
    for (std::size_t c = 0; c < size; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < size; ++r) {
            if (std::fabs(gram[r][c]) > std::fabs(gram[pivot][c])) pivot = r;
        }
        for (std::size_t k = 0; k < 4; ++k) std::swap(gram[c][k], gram[pivot][k]);
        for (std::size_t r = 0; r < size; ++r) {
            if (r == c) continue;
            const double factor = gram[r][c] / gram[c][c];
            for (std::size_t k = c; k < 4; ++k) gram[r][k] -= factor * gram[c][k];
        }
    }
    Vector3 point = mean;
    for (std::size_t r = 0; r < size; ++r) point += normals[r] * (gram[r][3] / gram[r][r]);
    return point;
}

}  // namespace

void UTDStructure::CheckFoldOrders() const {
    for (int i = 1; i <= plateCount_; ++i) {
        for (int j = i + 1; j <= plateCount_; ++j) {
            if (!plates_[i]->IsJoinedTo(*plates_[j])) continue;
            const double angle = PlateFold(*plates_[i], *plates_[j]).Angle();
            if (!(angle > 0.0)) continue;
            const double order = std::ceil(PI / angle * (1.0 - Edge::kImageCornerTolerance));
            if (components_.ReflectsUpTo(static_cast<int>(std::min(order, 1e6)))) continue;
            ReportWarning("UTDStructure",
                          "Plates %i and %i meet at %.1f degrees: their images need plate "
                          "reflections up to order %.0f, more than %s",
                          plates_[i]->Number(), plates_[j]->Number(), RadToDeg(angle), order,
                          components_.FromCards()
                              ? "the FC cards switch on"
                              : "the 2 computed without FC cards (an FC card group sets the "
                                "order)");
        }
    }
}

void UTDStructure::CloseGaps() {
    closedGaps_.reset();
    const Plate* ground = GetGroundPlate();
    if (ground == nullptr) return;
    auto twin = std::make_unique<UTDStructure>();
    double lowest = kOpenGapHeight;
    for (int i = 1; i <= plateCount_; ++i) {
        double gap = kOpenGapHeight;
        Plate* closed = i == groundPlateIndex_
                            ? nullptr
                            : PlateClosingGap(*plates_[i], *ground, frequency_, gap);
        lowest = std::min(lowest, gap);
        twin->plates_[i] = closed != nullptr ? closed : new Plate(*plates_[i]);
    }
    if (!(lowest < kOpenGapHeight)) return;
    CompleteTwin(*twin);
    closedGaps_ = std::move(twin);
    lowestGap_ = lowest;
}

void UTDStructure::CompleteTwin(UTDStructure& twin) const {
    for (int i = 1; i <= cylinderCount_; ++i) twin.cylinders_[i] = new Cylinder(*cylinders_[i]);
    twin.plateCount_ = plateCount_;
    twin.cylinderCount_ = cylinderCount_;
    twin.groundPlateIndex_ = groundPlateIndex_;
    twin.components_ = components_;
    twin.frequency_ = frequency_;
    twin.farZone_ = farZone_;
    twin.JoinAll(false);
    twin.PlaceOnGround();
    twin.MirrorInGround();
}

namespace {

// The narrowest corner of free space at the fold of joined plates a and b
// (radians): between them where both end at the fold, else (an edge of one
// on the other's face, or on the ground) the smaller of the two corners on
// either side, whose planes' angle it is; 0 for parallel plates.
double FoldAngle(const Plate& a, const Plate& b) {
    const PlateFold fold(a, b);
    const double between = fold.Angle();
    if (between > 0.0 || !fold.IsLine()) return between;
    return std::acos(std::min(1.0, std::fabs(a.Normal().Dot(b.Normal()))));
}

// The share of the ray sums that the twin of BlendImageCorners takes for the
// fold of a and b; 0 when they are not joined at such a fold.
double ImageCornerShare(const Plate& a, const Plate& b) {
    if (!a.IsJoinedTo(b)) return 0.0;
    const double angle = FoldAngle(a, b);
    if (!(angle > 0.0)) return 0.0;
    const double m = std::round(PI / angle);
    if (m < 2.0) return 0.0;
    const double miss = std::fabs(m * angle / PI - 1.0);
    const double tolerance = std::max(a.ImageCornerTolerance(), b.ImageCornerTolerance());
    if (miss < tolerance || !(miss < Edge::kImageCornerBlendEnd)) return 0.0;
    return CubicStep((Edge::kImageCornerBlendEnd - miss) /
                     (Edge::kImageCornerBlendEnd - tolerance));
}

}  // namespace

void UTDStructure::BlendImageCorners() {
    imageCorners_.reset();
    std::vector<bool> widened(static_cast<std::size_t>(plateCount_) + 1, false);
    double share = 1.0;
    bool blends = false;
    for (int i = 1; i <= plateCount_; ++i) {
        for (int j = i + 1; j <= plateCount_; ++j) {
            const double fold = ImageCornerShare(*plates_[i], *plates_[j]);
            if (!(fold > 0.0)) continue;
            share *= fold;
            blends = true;
            widened[static_cast<std::size_t>(i)] = true;
            widened[static_cast<std::size_t>(j)] = true;
        }
    }
    if (!blends) return;
    auto twin = std::make_unique<UTDStructure>();
    for (int i = 1; i <= plateCount_; ++i) {
        twin->plates_[i] = new Plate(*plates_[i]);
        if (widened[static_cast<std::size_t>(i)]) {
            twin->plates_[i]->SetImageCornerTolerance(Edge::kImageCornerBlendEnd);
        }
    }
    CompleteTwin(*twin);
    twin->CloseGaps();
    imageCorners_ = std::move(twin);
    imageCornerShare_ = share;
}

void UTDStructure::MeetAtSharedCorners() {
    std::vector<Plate*> plates;
    std::vector<int> corners;
    std::vector<Vector3> at;
    for (int i = 1; i <= plateCount_; ++i) {
        for (int c = 1; c <= plates_[i]->EdgeCount(); ++c) {
            const Vector3 corner = plates_[i]->GetSide(c)->Start();
            plates.assign(1, plates_[i]);
            corners.assign(1, c);
            at.assign(1, corner);
            bool parted = false;
            for (int j = 1; j <= plateCount_; ++j) {
                const int shared = j == i ? 0 : plates_[j]->SharedCorner(*plates_[i], corner);
                if (shared == 0) continue;
                plates.push_back(plates_[j]);
                corners.push_back(shared);
                at.push_back(plates_[j]->GetSide(shared)->Start());
                // Within 1e-6 (Vector3's equality) the rays take them for
                // one corner already.
                parted = parted || !(at.back() == corner);
            }
            if (!parted) continue;
            Vector3 mean;
            for (const Vector3& p : at) mean += p;
            const Vector3 point =
                NearestInEveryPlane(mean / static_cast<double>(at.size()), plates, at);
            for (std::size_t k = 0; k < plates.size(); ++k) {
                plates[k]->MoveCorner(corners[k], point);
            }
        }
    }
}

void UTDStructure::ConnectPlates() {
    // Joined again from scratch: a join of an earlier call may name a plate
    // that is gone, and joining twice would add its faces twice.
    ClearJoins();
    MeetAtSharedCorners();
    std::FILE* out = OutputFile();
    std::fputs("\n", out);
    std::fputs("\t ----------------------------- PLATE CONNECTIONS ------------------------ \n\n",
               out);
    JoinAll(true);
    std::fputs("\n", out);
    std::fputs(kClosingRule, out);
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->CheckFlatness();
    CheckFoldOrders();
    PlaceOnGround();
    MirrorInGround();
    CloseGaps();
    BlendImageCorners();
}

bool UTDStructure::IsOnObject(const Vector3& point) const {
    for (int i = 1; i <= plateCount_; ++i) {
        if (i != groundPlateIndex_ && plates_[i]->Touches(point, PlanarSurface::kOnPlane)) {
            return true;
        }
    }
    for (int i = 1; i <= diskCount_; ++i) {
        if (disks_[i]->IsOnSurface(point, kOnSurface)) return true;
    }
    for (int i = 1; i <= cylinderCount_; ++i) {
        if (cylinders_[i]->IsOnSurface(point)) return true;
    }
    return false;
}

UTDStructure::RimEnd UTDStructure::AddRimContacts(const Vector3& point) {
    RimEnd end;
    for (int i = 1; i <= plateCount_; ++i) {
        if (i == groundPlateIndex_) continue;
        const Plate::RimSpot spot = plates_[i]->AddRimContact(point);
        if (spot.free && end.plate == 0) end = {plates_[i]->Number(), spot};
    }
    if (imageCorners_ != nullptr) imageCorners_->AddRimContacts(point);
    return end;
}

bool UTDStructure::AdmitsSegment(int segment, const Vector3& a, const Vector3& b) const {
    for (int i = 1; i <= plateCount_; ++i) {
        if (i == groundPlateIndex_) continue;
        for (const bool first : {true, false}) {
            const int edge = plates_[i]->DiffractingFoldAt(first ? a : b, first ? b : a);
            if (edge == 0) continue;
            ReportError("UTDStructure",
                        "Segment %i ends on edge %i of plate %i, a fold with another plate or "
                        "the ground whose diffraction the rays cannot give at a wire's end: end "
                        "the wire on a plate's face or off the fold",
                        segment, edge, plates_[i]->Number());
            return false;
        }
        const PlanarSurface::SegmentMeeting meeting = plates_[i]->MeetsSegment(a, b);
        if (meeting == PlanarSurface::SegmentMeeting::kLiesIn) {
            ReportError("UTDStructure", "Segment %i lies in plate %i", segment,
                        plates_[i]->Number());
            return false;
        }
        if (meeting == PlanarSurface::SegmentMeeting::kCrosses) {
            ReportError("UTDStructure", "Segment %i crosses plate %i", segment,
                        plates_[i]->Number());
            return false;
        }
    }
    return true;
}

double UTDStructure::Reach() const {
    double reach = 0.0;
    for (int i = 1; i <= plateCount_; ++i) {
        if (i == groundPlateIndex_) continue;
        const Plate& plate = *plates_[i];
        for (int e = 1; e <= plate.EdgeCount(); ++e) {
            reach = std::max(reach, plate.GetSide(e)->Start().Length());
        }
    }
    for (int i = 1; i <= cylinderCount_; ++i) {
        const Cylinder& cylinder = *cylinders_[i];
        reach = std::max(reach, cylinder.Centre().Length() + CylinderRadius(cylinder));
    }
    return reach;
}

void UTDStructure::ExtendBox(Vector3& low, Vector3& high) const {
    const auto extend = [&](const Vector3& point, double radius) {
        low = Vector3(std::min(low.x, point.x - radius), std::min(low.y, point.y - radius),
                      std::min(low.z, point.z - radius));
        high = Vector3(std::max(high.x, point.x + radius), std::max(high.y, point.y + radius),
                       std::max(high.z, point.z + radius));
    };
    for (int i = 1; i <= plateCount_; ++i) {
        if (i == groundPlateIndex_) continue;
        const Plate& plate = *plates_[i];
        for (int e = 1; e <= plate.EdgeCount(); ++e) extend(plate.GetSide(e)->Start(), 0.0);
    }
    for (int i = 1; i <= cylinderCount_; ++i) {
        extend(cylinders_[i]->Centre(), CylinderRadius(*cylinders_[i]));
    }
}

void UTDStructure::PlaceFarZone(const Vector3& low, const Vector3& high) {
    Vector3 centre = (low + high) * 0.5;
    double radius = (high - low).Length() * 0.5;
    const Plate* ground = GetGroundPlate();
    if (ground != nullptr) {
        const Vector3 onGround = (centre + ground->MirrorPoint(centre)) * 0.5;
        radius += centre.Distance(onGround);
        centre = onGround;
    }
    farZone_ = FarZone(centre, radius);
    if (closedGaps_ != nullptr) closedGaps_->farZone_ = farZone_;
    if (imageCorners_ != nullptr) imageCorners_->PlaceFarZone(low, high);
}

void UTDStructure::Print(std::FILE* out) const {
    std::fputs(
        "\n\n\n\n                                    - - - - PLATE DATA - - - -\n\n"
        "                                       COORDINATES IN METERS\n\n",
        out);
    for (int i = 1; i <= plateCount_; ++i) {
        if (i != groundPlateIndex_) plates_[i]->PrintData(out);
    }
    std::fputs(
        "\n\n\n\n                                  - - - - CYLINDER DATA - - - -\n\n"
        "                                       COORDINATES IN METERS\n\n",
        out);
    for (int i = 1; i <= cylinderCount_; ++i) cylinders_[i]->Print(out);
    std::fputs("\n\n\n\n", out);
}

void UTDStructure::WriteBSC(std::FILE* bsc) const {
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->WriteBSC(bsc);
    for (int i = 1; i <= cylinderCount_; ++i) cylinders_[i]->WriteBSC(bsc);
}

}  // namespace orvo
