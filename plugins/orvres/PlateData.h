#pragma once
// One plate of the PLATE DATA block: its corners with their active flags and
// its dielectric layers.

#include "ArrayInt.h"
#include "FloatColumns.h"
#include "ResultRecord.h"

namespace orvres {

class PlateData : public ResultRecord {
public:
    // Layer columns.
    enum LayerColumn { kThickness, kConductivity, kPermittivity, kPermeability };

    PlateData();

    // Reads the plate's lines, from the held-back "Plate ... has ..." line;
    // 1. A plate that ends with the file keeps what was read.
    int Extract(File& file);

    int GetNumber() const { return number_; }
    int GetCornerCount() const { return corners_.GetRowCount(); }
    int GetLayerCount() const { return layers_.GetRowCount(); }
    int IsTransparent() const { return transparent_; }
    // Layer (1-based) values: metres, siemens per metre, relative values.
    float GetLayerValue(LayerColumn column, int layer) const { return layers_.Get(column, layer); }
    // Corner (1-based) coordinate axis (0, 1, 2 for x, y, z) in metres.
    float GetCorner(int corner, int axis) const { return corners_.Get(axis, corner); }
    // 1 when the edge from the corner is active.
    int IsCornerActive(int corner) const;

private:
    // Reads the four values of each layer.
    void ExtractLayers(File& file, int layerCount);
    void ExtractCorners(File& file, int cornerCount);

    int number_ = 0;
    int transparent_ = 0;
    FloatColumns layers_;
    FloatColumns corners_;
    ArrayInt active_{10};
};

}  // namespace orvres
