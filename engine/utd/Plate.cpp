#include "Plate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Constants.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "RunOutput.h"

namespace orvo {

namespace {

constexpr double SIN_ONE_DEGREE = 0.0174524;

// True when a and b have the same end points, in either order: within 1e-6
// per coordinate (Line::IsSame), or within tolerance.
bool SameSegment(const Edge& a, const Edge& b, double tolerance) {
    if (a.IsSame(b)) return true;
    const auto near = [tolerance](const Vector3& p, const Vector3& q) {
        return p.Distance(q) <= tolerance;
    };
    return (near(a.Start(), b.Start()) && near(a.End(), b.End())) ||
           (near(a.Start(), b.End()) && near(a.End(), b.Start()));
}

// The unit vector from a to b; zero for a zero length.
Vector3 UnitFromTo(const Vector3& a, const Vector3& b) { return (b - a).Normalized(); }

// True when an edge of plate holds a face of other (Plate::JoinEdges).
bool HoldsFaceOf(const Plate& plate, const Plate& other) {
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        const Edge& edge = *plate.GetEdge(e);
        for (int f = 2; f <= edge.FaceCount(); ++f) {
            if (edge.FacePlate(f) == &other) return true;
        }
    }
    return false;
}

}  // namespace

Plate::Plate(int number, int edgeCount, PVector<Edge>& edges, int layerCount,
             PVector<DielectricLayer>& layers, int transparent)
    : PlanarSurface(edgeCount, edges),
      layers_(static_cast<std::size_t>(layerCount > 0 ? layerCount + 1 : 1)),
      layerCount_(layerCount > 0 ? layerCount : 0),
      transparent_(transparent),
      number_(number),
      imageCornerTolerance_(Edge::kImageCornerTolerance),
      frequencyMHz_(SPEED_OF_LIGHT),
      k_(2.0 * PI) {
    for (int i = 1; i <= layerCount_; ++i) {
        layers_[i] = layers[i];
        layers[i] = nullptr;
        stack_.push_back(layers_[i]);
    }
    AttachEdges();
}

Plate::Plate(const Plate& other)
    : PlanarSurface(other),
      layers_(static_cast<std::size_t>(other.layerCount_ + 1)),
      layerCount_(other.layerCount_),
      transparent_(other.transparent_),
      mirrorPlane_(other.mirrorPlane_),
      number_(other.number_),
      cardTilts_(other.cardTilts_),
      cornerMoveShare_(other.cornerMoveShare_),
      imageCornerTolerance_(other.imageCornerTolerance_),
      frequencyMHz_(other.frequencyMHz_),
      wavelength_(other.wavelength_),
      k_(other.k_) {
    for (int i = 1; i <= layerCount_; ++i) {
        layers_[i] = new DielectricLayer(*other.layers_[i]);
        stack_.push_back(layers_[i]);
    }
    AttachEdges();
}

Plate* Plate::WithCorners(const std::vector<Vector3>& corners) const {
    std::vector<bool> active;
    for (int i = 1; i <= EdgeCount(); ++i) active.push_back(GetSide(i)->IsActive());
    Plate* copy = WithOutline(corners, active);
    copy->cardTilts_ = cardTilts_;
    return copy;
}

Plate* Plate::WithOutline(const std::vector<Vector3>& corners,
                          const std::vector<bool>& active) const {
    const int count = static_cast<int>(corners.size());
    PVector<Edge> edges(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        edges[i] = new Edge(corners[static_cast<std::size_t>(i - 1)],
                            corners[static_cast<std::size_t>(i % count)]);
        edges[i]->SetActive(active[static_cast<std::size_t>(i - 1)]);
    }
    PVector<DielectricLayer> layers(static_cast<std::size_t>(layerCount_) + 1);
    for (int i = 1; i <= layerCount_; ++i) layers[i] = new DielectricLayer(*layers_[i]);
    Plate* copy = new Plate(number_, count, edges, layerCount_, layers, transparent_);
    copy->cornerMoveShare_ = cornerMoveShare_;
    copy->SetImageCornerTolerance(imageCornerTolerance_);
    copy->SetFrequency(frequencyMHz_);
    return copy;
}

Plate* Plate::MirrorPlane() const {
    Plate* plane = new Plate(*this);
    plane->transparent_ = 1;
    plane->mirrorPlane_ = true;
    return plane;
}

