#include "LayerCoefficients.h"

#include <cmath>
#include <cstddef>

#include "DielectricLayer.h"

namespace orvo {

namespace {

constexpr double HALF_SPACE = 1e9;

// A running pair of wave amplitudes carried through the interfaces.
struct WavePair {
    Complex x;
    Complex y;
};

// mu, eps and kappa = j sqrt(mu eps - sin^2 theta) (principal root).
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
    return Medium{mu, eps, Complex(0.0, 1.0) * Sqrt(mu * eps - sinSq)};
}

// The pair after an interface; o is the interface's ratio term, a and b the
// exponentials of the two media's kappa at the interface's phase depth.
WavePair Cross(const WavePair& p, const Complex& o, const Complex& a, const Complex& b) {
    const Complex xa = p.x * a;
    const Complex ya = p.y / a;
    return WavePair{(xa * (1.0 + o) + ya * (1.0 - o)) / (b * 2.0),
                    (b * 0.5) * (xa * (1.0 - o) + ya * (1.0 + o))};
}

WavePair FirstInterface(const Complex& o) { return WavePair{(1.0 + o) * 0.5, (1.0 - o) * 0.5}; }

// Fresnel coefficients of a half space met directly from free space.
LayerCoefficientSet HalfSpace(const Medium& medium, double cosTheta) {
    const Complex kappa0(0.0, cosTheta);
    const WavePair perp = FirstInterface(medium.mu * kappa0 / medium.kappa);
    const WavePair par = FirstInterface(medium.eps * kappa0 / medium.kappa);
    LayerCoefficientSet c;
    c.reflectionPerp = -perp.y / perp.x;
    c.reflectionPar = -par.y / par.x;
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

    // Carried from the back towards the front: (perp, par) for one outgoing
    // wave behind the stack, (perpBack, parBack) for a conductor behind it.
    const Medium m0 = stack.At(0);
    const Medium m1 = stack.At(1);
    WavePair perp = FirstInterface((m1.mu * m0.kappa) / (m0.mu * m1.kappa));
    WavePair par = FirstInterface((m1.eps * m0.kappa) / (m0.eps * m1.kappa));
    WavePair perpBack{Complex(1.0, 0.0), Complex(-1.0, 0.0)};
    WavePair parBack{Complex(1.0, 0.0), Complex(1.0, 0.0)};
    double z = 0.0;  // phase depth of the interface, 2 pi per wavelength
    Medium previous = m1;
    for (std::size_t i = 2; i < stack.Count(); ++i) {
        z += k * stack.Depth(i - 1);
        const Medium current = stack.At(i);
        const Complex o = (current.mu * previous.kappa) / (previous.mu * current.kappa);
        const Complex oPar = (current.eps * previous.kappa) / (previous.eps * current.kappa);
        const Complex a = Exp(previous.kappa * z);
        const Complex b = Exp(current.kappa * z);
        perp = Cross(perp, o, a, b);
        perpBack = Cross(perpBack, o, a, b);
        par = Cross(par, oPar, a, b);
        parBack = Cross(parBack, oPar, a, b);
        previous = current;
    }
    // Refers the reflection to the front face.
    const Complex psi(std::cos(2.0 * z * cosTheta), -std::sin(2.0 * z * cosTheta));
    if (endsInHalfSpace || transparent) {
        c.reflectionPerp = psi * perp.y / perp.x;
        c.reflectionPar = psi * par.y / par.x;
        if (!endsInHalfSpace) {
            c.transmissionPerp = 1.0 / perp.x;
            c.transmissionPar = 1.0 / par.x;
        }
    } else {
        c.reflectionPerp = psi * perpBack.y / perpBack.x;
        c.reflectionPar = psi * parBack.y / parBack.x;
    }
    return c;
}

}  // namespace orvo
