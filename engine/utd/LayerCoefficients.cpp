#include "LayerCoefficients.h"

#include <cmath>
#include <cstddef>

#include "DielectricLayer.h"

namespace orvo {

namespace {

constexpr double HALF_SPACE = 1e9;

// mu, eps and kappa = j sqrt(mu eps - sin^2 theta), the root taken whose
// wave decays into the medium (real part of kappa not negative: the
// principal root gives it whenever the medium has any loss).
struct Medium {
    Complex mu;
    Complex eps;
    Complex kappa;
};

Medium FreeSpace(double cosTheta) {
    return Medium{Complex(1.0, 0.0), Complex(1.0, 0.0), Complex(0.0, cosTheta)};
}

Medium MediumOf(const DielectricLayer& layer, double sinSq) {
    const Complex mu = layer.Permeability();
    const Complex eps = layer.Permittivity();
    const Complex kappa = Complex(0.0, 1.0) * Sqrt(mu * eps - sinSq);
    return Medium{mu, eps, kappa.re < 0.0 ? -kappa : kappa};
}

// The two ratio terms of the interface between the medium behind and the
// medium in front: mu (perpendicular) or eps (parallel) times kappa, of the
// one over the other.
struct InterfaceRatio {
    Complex perp;
    Complex par;
};

InterfaceRatio RatioOf(const Medium& behind, const Medium& front) {
    return InterfaceRatio{(front.mu * behind.kappa) / (behind.mu * front.kappa),
                          (front.eps * behind.kappa) / (behind.eps * front.kappa)};
}

// The wave ratio behind an interface of ratio term o, referred to the
// interface, turned into the one in front of it: ((1 - o) + g (1 + o)) /
// ((1 + o) + g (1 - o)). Its denominator is kept for the transmission.
struct Crossing {
    Complex ratio;
    Complex denominator;
};

Crossing Cross(const Complex& g, const Complex& o) {
    const Complex denominator = (1.0 + o) + g * (1.0 - o);
    return Crossing{((1.0 - o) + g * (1.0 + o)) / denominator, denominator};
}

// Fresnel coefficients of a half space met directly from free space:
// -(1 - o) / (1 + o) with o the ratio term of the interface.
LayerCoefficientSet HalfSpace(const Medium& medium, double cosTheta) {
    const InterfaceRatio o = RatioOf(FreeSpace(cosTheta), medium);
    LayerCoefficientSet c;
    c.reflectionPerp = -Cross(Complex(), o.perp).ratio;
    c.reflectionPar = -Cross(Complex(), o.par).ratio;
    return c;
}

// The media of the stack from its back medium to the free space in front,
// made one at a time as the coefficients are carried forwards: medium 0 is
// the back (free space, or a half-space layer), media 1..n the layers from
// the last to the first, medium n + 1 the front free space.
class StackMedia {
public:
    StackMedia(const std::vector<const DielectricLayer*>& layers, std::size_t layerCount,
               const Medium& back, double sinSq, double cosTheta)
        : layers_(layers),
          layerCount_(layerCount),
          back_(back),
          sinSq_(sinSq),
          cosTheta_(cosTheta) {}

