#include "DielectricLayer.h"

#include "MatlabArrays.h"
#include "Primitive.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

// Reads the one value of field name into value; a missing field warns with
// missing, another count with the count.
void ReadField(const MatlabValue& layer, const char* name, const char* missing, double& value) {
    if (layer.GetKind() != MatlabValue::Kind::kStruct || layer.Count() == 0 ||
        !layer.HasField(name)) {
        ReportWarning("DielectricLayer", "%s", missing);
        return;
    }
    const std::vector<double> values = plugin::ExtractArray(layer.Field(0, name));
    if (values.size() != 1) {
        ReportWarning("DielectricLayer", "Incorrect number of values in Constructor (%i)",
                      static_cast<int>(values.size()));
        return;
    }
    value = values[0];
}

}  // namespace

DielectricLayer::DielectricLayer(double thickness, double conductivity, double permittivity,
                                 double permeability)
    : thickness_(thickness),
      permittivity_(permittivity),
      permeability_(permeability),
      conductivity_(conductivity) {}

DielectricLayer::DielectricLayer(const MatlabValue& layerStruct) {
    plugin::WarnOfUnknownFields(layerStruct,
                                {"thickness", "conductivity", "permittivity", "permeability"},
                                "DielectricLayer");
    ReadField(layerStruct, "thickness", "Thickness parameter not specified", thickness_);
    ReadField(layerStruct, "conductivity", "Conductivity parameter not specified", conductivity_);
    ReadField(layerStruct, "permittivity", "Permittivity parameter not specified", permittivity_);
    ReadField(layerStruct, "permeability", "Permeability parameter not specified", permeability_);
}

MatlabValue DielectricLayer::GetMatlabValues() const {
    MatlabValue layer =
        MatlabValue::Structs({1, 1}, {"thickness", "conductivity", "permittivity", "permeability"});
    layer.Field(0, "thickness") = plugin::CreateMatlabScalar(thickness_);
    layer.Field(0, "conductivity") = plugin::CreateMatlabScalar(conductivity_);
    layer.Field(0, "permittivity") = plugin::CreateMatlabScalar(permittivity_);
    layer.Field(0, "permeability") = plugin::CreateMatlabScalar(permeability_);
    return layer;
}

bool DielectricLayer::Read(std::FILE* file) {
    if (!ReadVersion(file) || std::fscanf(file, "%lf %lf %lf %lf", &thickness_, &permittivity_,
                                          &permeability_, &conductivity_) != 4) {
        ReportError("DielectricLayer", "Could not read the layer record");
        return false;
    }
    return true;
}

void DielectricLayer::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", 1);
    std::fprintf(file, "%.9g %.9g %.9g %.9g \n", thickness_, permittivity_, permeability_,
                 conductivity_);
}

}  // namespace geomod
