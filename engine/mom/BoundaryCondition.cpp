#include "BoundaryCondition.h"

#include <cmath>

#include "Constants.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr double kEulerGamma = 0.5772157;

// Scales a junction term met at end 1 of its basis segment by q-.
void ScaleEnd1(BasisTermCSC& term, double qMinus) {
    term.a *= qMinus;
    term.b *= qMinus;
    term.c *= qMinus;
}

// Scales a junction term met at end 2 of its basis segment by q+.
void ScaleEnd2(BasisTermCSC& term, double qPlus) {
    term.a *= -qPlus;
    term.b *= qPlus;
    term.c *= -qPlus;
}

void AddOwn(BasisTermCSC& term, double a, double b, double c) {
    term.a += a;
    term.b += b;
    term.c += c;
}

}  // namespace

BoundaryCondition::BoundaryCondition(NECSegST* structure, int termCapacity)
    : structure_(structure),
      terms_(static_cast<std::size_t>(termCapacity > 0 ? termCapacity : 0) + 1) {
    for (int i = 1; i <= termCapacity; ++i) terms_[i] = new BasisTermCSC();
}

BasisTermCSC& BoundaryCondition::TermAt(int i) {
    BasisTermCSC*& slot = terms_[i];
    if (slot == nullptr) slot = new BasisTermCSC();
    return *slot;
}

int BoundaryCondition::Connection(int segment, int end) const {
    const SegmentConnections& connections = *structure_->GetConnections();
    return end == 1 ? connections.End1(segment) : connections.End2(segment);
}

BoundaryCondition::SegmentQuantities BoundaryCondition::Quantities(int segment) const {
    const NECSeg& seg = *structure_->GetSegment(segment);
    const double d = PI * seg.GetLength();
    SegmentQuantities q;
    q.sh = std::sin(d);
    q.ch = std::cos(d);
    q.sd = 2.0 * q.sh * q.ch;
    q.cd = q.ch * q.ch - q.sh * q.sh;
    // 1 - cos(2d) as 2 sin^2(d): the difference would lose every digit for
    // short segments.
    q.omc = 2.0 * q.sh * q.sh;
    q.w = 1.0 / (std::log(1.0 / (PI * seg.GetRadius())) - kEulerGamma);
    return q;
}

double BoundaryCondition::EndCapFactor(int segment, int endCap) const {
    if (endCap == 0) return 0.0;
    const double t = PI * structure_->GetSegment(segment)->GetRadius();
    return t * (1.0 - t * t / 2.0) / (1.0 - t * t);
}

// ---- the walk over a junction ring ---------------------------------------------

template <typename Visit>
bool BoundaryCondition::ForEachPartner(int basis, int end, Visit visit) const {
    int e = Connection(basis, end);
    if (e == 0) return true;
    // m: the end of the partner in hand that lies at the junction (-1 end 1,
    // +1 end 2), as the next connection is read from it.
    int m = end == 1 ? -1 : 1;
    int sigma = -1;
    if (e < 0) {
        e = -e;
    } else {
        sigma = 1;
        m = -m;
    }
    // A ring visits each segment end at most once; a longer walk means the
    // table does not close into a ring.
    const int limit = structure_->SegmentCount() + 1;
    for (int visited = 1;; ++visited) {
        if (visited > limit) {
            ReportError("BoundaryCondition", "Junction ring of segment %i does not close", basis);
            return false;
        }
        const int partner = e;
        visit(partner, sigma);
        if (partner == basis) return true;
        e = m == 1 ? Connection(partner, 2) : Connection(partner, 1);
        if (e == basis) return true;
        if (e < 0) {
            e = -e;
        } else if (e > 0) {
            sigma = -sigma;
            m = -m;
        } else {
            ReportError("BoundaryCondition", "Segment connection error for segment");
            return false;
        }
        if (e == basis) return true;
    }
}

template <typename Visit>
BoundaryCondition::JunctionSums BoundaryCondition::WalkJunctions(int basis, Visit visit) const {
    JunctionSums sums;
    double p = 0.0;
    int count = 0;
    for (int end = 1; end <= 2; ++end) {
        if (end == 2) {
            sums.pMinus = -p;
            p = 0.0;
            sums.k1 = count;
        }
        sums.ok = ForEachPartner(basis, end, [&](int partner, int sigma) {
            ++count;
            const SegmentQuantities q = Quantities(partner);
            p -= q.w * q.omc / q.sd;
            const double a = sigma * q.w / q.sd;
            double b = q.w / (2.0 * q.ch);
            const double c = -sigma * q.w / (2.0 * q.sh);
            // The image of the segment itself runs the other way.
            if (partner == basis) b = -b;
            visit(end, partner, a, b, c);
        });
        if (!sums.ok) return sums;
    }
    sums.pPlus = p;
    sums.k2 = count - sums.k1;
    return sums;
}