    std::size_t Count() const { return layerCount_ + 2; }
    Medium At(std::size_t i) const {
        if (i == 0) return back_;
        if (i <= layerCount_) return MediumOf(*layers_[layerCount_ - i], sinSq_);
        return FreeSpace(cosTheta_);
    }
    // The thickness of medium i (wavelengths), 1 <= i <= n.
    double Depth(std::size_t i) const { return layers_[layerCount_ - i]->Thickness(); }

private:
    const std::vector<const DielectricLayer*>& layers_;
    std::size_t layerCount_;
    Medium back_;
    double sinSq_;
    double cosTheta_;
};

}  // namespace

LayerCoefficientSet LayerCoefficients(const std::vector<const DielectricLayer*>& layers,
                                      bool transparent, double k, double theta) {
    LayerCoefficientSet c;
    if (layers.empty()) {
        c.reflectionPerp = Complex(-1.0, 0.0);
        c.reflectionPar = Complex(1.0, 0.0);
        return c;
    }
    const double cosTheta = std::cos(theta);
    const double sinSq = std::sin(theta) * std::sin(theta);
    if (layers[0]->Thickness() >= HALF_SPACE)
        return HalfSpace(MediumOf(*layers[0], sinSq), cosTheta);

    // A deeper half-space layer ends the stack: nothing behind it is seen.
    std::size_t layerCount = 0;
    while (layerCount < layers.size() && layers[layerCount]->Thickness() < HALF_SPACE) ++layerCount;
    const bool endsInHalfSpace = layerCount < layers.size();
    const Medium back =
        endsInHalfSpace ? MediumOf(*layers[layerCount], sinSq) : FreeSpace(cosTheta);
    const StackMedia stack(layers, layerCount, back, sinSq, cosTheta);

    // Carried from the back towards the front, as the ratio of the wave
    // running back to the wave running forwards in each medium, referred to
    // the interface behind it (so every exponential decays and a layer many
    // skin depths thick cannot overflow them): (perp, par) for one outgoing
    // wave behind the stack, (perpBack, parBack) for a conductor behind it.
    // The transmission is the product of 2 / denominator over the
    // interfaces and of each layer's exp(-kappa thickness).
    const InterfaceRatio first = RatioOf(stack.At(0), stack.At(1));
    Crossing perp = Cross(Complex(), first.perp);
    Crossing par = Cross(Complex(), first.par);
    Complex perpBack(-1.0, 0.0);
    Complex parBack(1.0, 0.0);
    Complex transmissionPerp = 2.0 / perp.denominator;
    Complex transmissionPar = 2.0 / par.denominator;
    double z = 0.0;  // phase depth of the interface, 2 pi per wavelength
    Medium previous = stack.At(1);
    for (std::size_t i = 2; i < stack.Count(); ++i) {
        const double depth = k * stack.Depth(i - 1);
        z += depth;
        const Medium current = stack.At(i);
        const InterfaceRatio o = RatioOf(previous, current);
        // The layer's round trip and its one-way passage.
        const Complex passage = Exp(-(previous.kappa * depth));
        const Complex roundTrip = passage * passage;
        perp = Cross(perp.ratio * roundTrip, o.perp);
        par = Cross(par.ratio * roundTrip, o.par);
        perpBack = Cross(perpBack * roundTrip, o.perp).ratio;
        parBack = Cross(parBack * roundTrip, o.par).ratio;
        transmissionPerp = transmissionPerp * passage * 2.0 / perp.denominator;
        transmissionPar = transmissionPar * passage * 2.0 / par.denominator;
        previous = current;
    }
    // The front medium is free space: the transmitted wave's phase is
    // referred to the front face as the reflected one is by the ratio.
    const Complex front(std::cos(z * cosTheta), std::sin(z * cosTheta));
    if (endsInHalfSpace || transparent) {
        c.reflectionPerp = perp.ratio;
        c.reflectionPar = par.ratio;
        if (!endsInHalfSpace) {
            c.transmissionPerp = transmissionPerp * front;
            c.transmissionPar = transmissionPar * front;
        }
    } else {
        c.reflectionPerp = perpBack;
        c.reflectionPar = parBack;
    }
    return c;
}

LayerCoefficientSet MirrorPlaneCoefficients(const std::vector<const DielectricLayer*>& layers,
                                            double k, double theta) {
    const LayerCoefficientSet ground = LayerCoefficients(layers, false, k, theta);
    LayerCoefficientSet c;
    c.transmissionPerp = -ground.reflectionPerp;
    c.transmissionPar = ground.reflectionPar;
    return c;
}

}  // namespace orvo
