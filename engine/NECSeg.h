#pragma once
// The wire segment that the engine builds: a Segment with the loads of the LD
// cards and its frequency, and a radiator (EMSource) that the path finder,
// the grounds and the ray classes ask for fields.
//
// Units: the ends stay in metres. ToWavelengths (run by the connection
// search) expresses centre and length in wavelengths at the segment's
// frequency, which is 299.7925 MHz (one metre per wavelength) until the
// frequency is set, so the radius in metres is then also the radius in
// wavelengths.
//
// Loads are shared: one Load serves every segment of its card's range and
// counts one reference per segment; the segment that drops the last
// reference deletes it.
//
// The fields of the segment's current need the wire kernels, which are not
// part of the engine yet: the field operations end the run with a fatal error
// that says so, and a segment has no current.

#include <cstdio>

#include "EMSource.h"
#include "PVector.h"
#include "Segment.h"

namespace orvo {

class Load;

class NECSeg : public Segment, public EMSource {
public:
    // A segment from end1 to end2 (metres) of radius (metres) with tag, lending
    // its field objects from store (not owned); 299.7925 MHz, no loads.
    NECSeg(FieldStore* store, const Vector3& end1, const Vector3& end2, float radius, int tag);
    // The geometry, the store, the frequency, and every load shared with one
    // reference more.
    NECSeg(const NECSeg& other);
    NECSeg& operator=(const NECSeg&) = delete;
    // Releases every load.
    ~NECSeg() override;

    // A copy made by the copy constructor; owned by the caller.
    NECSeg* Clone() const override;

    // Centre and length in wavelengths at the segment's frequency, recomputed
    // from the ends (metres).
    void ToWavelengths();
    // The segment's frequency, MHz.
    float GetFrequency() const { return frequency_; }

    // Adds a lumped or distributed load (LD types 0-4) to the segment's list
    // and counts its reference.
    void AddLoad(Load* load);
    // The wire-conductivity load (LD type 5); an earlier one is released.
    void SetWireConductivity(Load* load);
    // The coating load (LD type 6); an earlier one is released.
    void SetCoating(Load* load);
    // Lets go of every load: the list, the conductivity and the coating.
    void ClearLoads();
    // The number of loads in the list (types 0-4).
    int LoadCount() const { return loadCount_; }
    // True when the segment holds a load of any kind.
    bool HasLoads() const;

    // Each load's row of the loading block into out (list loads in order,
    // then conductivity, then coating), unless already printed.
    void DisplayLoads(std::FILE* out);
    // Resets the printed mark of every load of the segment.
    void ResetLoadsPrinted();

    // The segment's row of the SEGMENTATION DATA block into out, with the
    // connections of end 1 (I-) and end 2 (I+).
    void PrintSegmentation(std::FILE* out, int end1Connection, int end2Connection) const;

    // Radiator operations; points, lengths and radii in wavelengths.
    ElecField* Field(const Vector3& point, float radius) override;
    ElecField* FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                          float extra) override;
    ElecField* ThinWireField(const Vector3& point, float radius) override;
    MagneticField* HField(const Vector3& point, float radius) override;
    FieldVector* FarField(float theta, float phi) override;
    // The centre.
    Vector3 Location() const override { return GetCentre(); }
    // The direction from end 1 to end 2.
    Vector3 UnitVector() const override { return GetDirection(); }
    float Length() const override { return GetLength(); }
    // Mirrors centre and direction in the plane through pointOnSurface with
    // the unit normal; the ends are not touched, so a second call restores.
    void Image(const Vector3& normal, const Vector3& pointOnSurface) override;
    void ReflectIn(const Surface& surface) override;
    // Null: the segment has no current until the solution exists.
    Current* GetCurrent() override { return nullptr; }
    Complex EvaluateG(Complex& result, float rho, float phi, float z) override;

private:
    // Reports a radiator operation that needs the wire kernels.
    void ReportNotAvailable(const char* operation) const;

    PVector<Load> loads_;
    int loadCount_;
    Load* conductivity_;
    Load* coating_;
    float frequency_;
};

}  // namespace orvo
