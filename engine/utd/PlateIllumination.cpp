#include "PlateIllumination.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Edge.h"
#include "FaceWaves.h"
#include "KnifeEdge.h"
#include "PhaseIntegral.h"
#include "Plate.h"
#include "PlateOutline.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// A wave whose direction makes a cosine below this with a plate's normal
// grazes the plate and lights neither face.
constexpr double kGrazing = 1e-9;
// A side of a lit piece closer than this (wavelengths) to a free edge's line
// at both ends lies on it.
constexpr double kOnEdge = 1e-7;
// Free edges whose directions make a sine below this are parallel.
constexpr double kParallel = 1e-9;
// The cells of a reflected wave's lit part are no wider than this
// (wavelengths): the Fresnel zones of the beam's edges, over which its
// strength changes, are a wavelength or so wide a wavelength away from
// them ...
constexpr double kCellWidth = 0.1;
// ... except on very large faces, which are cut into about this many cells
// at most: their beams change their strength over wider zones.
constexpr double kMostCells = 2500.0;
// A piece's grid covers the rectangle around it along its first side. A
// sliver (a thin obtuse triangle across a large plate) fills a small part
// of that rectangle: its grid is coarsened to about this many rectangles,
// where a grid of kCellWidth would hold millions. A piece that fills a tenth
// of its rectangle or more, within 2500 wavelengths, keeps its cells.
constexpr double kMostGridCells = 10.0 * kMostCells;

bool Grazes(const Plate& plate, const Vector3& direction) {
    return std::fabs(plate.Normal().Dot(direction)) < kGrazing;
}

Vector3 Centroid(const ConvexRegion::Polygon& polygon) {
    Vector3 weighted;
    double total = 0.0;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        const double area = (polygon[i] - polygon[0]).Cross(polygon[i + 1] - polygon[0]).Length();
        weighted += (polygon[0] + polygon[i] + polygon[i + 1]) * (area / 3.0);
        total += area;
    }
    return total > 0.0 ? weighted / total : polygon[0];
}

// True when polygon is the whole rectangle of sides u and v (its area is).
bool IsWhole(const ConvexRegion::Polygon& polygon, const Vector3& u, const Vector3& v) {
    const double whole = u.Cross(v).Length();
    return std::fabs(0.5 * ConvexRegion::TwiceAreaVector(polygon).Length() - whole) <= 1e-9 * whole;
}

}  // namespace

PlateIllumination::PlateIllumination(const UTDStructure& utd, const Vector3& propagation,
                                     const Phasor& incident, int highestOrder) {
    for (int i = 1; i <= utd.PlateCount(); ++i) {
        const Plate* plate = utd.GetPlate(i);
        if (plate == utd.GetGroundPlate()) continue;
        plates_.push_back(plate);
        platePieces_.push_back(ConvexPieces(*plate));
        std::vector<KnifeLine> knives;
        const Vector3 middle = Centroid(Corners(*plate));
        for (int e = 1; e <= plate->EdgeCount() && IsConvex(*plate); ++e) {
            const Edge& edge = *plate->GetEdge(e);
            if (!edge.IsActive() || edge.FaceCount() != 1) continue;
            Vector3 inward = plate->Normal().Cross(edge.Direction());
            if (inward.Dot(middle - edge.Start()) < 0.0) inward = -inward;
            knives.push_back({edge.Start(), edge.Direction(), inward});
        }
        std::vector<int> partners(knives.size(), -1);
        for (std::size_t a = 0; a < knives.size(); ++a) {
            for (std::size_t b = 0; b < knives.size(); ++b) {
                if (knives[a].edge.Cross(knives[b].edge).Length() < kParallel &&
                    knives[a].inward.Dot(knives[b].inward) < 0.0) {
                    partners[a] = static_cast<int>(b);
                }
            }
        }
        knives_.push_back(std::move(knives));
        partners_.push_back(std::move(partners));
    }
    if (highestOrder < 1) return;
    for (std::size_t p = 0; p < plates_.size(); ++p) {
        if (Grazes(*plates_[p], propagation)) continue;
        Patch patch{plates_[p], 1, propagation, incident, {}, {}};
        patch.pieces = Unshadowed(platePieces_[p], propagation, -1, static_cast<int>(p), Vector3());
        if (patch.pieces.empty()) continue;
        patches_.push_back(std::move(patch));
        plateIndex_.push_back(static_cast<int>(p));
        reflectedFrom_.push_back(-1);
    }
    std::size_t first = 0;
    for (int order = 2; order <= highestOrder && first < patches_.size(); ++order) {
        const std::size_t last = patches_.size();
        for (std::size_t i = first; i < last; ++i) AddReflections(i);
        first = last;
    }
}

