// The tree that the gridding searches instead of comparing every pair,
// checked against those very comparisons, and the duplicate removal of a
// list too long for them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>

#include "PointTree.h"
#include "SegStructure.h"
#include "Settings.h"

namespace orvsig {
namespace {

// Points on a coarse lattice (many equally near and coincident ones) with a
// few far beyond the 9e9 m within which a curve has a nearest point.
std::vector<std::shared_ptr<Point>> LatticePoints(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> step(-6, 6);
    std::vector<std::shared_ptr<Point>> points;
    for (int i = 0; i < count; ++i) {
        points.push_back(std::make_shared<Point>(0.25f * step(random), 0.25f * step(random),
                                                 0.25f * step(random)));
    }
    points.push_back(std::make_shared<Point>(2e10f, 0.0f, 0.0f));
    return points;
}

// The nearest point and the points in a box are those that a pass over all
// points finds: the first of equally near ones (lowest number), none beyond
// 9e9 m, every point within the box and no other.
TEST(PointTree, FindsWhatComparingEveryPointFinds) {
    std::mt19937 random(7);
    const std::vector<std::shared_ptr<Point>> points = LatticePoints(random, 400);
    const PointTree tree(points);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    for (int q = 0; q < 300; ++q) {
        const Point query =
            q == 0 ? Point(3e10f, 0, 0)
                   : Point(coordinate(random), coordinate(random),
                           q % 2 ? 0.25f * std::round(4 * coordinate(random)) : coordinate(random));
        double best = 9e9;
        int nearest = -1;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const double d = points[i]->Distance(query);
            if (d < best) best = d, nearest = i;
        }
        double distance = 0.0;
        EXPECT_EQ(tree.Nearest(query, &distance), nearest) << q;
        EXPECT_EQ(distance, best) << q;

        const double halfWidth = 0.3;
        std::vector<int> inside;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const Point& p = *points[i];
            if (std::fabs(double(p.x) - query.x) <= halfWidth &&
                std::fabs(double(p.y) - query.y) <= halfWidth &&
                std::fabs(double(p.z) - query.z) <= halfWidth) {
                inside.push_back(i);
            }
        }
        EXPECT_EQ(tree.Within(PositionOf(query), halfWidth), inside) << q;
    }
}

// Clusters of segments whose ends differ by less than the tolerance (in
// either orientation) keep one segment each, and a chain of segments each
// 0.6 tolerances from the next keeps no two that are SameAs and leaves out
// none that no kept one covers: what the comparison of every pair keeps.
TEST(SegStructure, DuplicatesGoAsWhenEveryPairIsCompared) {
    ResetSettings();
    const float tolerance = 0.3f / 299.8f;
    SegStructure list;
    std::vector<Segment> all;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.4f * tolerance, 0.4f * tolerance);
    const auto add = [&](const std::string& tag, Point a, Point b) {
        list.AddWire(tag, 1, a, b, 0.001f);
        all.emplace_back(tag, a, b, 0.001f);
    };
    for (int cluster = 0; cluster < 50; ++cluster) {
        const float x = 0.1f * cluster;
        for (int copy = 0; copy < 4; ++copy) {
            const Point a(x + jitter(random), jitter(random), 0),
                b(x + 0.05f, 0.05f, jitter(random));
            copy % 2 ? add("c" + std::to_string(cluster), a, b)
                     : add("c" + std::to_string(cluster), b, a);
        }
    }
    for (int link = 0; link < 20; ++link) {
        const float shift = 0.6f * tolerance * link;
        add("chain", Point(10 + shift, 0, 0), Point(10.1f + shift, 0, 0));
    }
    list.Connect();
    ASSERT_FLOAT_EQ(GridSettings().distanceTolerance, tolerance);
    int clusterSegments = 0;
    for (int i = 0; i < list.Count(); ++i) {
        clusterSegments += list.At(i).Tag() != "chain";
        for (int j = i + 1; j < list.Count(); ++j) EXPECT_FALSE(list.At(i).SameAs(list.At(j)));
    }
    EXPECT_EQ(clusterSegments, 50);
    for (const Segment& segment : all) {
        bool covered = false;
        for (int i = 0; i < list.Count() && !covered; ++i) covered = list.At(i).SameAs(segment);
        EXPECT_TRUE(covered) << segment.Tag();
    }
}

// 100,000 segments along a line: comparing every pair took 0.4 s for 10,000
// segments and grew with the square of the count (some 40 s here); the tree
// takes a fraction of a second (the bound leaves room for the sanitizers,
// which run ten times slower).
TEST(SegStructure, LongListIsJoinedQuickly) {
    ResetSettings();
    SegStructure list;
    list.AddWire("001", 100000, Point(0, 0, 0), Point(10000, 0, 0), 0.01f);
    list.AddWire("001", 1, Point(0.1f, 0, 0), Point(0, 0, 0), 0.01f);
    const auto start = std::chrono::steady_clock::now();
    list.Connect();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(list.Count(), 100000) << "the reversed copy of the first segment goes";
    EXPECT_LT(seconds, 20.0);
}

}  // namespace
}  // namespace orvsig
