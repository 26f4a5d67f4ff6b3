#pragma once
// Small helpers of the wire-structure tests: the run's output file captured
// in a temporary file, a fatal error caught with its message, and wires made
// by the straight-wire generator.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Load.h"
#include "NECSeg.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SegStructure.h"
#include "Vector3.h"
#include "Wire.h"

namespace orvo {
namespace test {

// Points the run's output file at a temporary file for the life of the
// object; Text gives what was written so far.
class CapturedOutput {
public:
    CapturedOutput() : file_(std::tmpfile()) { SetOutputFile(file_); }
    ~CapturedOutput() {
        SetOutputFile(nullptr);
        std::fclose(file_);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::FILE* File() const { return file_; }

    // Everything written since the last call.
    std::string Text() {
        std::fflush(file_);
        std::string text;
        std::fseek(file_, static_cast<long>(read_), SEEK_SET);
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, got);
        read_ += text.size();
        std::fseek(file_, 0, SEEK_END);
        return text;
    }

private:
    std::FILE* file_;
    std::size_t read_ = 0;
};

// Runs action and gives the message of the fatal error it reports, or
// "no error".
template <typename Action>
std::string FatalMessage(Action action) {
    try {
        action();
    } catch (const FatalError& error) {
        return error.Context() + " : " + error.Message();
    }
    return "no error";
}

// Appends a straight wire of n equal segments from p1 to p2 (metres).
inline void AddWire(SegStructure& structure, int tag, int n, const Vector3& p1, const Vector3& p2,
                    double radius) {
    StraightWire wire(&structure, nullptr, 1, tag, n, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, radius,
                      1.0, 1.0, radius, radius);
    ASSERT_TRUE(wire.Generate(""));
}

// A fixed-impedance load (tag 1, segment 1, 1 ohm) that counts its
// destructions.
class CountedLoad : public FixedImpedanceLoad {
public:
    explicit CountedLoad(int* destroyed)
        : FixedImpedanceLoad(1, 1, 1, 1.0, 0.0), destroyed_(destroyed) {}
    ~CountedLoad() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// Expects two points to agree within tolerance in every coordinate.
inline void ExpectNear(const Vector3& expected, const Vector3& actual, double tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace test
}  // namespace orvo
