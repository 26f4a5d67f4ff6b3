#include "SegmentChecker.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "Line.h"
#include "Segment.h"

namespace orvo {

namespace {

constexpr double kSpeedOfLight = 299.7925;

// True when p is one of the two end points of segment (within 1e-6 per
// coordinate).
bool IsEndOf(const Vector3& p, const Segment& segment) {
    return p == segment.GetEnd1() || p == segment.GetEnd2();
}

// True when the two segments share an end point.
bool ShareEnd(const Segment& first, const Segment& second) {
    return IsEndOf(first.GetEnd1(), second) || IsEndOf(first.GetEnd2(), second);
}

// True when outer's wire contains both end points of inner.
bool ContainsBothEnds(const Segment& outer, const Segment& inner) {
    return outer.Contains(inner.GetEnd1()) && outer.Contains(inner.GetEnd2());
}

}  // namespace

SegmentChecker::SegmentChecker(double frequency, int extendedKernel)
    : extendedKernel_(extendedKernel), wavelength_(kSpeedOfLight / frequency) {}

void SegmentChecker::PrintSegmentHeader(std::FILE* out) {
    std::fprintf(out, "\n\n");
    std::fprintf(out,
                 "\t--------------------------- SEGMENT REPORT -----------------------------\n");
    std::fprintf(out, "\tTAG   NO.     length/lambda     length/radius     lambda/radius\n");
}

void SegmentChecker::PrintJunctionHeader(std::FILE* out) {
    std::fprintf(out, "\n\n");
    std::fprintf(out,
                 "\t--------------------------- JUNCTION REPORT -----------------------------\n");
    std::fprintf(out, "\tTAG   NO.  TAG  NO.  length/length   radius/radius      length/radius\n");
}

void SegmentChecker::PrintSpacingHeader(std::FILE* out) {
    std::fprintf(out, "\n\n");
    std::fprintf(out,
                 "\t--------------------------- SPACING REPORT -----------------------------\n");
    std::fprintf(out, "\tTAG   NO.  TAG  NO.  match  wires cross  overlap  near hit   wire ends\n");
}

void SegmentChecker::Append(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        row_.append(text.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
}

void SegmentChecker::Flush(std::FILE* out) {
    if (row_.find('(') != std::string::npos) std::fputs(row_.c_str(), out);
    row_.clear();
}

void SegmentChecker::CheckSegment(std::FILE* out, const Segment& segment) {
    const double length = segment.GetLength();
    const double radius = segment.GetRadius();
    Append("\t%3i   %3i       ", segment.GetTag(), segment.GetNumber());

    const double perWavelength = length / wavelength_;
    if (perWavelength > 0.1001 && perWavelength < 0.2) {
        Append("%5.3f (W)         ", perWavelength);
    } else if (perWavelength > 0.2) {
        Append("%5.3f (E)         ", perWavelength);
    } else {
        Append("                  ");
    }

    // The extended kernel tolerates segments four times as thick.
    const double perRadius = length / radius;
    const double errorLimit = extendedKernel_ != 0 ? 0.5 : 2.0;
    const double warningLimit = extendedKernel_ != 0 ? 2.0 : 8.0;
    if (perRadius > errorLimit && perRadius < warningLimit) {
        Append("%5.3f (W)         ", perRadius);
    } else if (perRadius < errorLimit) {
        Append("%5.3f (E)         ", perRadius);
    } else {
        Append("                  ");
    }

    const double wavelengthPerRadius = wavelength_ / radius;
    if (wavelengthPerRadius > 30.0 && wavelengthPerRadius < 100.0) {
        Append("%5.2f (W)\n", wavelengthPerRadius);
    } else if (wavelengthPerRadius < 30.0) {
        Append("%5.2f (E)\n", wavelengthPerRadius);
    } else {
        Append(" \n");
    }
    Flush(out);
}

void SegmentChecker::CheckJunction(std::FILE* out, const Segment& first, const Segment& second) {
    Append("\t%3i   %3i  %3i  %3i    ", first.GetTag(), first.GetNumber(), second.GetTag(),
           second.GetNumber());
    const bool sameOrder =
        first.GetEnd1() == second.GetEnd1() && first.GetEnd2() == second.GetEnd2();
    const bool swapped = first.GetEnd1() == second.GetEnd2() && first.GetEnd2() == second.GetEnd1();
    if (sameOrder || swapped) {
        Append("Duplicate segments (E)\n");
    } else if (!ShareEnd(first, second)) {
        Append("\n");
    } else {
        AppendJunctionColumns(first, second);
    }
    Flush(out);
}

void SegmentChecker::AppendJunctionColumns(const Segment& first, const Segment& second) {
    const double lengthRatio = std::max(first.GetLength(), second.GetLength()) /
                               std::min(first.GetLength(), second.GetLength());
    if (lengthRatio > 5.0) {
        Append("%5.3f (E)       ", lengthRatio);
    } else {
        Append("                ");
    }
    const double radiusRatio = std::max(first.GetRadius(), second.GetRadius()) /
                               std::min(first.GetRadius(), second.GetRadius());
    if (radiusRatio > 5.0 && radiusRatio < 10.0) {
        Append("%5.3f (W)        ", radiusRatio);
    } else if (radiusRatio > 10.0) {
        Append("%5.3f (E)        ", radiusRatio);
    } else {
        Append("                 ");
    }
    const double firstPerRadius = first.GetLength() / first.GetRadius();
    if (firstPerRadius > 2.0 && firstPerRadius < 6.0) {
        Append("%3.2f (W) : ", firstPerRadius);
    } else if (firstPerRadius < 2.0) {
        Append("%3.2f (E) : ", firstPerRadius);
    } else {
        Append("OK:");
    }
    const double secondPerRadius = second.GetLength() / second.GetRadius();
    if (secondPerRadius > 2.0 && secondPerRadius < 6.0) {
        Append("%3.2f (W)\n", secondPerRadius);
    } else if (secondPerRadius < 2.0) {
        Append("%3.2f (E)\n", secondPerRadius);
    } else {
        Append("OK\n");
    }
}

void SegmentChecker::CheckSpacing(std::FILE* out, const Segment& first, const Segment& second) {
    Append("\t%3i   %3i  %3i  %3i  ", first.GetTag(), first.GetNumber(), second.GetTag(),
           second.GetNumber());
    if (ContainsBothEnds(first, second)) {
        Append("Second segment contained within first (E)\n");
    } else if (ContainsBothEnds(second, first)) {
        Append("First segment contained within second (E)\n");
    } else {
        const bool match = first.Contains(second.GetCentre()) || second.Contains(first.GetCentre());
        Append(match ? "(E)    " : "       ");
        if (ShareEnd(first, second)) {
            // A junction: judged by the junction report.
            Append("\n");
        } else {
            AppendSpacingColumns(first, second);
        }
    }
    Flush(out);
}

void SegmentChecker::AppendSpacingColumns(const Segment& first, const Segment& second) {
    const double radiusSum = first.GetRadius() + second.GetRadius();
    const double centreDistance = first.GetCentre().Distance(second.GetCentre());
    const Line shortest = Line(first.GetEnd1(), first.GetEnd2())
                              .ShortestLine(Line(second.GetEnd1(), second.GetEnd2()));
    const double spacing = shortest.Length();
    const Vector3 from = shortest.Start();
    const Vector3 to = shortest.End();
    const bool endToEnd = (IsEndOf(from, first) || IsEndOf(to, first)) &&
                          (IsEndOf(from, second) || IsEndOf(to, second));
    if (endToEnd) {
        // The nearest points are wire ends of both: the centres are compared.
        if (centreDistance < 0.0001) {
            Append("%5.4f (E)   ", centreDistance);
        } else {
            Append("            ");
        }
        if (radiusSum > centreDistance) {
            Append("%5.3f (E)  ", centreDistance);
        } else {
            Append("           ");
        }
        if (radiusSum < centreDistance && centreDistance < 1.5 * radiusSum) {
            Append("%5.3f (W)  ", centreDistance);
        } else {
            Append("           ");
        }
        if (2.0 * radiusSum > spacing) {
            Append("%5.3f (E) \n", spacing);
        } else {
            Append("\n");
        }
        return;
    }
    if (spacing < 0.0001) {
        Append("%5.4f (E)   ", spacing);
    } else {
        Append("            ");
    }
    if (radiusSum > spacing) {
        Append("%5.3f (E)  ", spacing);
    } else {
        Append("           ");
    }
    if (radiusSum < spacing && spacing < 1.5 * radiusSum) {
        Append("%5.3f (W) \n", spacing);
    } else {
        Append(" \n");
    }
}

}  // namespace orvo
