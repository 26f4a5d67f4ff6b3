#pragma once
// A radiator's field carried back along its ray. A reflection on a curved
// surface spreads the incident ray field from the specular point on, so the
// field taken there would bring to the observer the near-field terms of the
// incident section alone; the image's field on a flat surface has those of
// the whole path. The reflection rays of cylinders therefore take the
// radiator's thin-wire field as far along the incident ray as the path goes
// on beyond the specular point, and carry it back to that point.

class Vector3;

namespace orvo {

class ElecField;
class EMSource;

// The radiator's field at point on its ray from origin, with the near-field
// terms of a path onward (wavelengths) longer: its thin-wire field (for an
// observing wire of radius) that much further along the ray, its spreading
// and phase over onward undone (its radii of curvature shortened by as
// much) and its parts along the ray dropped (a ray field: the near-field
// terms along the ray do not reflect as a wave); point is its observation
// point. Lent from source's pool.
ElecField* CarriedBackField(EMSource& source, const Vector3& origin, const Vector3& point,
                            double onward, double radius);

}  // namespace orvo
