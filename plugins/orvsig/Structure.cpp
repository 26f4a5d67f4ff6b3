/*
 * Turns the cross-sections of a run into wires in a segment list. Augment fills generated_ with
 * one stack per gap between neighbouring user sections, so generated_[i] belongs between sections
 * i and i + 1. Segment then writes transverse wires, longitudinal wires and face grids, and lastly
 * applies the GM records to the list. Without a call to Augment, neighbouring sections are joined
 * directly, which is how the rows of a face grid are made.
 */
#include "Structure.h"

#include <cmath>
#include <cstdio>

#include "ReportError.h"
#include "SegStructure.h"
#include "SegmentCount.h"
#include "Settings.h"

namespace orvsig {

void Structure::SetUserDefined(std::unique_ptr<SubStructure> subStructure) {
    userSubStructure_ = std::move(subStructure);
}

void Structure::Augment() {
    generated_.clear();
    if (!userSubStructure_) return;
    char text[300];
    for (int i = 0; i + 1 < userSubStructure_->Count(); ++i) {
        const XSection& a = *userSubStructure_->GetXSection(i);
        const XSection& b = *userSubStructure_->GetXSection(i + 1);
        const float zA = a.GetCurveNo(0)->GetCoord(0).z;
        const float zB = b.GetCurveNo(0)->GetCoord(0).z;
        const double gap = std::fabs(double(zA) - zB);
        if (gap <= 0.0) {
            ReportError("Structure",
                        "Two user defined cross-sections are at same z-coordingate \ncannot "
                        "continue with augmentation. (cross-sections %i and %i)",
                        a.Tag(), b.Tag());
            return;
        }
        double largest = 0.0, smallest = 0.0;
        a.PointDistanceRange(b, largest, smallest);
        if (largest / smallest > 2) {
            std::snprintf(text, sizeof text,
                          "The ratio of the distance between furthest apart points \nand nearest "
                          "points exceeds 2 in cross-sections %i and %i",
                          a.Tag(), b.Tag());
            LogWarning(text);
        }
        const double segmentLength = a.Cut().segmentLength;
        // m sections make m + 1 links: a smallest distance of 1.0 at a segment length of 0.25
        // gives 4 links, so m is 3.
        int m = SegmentCountOf(smallest, segmentLength, "Structure") - 1;
        if (m < 0) m = 0;
        if (m == 0 && smallest < 0.5 * segmentLength) {
            std::snprintf(
                text, sizeof text,
                "Two user defined cross-sections are too close and \nlongitudinal segment "
                "lengths of less than half the \nsegment-length will result. "
                "(cross-sections %i and %i)",
                a.Tag(), b.Tag());
            LogWarning(text);
        }
        const double step = gap / (m + 1);
        auto stack = std::make_unique<SubStructure>();
        for (int k = 1; k <= m; ++k) {
            stack->AddXSection(a.Interpolate(b, static_cast<float>(zA + k * step)));
        }
        // An empty stack is stored too; leaving it out would shift the later stacks to the wrong
        // gaps.
        generated_.push_back(std::move(stack));
    }
}

// The order of the two steps fixes each wire's position in the list, and the GM records pick their
// wires by position.
void Structure::Segment(SegStructure& list) {
    SegmentTransverse(list);
    SegmentLongitudinal(list);
}

void Structure::SegmentTransverse(SegStructure& list) {
    if (!userSubStructure_) return;
    userSubStructure_->SegmentTransverse(list);
    for (const std::unique_ptr<SubStructure>& stack : generated_) {
        if (stack->Count() > 0) stack->SegmentTransverse(list);
    }
}

void Structure::SegmentLongitudinal(SegStructure& list) {
    if (!userSubStructure_) return;
    for (int i = 0; i + 1 < userSubStructure_->Count(); ++i) {
        XSection& a = *userSubStructure_->GetXSection(i);
        XSection& b = *userSubStructure_->GetXSection(i + 1);
        const bool hasStack = i < static_cast<int>(generated_.size()) && generated_[i]->Count() > 0;
        if (hasStack) {
            generated_[i]->SegmentLongitudinal(a, b, list);
        } else {
            a.SegmentLongitudinal(b, list);
        }
    }
    // Only user sections are asked, since Interpolate does not carry the GD curve numbers over.
    userSubStructure_->SegmentGridFaces(list);
    // Applied in the order added, so a later record can also act on wires that an earlier one
    // moved or copied.
    for (const GMRecord& gm : gmRecords_) {
        list.Move(gm.rotationX, gm.rotationY, gm.rotationZ, gm.shift, gm.copies, gm.tagIncrement,
                  gm.firstSegment);
    }
}

}  // namespace orvsig