Plate::~Plate() = default;

void Plate::SetImageCornerTolerance(double tolerance) {
    imageCornerTolerance_ = tolerance;
    for (int i = 1; i <= EdgeCount(); ++i) GetEdge(i)->SetImageCornerTolerance(tolerance);
}

void Plate::AttachEdges() {
    for (int i = 1; i <= EdgeCount(); ++i) GetEdge(i)->AttachToPlate(*this);
}

void Plate::Transform(const RotationMatrix& rotation, const Vector3& translation) {
    PlanarSurface::Transform(rotation, translation);
    AttachEdges();
}

void Plate::SetFrequency(double mhz) {
    frequencyMHz_ = mhz;
    wavelength_ = 1.0;
    k_ = 2.0 * PI;
    for (int i = 1; i <= EdgeCount(); ++i) GetEdge(i)->SetFrequency(mhz);
    UpdateCornerBox();
    for (int i = 1; i <= layerCount_; ++i) layers_[i]->SetFrequency(mhz);
}

Edge* Plate::GetSide(int i) const {
    if (i < 1 || i > EdgeCount()) {
        ReportError("Plate", "Requesting side %i of plate %i with only %i sides \n", i, number_,
                    EdgeCount());
        return nullptr;
    }
    return GetEdge(i);
}

bool Plate::IsJoinedTo(const Plate& other) const {
    return HoldsFaceOf(*this, other) || HoldsFaceOf(other, *this);
}

const DielectricLayer* Plate::GetLayer(int i) const {
    if (i < 1 || i > layerCount_) return nullptr;
    return layers_[i];
}

int Plate::IsCorner(const Vector3& point) const {
    for (int i = 1; i <= EdgeCount(); ++i) {
        const Vector3& corner = GetEdge(i)->Start();
        if (std::fabs(corner.x - point.x) < 1e-6 && std::fabs(corner.y - point.y) < 1e-6 &&
            std::fabs(corner.z - point.z) < 1e-6) {
            return 1;
        }
    }
    return 0;
}

int Plate::Intersects(const Line& segment) const {
    Vector3 crossing;
    return IntersectLine(segment, crossing);
}

int Plate::CheckReflectionLaw(const Vector3& p1, const Vector3& r, const Vector3& p2) const {
    const double sum = Normal().Dot(UnitFromTo(p1, r)) + Normal().Dot(UnitFromTo(r, p2));
    return std::fabs(sum) <= 0.001 ? 1 : 0;
}

void Plate::Reflect(const Vector3& signs, int numberIncrement) {
    number_ += numberIncrement;
    for (int i = 1; i <= EdgeCount(); ++i) GetEdge(i)->Reflect(signs);
    ComputeNormal();
    AttachEdges();
}

void Plate::Rotate(const RotationMatrix& rotation, int numberIncrement) {
    number_ += numberIncrement;
    Transform(rotation, Vector3());
}

double Plate::Span() const {
    double span = 0.0;
    for (int i = 1; i <= EdgeCount(); ++i) {
        for (int j = i + 1; j <= EdgeCount(); ++j) {
            span = std::max(span, GetEdge(i)->Start().Distance(GetEdge(j)->Start()));
        }
    }
    return span;
}

void Plate::SetCardFlatness(const std::vector<double>& edgeTilts, double largestMove) {
    cardTilts_ = edgeTilts;
    const double span = Span();
    cornerMoveShare_ = span > 0.0 ? largestMove / span : 0.0;
}

double Plate::LargestCornerMove() const {
    return cornerMoveShare_ > 0.0 ? cornerMoveShare_ * Span() : 0.0;
}

double Plate::CornerMove(double mhz) const {
    // The plate's units are wavelengths at its frequency (metres at the
    // speed of light's number of MHz).
    return LargestCornerMove() * mhz / frequencyMHz_;
}

void Plate::WarnOfCornerMove(double mhz) const {
    const double move = CornerMove(mhz);
    if (!(move > kLargestCornerMove)) return;
    ReportWarning("Plate",
                  "The corners of plate %i do not lie in one plane: it is solved in the plane "
                  "that fits them best, a corner moved by %.3g m, %.3g wavelength at %.7g MHz",
                  number_, move * SPEED_OF_LIGHT / mhz, move, mhz);
}

