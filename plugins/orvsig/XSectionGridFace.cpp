// The face grid of a cross-section's GD card: the points of the listed
// curves are re-sliced in rows of equal y, each row gridded as a temporary
// cross-section in exchanged axes (y and z swapped), and the wires are
// returned to the true axes.
#include <cmath>
#include <vector>

#include "ReportError.h"
#include "SegStructure.h"
#include "Settings.h"
#include "Structure.h"
#include "XSection.h"

namespace orvsig {

namespace {

// Heap sort of the face points by Point::LessThan, the same build and sift
// steps as the segment list's sort (positions 1..n, position p in slot p-1).
void SiftPoints(std::vector<Point*>& points, int i, Point* e, int m) {
    while (2 * i <= m) {
        int j = 2 * i;
        if (j < m && !points[j]->LessThan(*points[j - 1])) j = j + 1;
        if (!e->LessThan(*points[j - 1])) break;
        points[i - 1] = points[j - 1];
        i = j;
    }
    points[i - 1] = e;
}

void SortPoints(std::vector<Point*>& points) {
    const int n = static_cast<int>(points.size());
    for (int i = n; i >= 1; --i) SiftPoints(points, i, points[i - 1], n);
    for (int m = n; m >= 2; --m) {
        Point* top = points[0];
        SiftPoints(points, 1, points[m - 1], m - 1);
        points[m - 1] = top;
    }
}

// The rows of the face, one temporary cross-section each, numbered from 1;
// rows strictly between the cutting bounds in y are left out.
std::unique_ptr<SubStructure> MakeRows(const std::vector<Point*>& sorted, const GridCut& cut) {
    GridCut rowCut = cut;
    rowCut.cuttingAngle1 = rowCut.cuttingAngle2 = 0.0f;
    rowCut.cutX1 = rowCut.cutX2 = rowCut.cutY1 = rowCut.cutY2 = 9e9f;
    auto rows = std::make_unique<SubStructure>();
    const float tolerance = GridSettings().distanceTolerance;
    int rowNumber = 0;
    for (std::size_t start = 0; start < sorted.size();) {
        const float y0 = sorted[start]->y;
        std::size_t end = start + 1;
        while (end < sorted.size() && std::fabs(sorted[end]->y - y0) <= tolerance) ++end;
        if (!(cut.cutY1 < y0 && y0 < cut.cutY2)) {
            ++rowNumber;
            auto row = std::make_unique<XSection>(rowNumber, rowCut);
            auto curve = std::make_unique<Curve>(1, rowNumber);
            for (std::size_t i = start; i < end; ++i) {
                if (i > start && sorted[i]->Equals(*sorted[i - 1])) continue;
                curve->Add(std::make_shared<Point>(sorted[i]->x, sorted[i]->z, sorted[i]->y, 1));
            }
            row->AddCurve(std::move(curve));
            rows->AddXSection(std::move(row));
        }
        start = end;
    }
    return rows;
}

// The symmetry test of the wire writers in the true axes: a wire lying in
// the plane y = 0 of an active xz symmetry is the mirror's.
bool InXZPlane(const Segment& segment) {
    const double radius = segment.Length() / (2.0 * M_PI);
    return GridSettings().xzSymmetry && std::fabs(segment.End1().y) <= 1.5 * radius &&
           std::fabs(segment.End2().y) <= 1.5 * radius;
}

}  // namespace

void XSection::SegmentGridFace(SegStructure& list) {
    if (!hasGridCurves_) return;
    std::vector<Point*> facePoints;
    for (const std::unique_ptr<Curve>& curve : curves_) {
        if (!gridCurves_.Contains(curve->CurveNumber())) continue;
        for (int i = 0; i < curve->Count(); ++i) facePoints.push_back(&curve->GetCoord(i));
    }
    if (facePoints.empty()) return;
    SortPoints(facePoints);
    std::unique_ptr<SubStructure> rowStack = MakeRows(facePoints, cut_);
    rowStack->JunctionSummary();
    Structure rows;
    rows.SetUserDefined(std::move(rowStack));
    SegStructure faceList;
    // The rows lie in exchanged axes, where the writers' test of the plane
    // y = 0 would look at the true z: the xz plane is tested on the way back.
    Settings& settings = GridSettings();
    const int xzSymmetry = settings.xzSymmetry;
    settings.xzSymmetry = 0;
    rows.Segment(faceList);
    settings.xzSymmetry = xzSymmetry;
    if (faceList.Count() < 1) {
        ReportError("Interface", "No segments to produce - maybe only single point curves");
        return;
    }
    faceList.Connect();
    for (int i = 0; i < faceList.Count(); ++i) {
        std::unique_ptr<Segment> segment = faceList.Release(i);
        segment->SwapYZ();
        if (!InXZPlane(*segment)) list.AddSegment(std::move(segment));
    }
}

}  // namespace orvsig