BoundaryCondition::OwnPart BoundaryCondition::ComputeOwnPart(int basis, int endCap,
                                                             const JunctionSums& sums) const {
    const SegmentQuantities q = Quantities(basis);
    const double x = EndCapFactor(basis, endCap);
    // The radius factor of the basis segment serves both of its ends.
    const double a = q.w;
    const double p = sums.pPlus;
    const double pm = sums.pMinus;
    OwnPart own;
    if (sums.k1 == 0 && sums.k2 == 0) {
        own.c = 1.0 / (q.ch - q.sh * x);
    } else if (sums.k1 == 0) {
        own.qPlus = -(q.omc + x * q.sd) / (q.sd * (a + x * p) + q.cd * (x * a - p));
        const double d = q.cd - x * q.sd;
        own.b = (q.sh + a * own.qPlus * (q.ch - x * q.sh)) / d;
        own.c = (q.ch + a * own.qPlus * (q.sh + x * q.ch)) / d;
    } else if (sums.k2 == 0) {
        own.qMinus = (q.omc + x * q.sd) / (q.sd * (a - x * pm) + q.cd * (pm + x * a));
        const double d = q.cd - x * q.sd;
        own.b = (a * own.qMinus * (q.ch - x * q.sh) - q.sh) / d;
        own.c = (q.ch - a * own.qMinus * (q.sh + x * q.ch)) / d;
    } else {
        const double t = q.sd * (pm * p + a * a) + q.cd * (pm * a - p * a);
        own.qMinus = (a * q.omc - p * q.sd) / t;
        own.qPlus = -(a * q.omc + pm * q.sd) / t;
        own.b = (a * own.qMinus + a * own.qPlus) * q.sh / q.sd;
        own.c = (a * own.qMinus - a * own.qPlus) * q.ch / q.sd;
    }
    return own;
}

// ---- basis mode ------------------------------------------------------------------

void BoundaryCondition::ComputeBasisFunction(int segment, int endCap) {
    termCount_ = 0;
    int count = 0;
    const JunctionSums sums =
        WalkJunctions(segment, [&](int, int partner, double a, double b, double c) {
            BasisTermCSC& term = TermAt(++count);
            term.SegmentNumber() = partner;
            term.a = a;
            term.b = b;
            term.c = c;
        });
    if (!sums.ok) return;
    const OwnPart own = ComputeOwnPart(segment, endCap, sums);
    for (int i = 1; i <= sums.k1; ++i) ScaleEnd1(TermAt(i), own.qMinus);
    for (int i = sums.k1 + 1; i <= sums.k1 + sums.k2; ++i) ScaleEnd2(TermAt(i), own.qPlus);
    BasisTermCSC& term = TermAt(++count);
    term.SegmentNumber() = segment;
    term.a = own.a;
    term.b = own.b;
    term.c = own.c;
    termCount_ = count;
}

void BoundaryCondition::ComputeSourceBasisFunction(int segment) {
    SegmentConnections& connections = *structure_->GetConnections();
    const int end1 = connections.End1(segment);
    connections.SetEnd1(segment, 0);
    ComputeBasisFunction(segment, 0);
    connections.SetEnd1(segment, end1);
}

// ---- fill mode -------------------------------------------------------------------

bool BoundaryCondition::AddFillTerm(int basis, int target) {
    BasisTermCSC& term = TermAt(++termCount_);
    term.a = term.b = term.c = 0.0;
    // The end of the basis segment at which the target was met: -1, +1, 0.
    int metAt = 0;
    const JunctionSums sums =
        WalkJunctions(basis, [&](int end, int partner, double a, double b, double c) {
            if (partner != target) return;
            term.a = a;
            term.b = b;
            term.c = c;
            metAt = end == 1 ? -1 : 1;
        });
    if (!sums.ok) return false;
    term.SegmentNumber() = basis;
    const OwnPart own = ComputeOwnPart(basis, 1, sums);
    const bool self = basis == target;
    bool addOwn = true;
    if (sums.k1 == 0 && sums.k2 == 0) {
        term.a = own.a;
        term.c = own.c;
        addOwn = false;
    } else if (sums.k1 == 0) {
        if (metAt == 1) ScaleEnd2(term, own.qPlus);
        addOwn = self || metAt != 1;
    } else if (sums.k2 == 0) {
        if (metAt == -1) ScaleEnd1(term, own.qMinus);
        addOwn = self || metAt != -1;
    } else {
        if (metAt == -1) ScaleEnd1(term, own.qMinus);
        if (metAt == 1) ScaleEnd2(term, own.qPlus);
        addOwn = metAt == 0 || self;
    }
    if (addOwn) AddOwn(term, own.a, own.b, own.c);
    return true;
}

void BoundaryCondition::ComputeSegmentTerms(int segment) {
    termCount_ = 0;
    const SegmentConnections& connections = *structure_->GetConnections();
    for (int end = 1; end <= 2; ++end) {
        const int type = end == 1 ? connections.End1Type(segment) : connections.End2Type(segment);
        // Only an end joined to other segments brings their basis functions.
        if (type != SegmentConnections::kJoined) continue;
        bool ok = true;
        const bool walked = ForEachPartner(segment, end, [&](int partner, int) {
            if (ok) ok = AddFillTerm(partner, segment);
        });
        if (!walked || !ok) return;
    }
    AddFillTerm(segment, segment);
}

const BasisTermCSC* BoundaryCondition::GetBoundaryCondition(int segment) const {
    for (int i = 1; i <= termCount_; ++i) {
        if (terms_[i]->SegmentNumber() == segment) return terms_[i];
    }
    ReportError("BoundaryCondition", "Requested GetBoundaryCondition For Illegal Segment");
    return nullptr;
}

}  // namespace orvo