double Plate::SideTolerance(const Plate& other) const {
    return LargestCornerMove() + other.LargestCornerMove();
}

bool Plate::HasSide(const Edge& edge, double tolerance) const {
    for (int j = 1; j <= EdgeCount(); ++j) {
        if (SameSegment(edge, *GetEdge(j), tolerance)) return true;
    }
    return false;
}

int Plate::SharedCorner(const Plate& other, const Vector3& corner) const {
    const double tolerance = SideTolerance(other);
    const int count = EdgeCount();
    for (int i = 1; i <= count; ++i) {
        if (GetEdge(i)->Start().Distance(corner) > tolerance) continue;
        const Edge& before = *GetEdge(i == 1 ? count : i - 1);
        if (other.HasSide(*GetEdge(i), tolerance) || other.HasSide(before, tolerance)) return i;
    }
    return 0;
}

void Plate::MoveCorner(int i, const Vector3& point) {
    Edge& side = *GetEdge(i);
    Edge& before = *GetEdge(i == 1 ? EdgeCount() : i - 1);
    side.MoveEnds(point, side.End());
    before.MoveEnds(before.Start(), point);
    AttachEdges();
}

void Plate::JoinEdges(const Plate& other, bool print) {
    const double tolerance = SideTolerance(other);
    for (int j = 1; j <= other.EdgeCount(); ++j) {
        for (int i = 1; i <= EdgeCount(); ++i) {
            Edge* edge = GetEdge(i);
            if (!SameSegment(*edge, *other.GetEdge(j), tolerance) || !edge->IsActive()) continue;
            if (print) {
                std::fprintf(OutputFile(), "\t\tPlate %i edge %i joined to plate %i edge %i\n",
                             number_, i, other.number_, j);
            }
            edge->JoinFace(other, j);
        }
    }
}

void Plate::JoinToSurface(const Plate& other, bool print) {
    for (int i = 1; i <= EdgeCount(); ++i) {
        Edge* edge = GetEdge(i);
        if (!other.Contains(edge->Start()) || !other.Contains(edge->End())) continue;
        if (!edge->IsActive() || other.HasSide(*edge, SideTolerance(other))) continue;
        if (print) {
            std::fprintf(OutputFile(), "\t\tPlate %i edge %i joined to surface of plate %i\n",
                         number_, i, other.number_);
        }
        edge->JoinSurface(other);
    }
}

void Plate::ClearJoins() {
    for (int i = 1; i <= EdgeCount(); ++i) GetEdge(i)->ClearJoins();
    rimContacts_.clear();
    faceEnds_.clear();
}

int Plate::CheckFlatness() const {
    int flat = 1;
    for (int i = 1; i <= EdgeCount(); ++i) {
        double x = std::fabs(Normal().Dot(GetEdge(i)->Direction()));
        if (static_cast<std::size_t>(i) <= cardTilts_.size()) {
            x = std::max(x, cardTilts_[static_cast<std::size_t>(i - 1)]);
        }
        if (x >= kSinTwoDegrees) {
            std::fprintf(OutputFile(),
                         "Plate %i edge %i is not flat angle between normal and edge tangent < 88 "
                         "degrees\n",
                         number_, i);
            std::fflush(OutputFile());
            ReportError("PlanarSurface",
                        "Plate %i edge %i is not flat angle between normal and edge tangent < 88 "
                        "degrees",
                        number_, i);
            return 0;
        }
        if (x >= SIN_ONE_DEGREE) {
            std::fprintf(OutputFile(),
                         "Plate %i edge %i is not flat angle between normal and edge tangent "
                         "between 88 and 89 degrees\n",
                         number_, i);
            ReportWarning("PlanarSurface",
                          "Plate %i edge %i is not flat angle between normal and edge tangent "
                          "between 88 and 89 degrees",
                          number_, i);
            flat = 0;
        }
    }
    return flat;
}

LayerCoefficientSet Plate::LayerCoefficients(double theta) const {
    if (mirrorPlane_) return MirrorPlaneCoefficients(stack_, k_, theta);
    return orvo::LayerCoefficients(stack_, transparent_ != 0, k_, theta);
}

}  // namespace orvo