ConvexRegion PlateIllumination::ReflectedBeam(const ConvexRegion::Polygon& piece, int source,
                                              const Vector3& direction) const {
    std::vector<bool> open(piece.size(), false);
    for (std::size_t m = 0; m < piece.size(); ++m) {
        const Vector3& a = piece[m];
        const Vector3& b = piece[(m + 1) % piece.size()];
        for (const KnifeLine& knife : knives_[static_cast<std::size_t>(source)]) {
            if ((a - knife.point).Cross(knife.edge).Length() < kOnEdge &&
                (b - knife.point).Cross(knife.edge).Length() < kOnEdge) {
                open[m] = true;
            }
        }
    }
    return ConvexRegion::Beam(piece, direction, open);
}

void PlateIllumination::AddReflections(std::size_t from) {
    const int source = plateIndex_[from];
    const Plate& plate = *patches_[from].plate;
    const FaceWaves waves = WavesAtFace(plate, patches_[from].propagation, patches_[from].field);
    const Vector3 reflected = waves.reflectedDirection;
    // The reflected wave R F e^{-j k d . y} e^{-j k r . (x - y)} at x, for y
    // on the plate, where (d - r) . y is the same for every y.
    const Vector3 onPlate = plate.GetEdge(1)->Start();
    const Phasor field =
        waves.reflected *
        Exp(Complex(0.0, -kWaveNumber * (patches_[from].propagation - reflected).Dot(onPlate)));
    for (std::size_t q = 0; q < plates_.size(); ++q) {
        if (static_cast<int>(q) == source || Grazes(*plates_[q], reflected)) continue;
        std::vector<ConvexRegion::Polygon> lit;
        for (const ConvexRegion::Polygon& piece : patches_[from].pieces) {
            const ConvexRegion beam = ReflectedBeam(piece, source, reflected);
            for (const ConvexRegion::Polygon& target : platePieces_[q]) {
                ConvexRegion::Polygon part = beam.Clip(target);
                if (!part.empty()) lit.push_back(std::move(part));
            }
        }
        if (lit.empty()) continue;
        lit = Unshadowed(std::move(lit), reflected, source, static_cast<int>(q), waves.lit);
        if (lit.empty()) continue;
        patches_.push_back({plates_[q], patches_[from].order + 1, reflected, field, lit, {}});
        plateIndex_.push_back(static_cast<int>(q));
        reflectedFrom_.push_back(static_cast<int>(from));
        MakeCells(patches_.size() - 1);
    }
}

std::vector<ConvexRegion::Polygon> PlateIllumination::Unshadowed(
    std::vector<ConvexRegion::Polygon> pieces, const Vector3& direction, int source, int target,
    const Vector3& front) const {
    for (std::size_t m = 0; m < plates_.size() && !pieces.empty(); ++m) {
        const int caster = static_cast<int>(m);
        if (caster == source || caster == target || plates_[m]->IsTransparent()) continue;
        // A reflected wave starts on its source's plate: only what lies in
        // front of it can stand in its way.
        ConvexRegion ahead;
        if (source >= 0) ahead.AddHalfSpace(plates_[source]->GetEdge(1)->Start(), front);
        for (const ConvexRegion::Polygon& piece : platePieces_[m]) {
            const ConvexRegion::Polygon part = ahead.Clip(piece);
            if (part.empty()) continue;
            const ConvexRegion shadow = ConvexRegion::Beam(part, direction);
            std::vector<ConvexRegion::Polygon> left;
            for (const ConvexRegion::Polygon& lit : pieces) {
                for (ConvexRegion::Polygon& rest : shadow.Subtract(lit)) {
                    left.push_back(std::move(rest));
                }
            }
            pieces = std::move(left);
        }
    }
    return pieces;
}

Complex PlateIllumination::Envelope(std::size_t patch, const Vector3& x) const {
    const int from = reflectedFrom_[patch];
    if (from < 0) return Complex(1.0, 0.0);
    const std::size_t source = static_cast<std::size_t>(from);
    const Vector3& direction = patches_[patch].propagation;
    const Plate& plate = *patches_[source].plate;
    // Where the ray to x left the plate it was reflected by.
    const double back =
        (x - plate.GetEdge(1)->Start()).Dot(plate.Normal()) / direction.Dot(plate.Normal());
    Complex envelope = Envelope(source, x - direction * back);
    const auto factor = [&](const KnifeLine& knife) {
        return KnifeEdgeFactor(knife.point, knife.edge, knife.inward, direction, x);
    };
    // Two facing parallel edges bound a strip, whose Fresnel diffraction is
    // K_a + K_b - 1; edges across each other multiply (a quarter plane's is
    // K_a K_b): a rectangle's is exact.
    const std::vector<KnifeLine>& knives = knives_[static_cast<std::size_t>(plateIndex_[source])];
    for (std::size_t i = 0; i < knives.size(); ++i) {
        const int partner = partners_[static_cast<std::size_t>(plateIndex_[source])][i];
        if (partner < static_cast<int>(i)) {
            envelope =
                envelope * (partner < 0 ? factor(knives[i])
                                        : factor(knives[i]) +
                                              factor(knives[static_cast<std::size_t>(partner)]) -
                                              Complex(1.0, 0.0));
        }
    }
    return envelope;
}

