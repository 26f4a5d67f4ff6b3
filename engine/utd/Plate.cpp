#include "Plate.h"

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

// The unit vector from a to b; zero for a zero length.
Vector3 UnitFromTo(const Vector3& a, const Vector3& b) { return (b - a).Normalized(); }

}  // namespace

Plate::Plate(int number, int edgeCount, PVector<Edge>& edges, int layerCount,
             PVector<DielectricLayer>& layers, int transparent)
    : PlanarSurface(edgeCount, edges),
      layers_(static_cast<std::size_t>(layerCount > 0 ? layerCount + 1 : 1)),
      layerCount_(layerCount > 0 ? layerCount : 0),
      transparent_(transparent),
      number_(number),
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
      number_(other.number_),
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
    const int count = EdgeCount();
    PVector<Edge> edges(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        edges[i] = new Edge(corners[static_cast<std::size_t>(i - 1)],
                            corners[static_cast<std::size_t>(i % count)]);
        edges[i]->SetActive(GetSide(i)->IsActive());
    }
    PVector<DielectricLayer> layers(static_cast<std::size_t>(layerCount_) + 1);
    for (int i = 1; i <= layerCount_; ++i) layers[i] = new DielectricLayer(*layers_[i]);
    Plate* copy = new Plate(number_, count, edges, layerCount_, layers, transparent_);
    copy->SetFrequency(frequencyMHz_);
    return copy;
}

Plate::~Plate() = default;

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

void Plate::JoinEdges(const Plate& other, bool print) {
    for (int j = 1; j <= other.EdgeCount(); ++j) {
        for (int i = 1; i <= EdgeCount(); ++i) {
            Edge* edge = GetEdge(i);
            if (!edge->IsSame(*other.GetEdge(j)) || !edge->IsActive()) continue;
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
        if (!edge->IsActive() || other.HasEdge(*edge)) continue;
        if (print) {
            std::fprintf(OutputFile(), "\t\tPlate %i edge %i joined to surface of plate %i\n",
                         number_, i, other.number_);
        }
        edge->JoinSurface(other);
    }
}

void Plate::ClearJoins() {
    for (int i = 1; i <= EdgeCount(); ++i) GetEdge(i)->ClearJoins();
}

int Plate::CheckFlatness() const {
    int flat = 1;
    for (int i = 1; i <= EdgeCount(); ++i) {
        const double x = std::fabs(Normal().Dot(GetEdge(i)->Direction()));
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
    return orvo::LayerCoefficients(stack_, transparent_ != 0, k_, theta);
}

}  // namespace orvo
