#include "PathFinder.h"

#include "NECSeg.h"
#include "NECSegST.h"
#include "UTDStructure.h"

namespace orvo {

PathFinder::PathFinder(NECSegST* structure, UTDStructure* utd) : structure_(structure), utd_(utd) {}

PathFinder::~PathFinder() = default;

void PathFinder::Scale(float factor) {
    utd_->Scale(factor);
    structure_->Scale(factor);
}

void PathFinder::SetComponents(int direct, int ground) {
    directFlag_ = direct;
    groundFlag_ = ground;
}

void PathFinder::ConnectToUTD(int groundContact) {
    structure_->Connect(groundContact);
    utd_->ConnectPlates();
    SegmentConnections* connections = structure_->GetConnections();
    if (connections == nullptr) return;
    for (int i = 1; i <= structure_->SegmentCount(); ++i) {
        const NECSeg* segment = structure_->GetSegment(i);
        if (segment == nullptr) return;
        if (utd_->IsOnObject(segment->GetEnd1())) connections->SetEnd1(i, i);
        if (utd_->IsOnObject(segment->GetEnd2())) connections->SetEnd2(i, i);
    }
}

}  // namespace orvo