void PlateIllumination::MakeCells(std::size_t patch) {
    double area = 0.0;
    for (const ConvexRegion::Polygon& piece : patches_[patch].pieces) {
        area += 0.5 * ConvexRegion::TwiceAreaVector(piece).Length();
    }
    const double width = std::max(kCellWidth, std::sqrt(area / kMostCells));
    std::vector<CellGrid> grids;
    for (const ConvexRegion::Polygon& piece : patches_[patch].pieces) {
        grids.push_back(Grid(patch, piece, width));
    }
    patches_[patch].grids = std::move(grids);
}

PlateIllumination::CellGrid PlateIllumination::Grid(std::size_t patch,
                                                    const ConvexRegion::Polygon& piece,
                                                    double width) const {
    // Axes along the piece's first side and across it, in its plane.
    Vector3 along;
    for (std::size_t i = 1; i < piece.size() && along.Length() == 0.0; ++i) {
        along = piece[i] - piece[0];
    }
    along = along.Normalized();
    const Vector3 across = ConvexRegion::TwiceAreaVector(piece).Normalized().Cross(along);
    double low[2] = {1e300, 1e300};
    double high[2] = {-1e300, -1e300};
    for (const Vector3& corner : piece) {
        const double coordinates[2] = {(corner - piece[0]).Dot(along),
                                       (corner - piece[0]).Dot(across)};
        for (int a = 0; a < 2; ++a) {
            low[a] = std::min(low[a], coordinates[a]);
            high[a] = std::max(high[a], coordinates[a]);
        }
    }
    const double sides[2] = {high[0] - low[0], high[1] - low[1]};
    // At most 2 kMostGridCells + 1 rectangles: sides[0] sides[1] / width^2
    // and (sides[0] + sides[1]) / width are at most kMostGridCells each.
    width = std::max({width, std::sqrt(sides[0] * sides[1] / kMostGridCells),
                      (sides[0] + sides[1]) / kMostGridCells});
    CellGrid grid;
    grid.uCount = std::max(1, static_cast<int>(std::ceil(sides[0] / width)));
    grid.vCount = std::max(1, static_cast<int>(std::ceil(sides[1] / width)));
    grid.u = along * (sides[0] / grid.uCount);
    grid.v = across * (sides[1] / grid.vCount);
    const Vector3 corner = piece[0] + along * low[0] + across * low[1];
    grid.origin = corner + (grid.u + grid.v) * 0.5;
    grid.envelopes.assign(static_cast<std::size_t>(grid.uCount) * grid.vCount, Complex());
    // The strip between the planes across axis through from and from + step.
    const auto strip = [](const Vector3& from, const Vector3& step) {
        ConvexRegion region;
        region.AddHalfSpace(from, step);
        region.AddHalfSpace(from + step, -step);
        return region;
    };
    for (int i = 0; i < grid.uCount; ++i) {
        const ConvexRegion::Polygon column = strip(corner + grid.u * i, grid.u).Clip(piece);
        if (column.empty()) continue;
        for (int j = 0; j < grid.vCount; ++j) {
            ConvexRegion::Polygon cell = strip(corner + grid.v * j, grid.v).Clip(column);
            if (cell.empty()) continue;
            if (IsWhole(cell, grid.u, grid.v)) {
                grid.envelopes[static_cast<std::size_t>(i) * grid.vCount + j] =
                    Envelope(patch, grid.origin + grid.u * i + grid.v * j);
            } else {
                const Complex envelope = Envelope(patch, Centroid(cell));
                grid.cut.push_back({std::move(cell), envelope});
            }
        }
    }
    return grid;
}

Complex PlateIllumination::Patch::PhaseIntegral(const Vector3& q) const {
    Complex sum;
    if (grids.empty()) {
        for (const ConvexRegion::Polygon& piece : pieces) sum += PolygonPhaseIntegral(piece, q);
    }
    for (const CellGrid& grid : grids) {
        // A whole rectangle centred on c integrates to e^{j q . c} |u| sinc(q
        // . u / 2) |v| sinc(q . v / 2) (u across v); the phases of the
        // rectangles follow each other by e^{j q . u} and e^{j q . v}.
        const Complex stepU = Exp(Complex(0.0, q.Dot(grid.u)));
        const Complex stepV = Exp(Complex(0.0, q.Dot(grid.v)));
        Complex rowPhase = Exp(Complex(0.0, q.Dot(grid.origin)));
        Complex whole;
        for (int i = 0; i < grid.uCount; ++i) {
            Complex phase = rowPhase;
            const Complex* envelope = &grid.envelopes[static_cast<std::size_t>(i) * grid.vCount];
            for (int j = 0; j < grid.vCount; ++j) {
                whole += envelope[j] * phase;
                phase = phase * stepV;
            }
            rowPhase = rowPhase * stepU;
        }
        sum += whole * SegmentPhaseIntegral(-grid.u * 0.5, grid.u * 0.5, q) *
               SegmentPhaseIntegral(-grid.v * 0.5, grid.v * 0.5, q);
        for (const Cell& cell : grid.cut)
            sum += PolygonPhaseIntegral(cell.corners, q) * cell.envelope;
    }
    return sum;
}

}  // namespace orvo
