#pragma once
// Helpers of the ray tests: plates made from corner lists, and a model as the
// engine builds it (pool, thin-wire kernel, and a path finder owning a wire
// structure, a UTD container and an environment) at 299.7925 MHz, where one
// metre is one wavelength. The model's UTD paths are the plate reflection
// alone unless a test chooses other field components.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "CSCPropagatorTW.h"
#include "Current.h"
#include "Cylinder.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "ElecField.h"
#include "Environment.h"
#include "FieldStore.h"
#include "FieldTestSupport.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PVector.h"
#include "PathFinder.h"
#include "Plate.h"
#include "StructureFixtures.h"
#include "UTDFieldComponents.h"
#include "UTDStructure.h"
#include "Wire.h"

namespace orvo {
namespace test {

// One dielectric layer: thickness (wavelengths), conductivity (S/m),
// relative permittivity and permeability.
struct LayerValues {
    double thickness;
    double conductivity;
    double permittivity;
    double permeability;
};

// A plate with the corners in order (wavelengths), every edge active; owned
// by the caller until handed to a container.
inline Plate* MakePlate(int number, const std::vector<Vector3>& corners,
                        const std::vector<LayerValues>& layers = {}, int transparent = 0) {
    const int n = static_cast<int>(corners.size());
    PVector<Edge> edges(corners.size() + 1);
    for (int i = 0; i < n; ++i) {
        edges[i + 1] = new Edge(corners[static_cast<std::size_t>(i)],
                                corners[static_cast<std::size_t>((i + 1) % n)]);
    }
    PVector<DielectricLayer> stack(layers.size() + 1);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerValues& l = layers[i];
        stack[static_cast<std::int64_t>(i + 1)] =
            new DielectricLayer(l.thickness, l.conductivity, l.permittivity, l.permeability);
    }
    return new Plate(number, n, edges, static_cast<int>(layers.size()), stack, transparent);
}

// Field-component words with the given words on (1-based word numbers).
inline UTDFieldComponents::Words ComponentWords(std::initializer_list<int> on) {
    UTDFieldComponents::Words words{};
    for (int k : on) words[static_cast<std::size_t>(k - 1)] = 1;
    return words;
}

// The direct field, the ground and the plate reflection.
inline UTDFieldComponents::Words ReflectionOnly() { return ComponentWords({1, 2, 5}); }

// An axis-aligned rectangle in the plane z = height, x in x0..x1, y in y0..y1.
inline Plate* HorizontalPlate(int number, double x0, double x1, double y0, double y1, double height,
                              const std::vector<LayerValues>& layers = {}, int transparent = 0) {
    return MakePlate(number,
                     {Vector3(x0, y0, height), Vector3(x1, y0, height), Vector3(x1, y1, height),
                      Vector3(x0, y1, height)},
                     layers, transparent);
}

// The plate of a hybrid ground at z = 0 as the ground card makes it: number
// 100, corners at plus or minus 1e9, edges inactive, not transparent, no
// layer (a perfect ground).
inline Plate* GroundPlate() {
    Plate* plate = HorizontalPlate(100, -1e9, 1e9, -1e9, 1e9, 0.0);
    for (int i = 1; i <= 4; ++i) plate->GetSide(i)->SetActive(false);
    return plate;
}

class HybridModel {
public:
    HybridModel()
        : structure_(new NECSegST()),
          utd_(new UTDStructure()),
          environment_(new Environment()),
          pathFinder_(structure_, utd_, environment_) {
        InitConstants();
    }

    // A straight wire of n segments from p1 to p2 (wavelengths).
    void AddWire(int tag, int n, const Vector3& p1, const Vector3& p2, double radius) {
        StraightWire wire(structure_, &store_, 1, tag, n, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z,
                          radius, 1.0, 1.0, radius, radius);
        ASSERT_TRUE(wire.Generate(""));
    }
    // A plate as the PL card adds it: the model then has UTD objects.
    void AddPlate(Plate* plate) {
        utd_->AddPlate(plate);
        pathFinder_.SetHasUTDObjects();
    }
    // A cylinder as the CY card adds it.
    void AddCylinder(Cylinder* cylinder) {
        utd_->AddCylinder(cylinder);
        pathFinder_.SetHasUTDObjects();
    }
    // The field components Finish gives the container (the plate reflection
    // alone until a test chooses).
    void UseComponents(const UTDFieldComponents::Words& words) { words_ = words; }
    // Numbers and connects the wires, gives them the kernel and sets the
    // frequency, as the first solution does.
    void Finish() {
        structure_->NumberSegments();
        CapturedOutput output;
        utd_->SetFieldComponents(words_);
        pathFinder_.ConnectToUTD(0);
        structure_->SetPropagator(&kernel_);
        pathFinder_.SetFrequency(299.7925);
    }
    // Every segment carries the current a + b sin(ks) + c cos(ks).
    void SetCurrents(const Cd& a, const Cd& b, const Cd& c) {
        for (int i = 1; i <= structure_->SegmentCount(); ++i) SetCurrent(i, a, b, c);
    }
    void SetCurrent(int i, const Cd& a, const Cd& b, const Cd& c) {
        static_cast<CurrentCSC&>(*Segment(i).GetCurrent()) = CurrentCSC(
            Complex(a.real(), a.imag()), Complex(b.real(), b.imag()), Complex(c.real(), c.imag()));
    }

