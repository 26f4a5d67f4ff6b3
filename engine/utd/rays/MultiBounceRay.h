#pragma once
// The base of the ray classes whose paths meet two or more objects in turn
// (a reflection followed by a diffraction, two reflections, ...). It adds
// nothing to Ray; it names the family.

#include "Ray.h"

namespace orvo {

class MultiBounceRay : public Ray {
public:
    using Ray::Ray;
};

}  // namespace orvo
