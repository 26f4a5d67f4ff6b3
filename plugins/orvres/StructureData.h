#pragma once
// The structure of a model as its print-out describes it: the wire
// segments (ends and radius, from the segmentation block), the plates, the
// cylinders and the symmetry.

#include "CylinderData.h"
#include "FloatColumns.h"
#include "PVector.h"
#include "PlateData.h"
#include "ResultRecord.h"

namespace orvres {

class StructureData : public ResultRecord {
public:
    // Segment columns, metres.
    enum SegmentColumn { kEnd1X, kEnd1Y, kEnd1Z, kEnd2X, kEnd2Y, kEnd2Z, kRadius };

    StructureData();

    // Reads the SEGMENTATION DATA block after its heading; 1.
    int ExtractSegmentation(File& file);
    // Reads the held-back "TOTAL SEGMENTS USED" line; 1.
    int ExtractSymmetry(File& file);
    // Reads the PLATE DATA and CYLINDER DATA blocks after their headings; 1.
    int ExtractPlates(File& file);
    int ExtractCylinders(File& file);

    int GetSegmentCount() const { return segments_.GetRowCount(); }
    // Segment (1-based) value; 0 outside.
    float GetSegmentValue(SegmentColumn column, int segment) const {
        return segments_.Get(column, segment);
    }
    int GetPlateCount() const { return plateCount_; }
    const PlateData* GetPlate(int n) const;
    int GetCylinderCount() const { return cylinderCount_; }
    const CylinderData* GetCylinder(int n) const;
    // "NOT ASSIGNED" until read, then "NONE", "PLANE" or "ROTATIONAL".
    const String& GetSymmetry() const { return symmetry_; }
    int GetSegmentsInCell() const { return segmentsInCell_; }

private:
    FloatColumns segments_;
    int plateCount_ = 0;
    PVector<PlateData> plates_;
    int cylinderCount_ = 0;
    PVector<CylinderData> cylinders_;
    String symmetry_;
    int segmentsInCell_ = 0;
};

}  // namespace orvres