    NECSeg& Segment(int i) { return *structure_->GetSegment(i); }
    UTDStructure& UTD() { return *utd_; }
    Environment& Grounds() { return *environment_; }
    PathFinder& Finder() { return pathFinder_; }
    FieldStoreCSC& Store() { return store_; }

private:
    // Declared first: the pool outlives everything that borrows from it.
    FieldStoreCSC store_;
    CSCPropagatorTW kernel_{&store_};
    NECSegST* structure_;
    UTDStructure* utd_;
    Environment* environment_;
    PathFinder pathFinder_;
    UTDFieldComponents::Words words_ = ReflectionOnly();
};

// The total of a field's parts, handed back to its pool.
inline CVec Total(ElecField* field) {
    const ComplexVector v = field->TotalVector();
    field->Release();
    return CVec{ToCd(v.x), ToCd(v.y), ToCd(v.z)};
}
inline CVec Total(MagneticField* field) {
    auto& h = static_cast<MagneticFieldCSC&>(*field);
    const CVec v{ToCd(h.TotalX()), ToCd(h.TotalY()), ToCd(h.TotalZ())};
    field->Release();
    return v;
}
inline CVec Total(FieldVector* field) {
    const CVec v{ToCd(field->Ex()), ToCd(field->Ey()), ToCd(field->Ez())};
    field->Release();
    return v;
}

inline double Norm(const CVec& v) {
    return std::sqrt(std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2]));
}
inline CVec Sum(const CVec& a, const CVec& b) {
    return CVec{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline CVec Difference(const CVec& a, const CVec& b) {
    return CVec{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline CVec Times(const CVec& a, const Cd& c) { return CVec{a[0] * c, a[1] * c, a[2] * c}; }

// Expects |actual - expected| <= relative |expected| + absolute.
inline void ExpectFieldNear(const CVec& expected, const CVec& actual, double relative,
                            double absolute, const std::string& what) {
    EXPECT_LE(Norm(Difference(actual, expected)), relative * Norm(expected) + absolute)
        << what << ": expected (" << expected[0] << ", " << expected[1] << ", " << expected[2]
        << ") got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ")";
}

// The field of the finished model's segment from at segment to, tangential
// to it, through the path finder (shadow tests and every path of the words).
inline Cd TangentialCoupling(HybridModel& model, int from, int to) {
    model.Finder().SetComponents(0, 0);
    NECSeg& a = model.Segment(from);
    NECSeg& b = model.Segment(to);
    ElecField* field = model.Finder().EField(a, b.Location(), b.GetRadius());
    field->ComputeTangential(b.UnitVector());
    const Cd tangential = ToCd(static_cast<const ElecFieldCSC&>(*field).EtanConst());
    field->Release();
    return tangential;
}

// The component along element `to` of the field that element `from` makes
// over the paths of the words beside the scene: two elements 0.01 long at p1
// and p2, tilted unlike each other, the sending one carrying 1 A.
// Reciprocity asks ElementCoupling(.., 1, 2) = ElementCoupling(.., 2, 1).
inline Cd ElementCoupling(const std::function<void(HybridModel&)>& scene,
                          std::initializer_list<int> words, const Vector3& p1, const Vector3& p2,
                          int from, int to) {
    HybridModel model;
    const Vector3 d1 = Vector3(0, 0.6, 0.8) * 0.005, d2 = Vector3(0.6, 0, 0.8) * 0.005;
    model.AddWire(1, 1, p1 - d1, p1 + d1, 0.001);
    model.AddWire(2, 1, p2 - d2, p2 + d2, 0.001);
    scene(model);
    model.Finish();
    model.SetCurrents(Cd(1.0), Cd(), Cd());
    {
        CapturedOutput output;
        model.UTD().SetFieldComponents(ComponentWords(words));
    }
    model.Finder().SetComponents(0, 1);
    NECSeg& target = model.Segment(to);
    const CVec e = Total(model.Finder().EField(model.Segment(from), target.Location(), 0.0));
    const Vector3 u = target.UnitVector();
    return e[0] * u.x + e[1] * u.y + e[2] * u.z;
}
// The same over the paths of one word.
inline Cd ElementCoupling(const std::function<void(HybridModel&)>& scene, int word,
                          const Vector3& p1, const Vector3& p2, int from, int to) {
    return ElementCoupling(scene, {word}, p1, p2, from, to);
}

}  // namespace test
}  // namespace orvo
