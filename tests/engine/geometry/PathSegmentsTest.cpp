#include "engine/geometry/PathSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

SegmentRecord Line(CoordPoint a, CoordPoint b)
{
    SegmentRecord r;
    r.fKind = SegmentRecord::kLine;
    r.fStart = a;
    r.fEnd = b;
    return r;
}

SegmentRecord Ellipse(CoordPoint centre, float rv, float rh, float rotation = 0)
{
    SegmentRecord r;
    MakeEllipseSegmentRecord(centre, CoordPoint(rv, rh), 0, r, rotation);
    return r;
}

// The cut points: the ends that carry the cut marker.
std::vector<CoordPoint> Cuts(const SegmentArray& pieces)
{
    std::vector<CoordPoint> cuts;
    for (const SegmentRecord& r : pieces) {
        if (r.fStartMarker == SegmentRecord::kCutMarker)
            cuts.push_back(r.fStart);
        if (r.fEndMarker == SegmentRecord::kCutMarker)
            cuts.push_back(r.fEnd);
    }
    return cuts;
}

bool Near(CoordPoint a, CoordPoint b, float tolerance)
{
    return std::fabs(a.v - b.v) <= tolerance && std::fabs(a.h - b.h) <= tolerance;
}

TEST(SolveQuadratic, RootsWithPlusFirst)
{
    double r1, r2;
    ASSERT_TRUE(SolveQuadratic(1, -3, 2, r1, r2));
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(r2, 1);
    ASSERT_TRUE(SolveQuadratic(1, -2, 1, r1, r2));
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 1);
    EXPECT_FALSE(SolveQuadratic(1, 0, 1, r1, r2));
}

TEST(BuildRoundRectSegments, EightRecordsClockwise)
{
    const CoordPoint corners[4] = {{0, 0}, {0, 100}, {50, 100}, {50, 0}};
    std::vector<SegmentRecord> records;
    BuildRoundRectSegments(corners, CoordPoint(25, 50), 0, CoordPoint(10, 10), records, 0);
    ASSERT_EQ(records.size(), 8u);
    const int32_t kinds[8] = {1, 21, 1, 21, 1, 21, 1, 21};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(records[i].fKind, kinds[i]) << i;
        // The outline is continuous.
        EXPECT_EQ(records[i].fEnd, records[(i + 1) % 8].fStart) << i;
    }
    EXPECT_EQ(records[0].fStart, CoordPoint(0, 10));
    EXPECT_EQ(records[0].fEnd, CoordPoint(0, 90));
    EXPECT_EQ(records[1].fCentre, CoordPoint(10, 90));
    EXPECT_EQ(records[1].fSweepStart, 90);
    EXPECT_EQ(records[1].fSweepEnd, 0);
    EXPECT_EQ(records[3].fCentre, CoordPoint(40, 90));
    EXPECT_EQ(records[5].fCentre, CoordPoint(40, 10));
    EXPECT_EQ(records[7].fCentre, CoordPoint(10, 10));
    EXPECT_EQ(records[7].fSweepStart, 0);
    EXPECT_EQ(records[7].fSweepEnd, 270);

    // Equal radii and rotation 30: circular arcs carry the rotation in their sweeps.
    records.clear();
    BuildRoundRectSegments(corners, CoordPoint(25, 50), 0, CoordPoint(10, 10), records, 30);
    EXPECT_FLOAT_EQ(records[1].fSweepStart, 60);
    EXPECT_FLOAT_EQ(records[1].fSweepEnd, 330);
    EXPECT_EQ(records[1].fRotation, 30);

    // Unequal radii or corner style 3 give elliptical arcs with their sweeps unchanged.
    records.clear();
    BuildRoundRectSegments(corners, CoordPoint(25, 50), 3, CoordPoint(10, 10), records, 30);
    EXPECT_EQ(records[1].fKind, 22);
    EXPECT_EQ(records[1].fSweepStart, 90);
    records.clear();
    BuildRoundRectSegments(corners, CoordPoint(25, 50), 0, CoordPoint(5, 10), records, 0);
    EXPECT_EQ(records[3].fKind, 22);
    EXPECT_EQ(records[2].fStart, CoordPoint(5, 100));
}

TEST(MakeEllipseSegmentRecord, StartsAtTheRightmostPoint)
{
    const SegmentRecord circle = Ellipse(CoordPoint(0, 0), 10, 10, 45);
    EXPECT_EQ(circle.fKind, 21);
    EXPECT_EQ(circle.fStart, CoordPoint(0, 10));
    EXPECT_EQ(circle.fEnd, CoordPoint(0, 10));
    EXPECT_EQ(circle.fSweepStart, 90);
    EXPECT_EQ(circle.fSweepEnd, 90);
    EXPECT_EQ(circle.fRotation, 45);

    const SegmentRecord ellipse = Ellipse(CoordPoint(0, 0), 5, 10, 90);
    EXPECT_EQ(ellipse.fKind, 22);
    EXPECT_EQ(ellipse.fStart, CoordPoint(-10, 0));
    EXPECT_EQ(ellipse.fEnd, ellipse.fStart);
}

TEST(IntersectSegmentsByKind, UnknownPairsLeaveTheArraysAlone)
{
    SegmentArray a, b;
    a.Append(Line(CoordPoint(1, 1), CoordPoint(2, 2)));
    SegmentRecord odd = Line(CoordPoint(0, 0), CoordPoint(10, 10));
    odd.fKind = 30;
    EXPECT_FALSE(
        IntersectSegmentsByKind(odd, Line(CoordPoint(0, 10), CoordPoint(10, 0)), a, b, true, 1));
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(b.GetCount(), 0u);
}

TEST(IntersectLineLine, CutsBothSegments)
{
    SegmentArray a, b;
    const SegmentRecord d1 = Line(CoordPoint(0, 0), CoordPoint(10, 10));
    const SegmentRecord d2 = Line(CoordPoint(0, 10), CoordPoint(10, 0));
    ASSERT_TRUE(IntersectSegmentsByKind(d1, d2, a, b, false, 1));
    ASSERT_EQ(a.GetCount(), 2u);
    ASSERT_EQ(b.GetCount(), 2u);
    EXPECT_EQ(a[0].fStart, CoordPoint(5, 5));
    EXPECT_EQ(a[0].fStartMarker, 4);
    EXPECT_EQ(a[0].fEnd, d1.fEnd);
    EXPECT_EQ(a[0].fEndMarker, 0);
    EXPECT_EQ(a[1].fStart, d1.fStart);
    EXPECT_EQ(a[1].fEnd, CoordPoint(5, 5));
    EXPECT_EQ(a[1].fEndMarker, 4);
    EXPECT_EQ(b[0].fStart, CoordPoint(5, 5));

    // Sharing an end point within the tolerance of the scale: nothing.
    SegmentArray c, d;
    const SegmentRecord joined = Line(CoordPoint(10.01f, 10), CoordPoint(20, 0));
    EXPECT_FALSE(IntersectLineLine(d1, joined, c, d, true, 1));
    // Apart, or crossing only beyond one segment.
    EXPECT_FALSE(IntersectLineLine(d1, Line(CoordPoint(0, 30), CoordPoint(30, 20)), c, d, true, 1));
    EXPECT_FALSE(IntersectLineLine(d1, Line(CoordPoint(0, 10), CoordPoint(4, 6)), c, d, true, 1));
    EXPECT_EQ(c.GetCount(), 0u);
}

TEST(IntersectLineCircularArc, TwoCutsAndTangent)
{
    const SegmentRecord circle = Ellipse(CoordPoint(0, 0), 10, 10);
    SegmentArray linePieces, arcPieces;
    const SegmentRecord across = Line(CoordPoint(0, -20), CoordPoint(0, 20));
    ASSERT_TRUE(IntersectLineCircularArc(across, circle, linePieces, arcPieces, true, 1));
    const std::vector<CoordPoint> cuts = Cuts(linePieces);
    ASSERT_EQ(cuts.size(), 4u);
    EXPECT_TRUE(Near(cuts[0], CoordPoint(0, 10), 1e-4));
    EXPECT_TRUE(Near(cuts[2], CoordPoint(0, -10), 1e-4));
    // The first cut lies on the circle's own end point (its rightmost point): only the line is cut.
    ASSERT_EQ(arcPieces.GetCount(), 2u);
    EXPECT_FLOAT_EQ(arcPieces[0].fSweepStart, 270);
    EXPECT_FLOAT_EQ(arcPieces[1].fSweepEnd, 270);

    // Only the first cut without all intersections; and the arc first, through the dispatcher.
    ASSERT_TRUE(IntersectSegmentsByKind(circle, across, arcPieces, linePieces, false, 1));
    EXPECT_EQ(arcPieces.GetCount(), 0u);
    ASSERT_EQ(linePieces.GetCount(), 2u);
    EXPECT_EQ(linePieces[0].fKind, 1);

    // A tangent gives its point twice.
    const SegmentRecord tangent = Line(CoordPoint(-10, -5), CoordPoint(-10, 5));
    ASSERT_TRUE(IntersectLineCircularArc(tangent, circle, linePieces, arcPieces, true, 1));
    EXPECT_EQ(Cuts(linePieces).size(), 4u);
    EXPECT_EQ(Cuts(arcPieces).size(), 4u);
    EXPECT_TRUE(Near(Cuts(arcPieces)[0], CoordPoint(-10, 0), 1e-4));
    EXPECT_TRUE(Near(Cuts(arcPieces)[3], CoordPoint(-10, 0), 1e-4));

    // Outside the sweep: the upper half only (bearings 90 down through 0 to 270).
    SegmentRecord upper = circle;
    upper.fStart = CoordPoint(0, 10);
    upper.fEnd = CoordPoint(0, -10);
    upper.fSweepStart = 90;
    upper.fSweepEnd = 270;
    const SegmentRecord vertical = Line(CoordPoint(-20, 5), CoordPoint(20, 5));
    ASSERT_TRUE(IntersectLineCircularArc(vertical, upper, linePieces, arcPieces, true, 1));
    ASSERT_EQ(Cuts(linePieces).size(), 2u);
    EXPECT_LT(Cuts(linePieces)[0].v, 0);

    // A chord joining the arc's own ends.
    EXPECT_FALSE(IntersectLineCircularArc(
        Line(CoordPoint(0, 10), CoordPoint(0, -10)), upper, linePieces, arcPieces, true, 1));
}

TEST(IntersectLineEllipticalArc, RotatedEllipse)
{
    // rh 20, rv 10 turned by 90: the long axis is vertical.
    const SegmentRecord ellipse = Ellipse(CoordPoint(0, 0), 10, 20, 90);
    SegmentArray linePieces, arcPieces;
    ASSERT_TRUE(IntersectLineEllipticalArc(
        Line(CoordPoint(-30, 0), CoordPoint(30, 0)), ellipse, linePieces, arcPieces, true, 1));
    std::vector<CoordPoint> cuts = Cuts(linePieces);
    ASSERT_EQ(cuts.size(), 4u);
    EXPECT_TRUE(Near(cuts[0], CoordPoint(20, 0), 1e-3));
    EXPECT_TRUE(Near(cuts[2], CoordPoint(-20, 0), 1e-3));

    ASSERT_TRUE(IntersectLineEllipticalArc(
        Line(CoordPoint(0, -30), CoordPoint(0, 30)), ellipse, linePieces, arcPieces, true, 1));
    cuts = Cuts(linePieces);
    ASSERT_EQ(cuts.size(), 4u);
    EXPECT_TRUE(Near(cuts[0], CoordPoint(0, 10), 1e-3));

    // A sloped line through the centre of an unrotated ellipse.
    const SegmentRecord flat = Ellipse(CoordPoint(5, 5), 10, 20);
    ASSERT_TRUE(IntersectLineEllipticalArc(
        Line(CoordPoint(-25, -25), CoordPoint(35, 35)), flat, linePieces, arcPieces, true, 1));
    cuts = Cuts(linePieces);
    ASSERT_EQ(cuts.size(), 4u);
    const float d = 20 / std::sqrt(5.0f); // x^2/400 + x^2/100 = 1
    EXPECT_TRUE(Near(cuts[0], CoordPoint(5 + d, 5 + d), 1e-3));
}

TEST(IntersectCircularArcs, EqualCircles)
{
    SegmentArray a, b;
    const SegmentRecord c1 = Ellipse(CoordPoint(0, 0), 10, 10);
    EXPECT_FALSE(IntersectCircularArcs(c1, Ellipse(CoordPoint(0, 20), 10, 10), a, b, true, 1));
    EXPECT_FALSE(IntersectCircularArcs(c1, Ellipse(CoordPoint(0, 0), 5, 5), a, b, true, 1));
    EXPECT_FALSE(IntersectCircularArcs(c1, Ellipse(CoordPoint(0, 1), 2, 2), a, b, true, 1));

    struct Case {
        CoordPoint centre;
        CoordPoint expected[2];
    } cases[] = {
        {{0, 12}, {{8, 6}, {-8, 6}}},
        {{12, 0}, {{6, -8}, {6, 8}}},
        {{12, 12}, {{}, {}}},
    };
    const float r = std::sqrt(100 - 72.0f); // the diagonal case: half chord of d = 12*sqrt(2)
    cases[2].expected[0] = CoordPoint(6 - r / std::sqrt(2.0f), 6 + r / std::sqrt(2.0f));
    cases[2].expected[1] = CoordPoint(6 + r / std::sqrt(2.0f), 6 - r / std::sqrt(2.0f));
    for (const Case& c : cases) {
        ASSERT_TRUE(IntersectCircularArcs(c1, Ellipse(c.centre, 10, 10), a, b, true, 1));
        const std::vector<CoordPoint> cuts = Cuts(a);
        ASSERT_EQ(cuts.size(), 4u);
        EXPECT_TRUE(Near(cuts[0], c.expected[0], 1e-3) || Near(cuts[0], c.expected[1], 1e-3));
        EXPECT_TRUE(Near(cuts[2], c.expected[0], 1e-3) || Near(cuts[2], c.expected[1], 1e-3));
        EXPECT_FALSE(Near(cuts[0], cuts[2], 1e-3));
        EXPECT_EQ(Cuts(b).size(), 4u);
    }
}

TEST(IntersectArcsByFlattening, CircleAndEllipse)
{
    SegmentArray a, b;
    // A circle of radius 10 and an ellipse rh 20, rv 5, both centred at the origin: four
    // crossings where x^2 + y^2 = 100 and x^2/400 + y^2/25 = 1.
    const SegmentRecord circle = Ellipse(CoordPoint(0, 0), 10, 10);
    const SegmentRecord ellipse = Ellipse(CoordPoint(0, 0), 5, 20);
    ASSERT_TRUE(IntersectSegmentsByKind(ellipse, circle, b, a, true, 1));
    const float x = std::sqrt(400.0f * 75 / 375), y = std::sqrt(100 - x * x);
    const std::vector<CoordPoint> cuts = Cuts(b);
    ASSERT_EQ(cuts.size(), 8u);
    // Exact on the circle, within one chord of the ellipse.
    for (const CoordPoint& p : cuts) {
        EXPECT_NEAR(p.v * p.v + p.h * p.h, 100, 1e-3) << p.v << ", " << p.h;
        EXPECT_NEAR(std::fabs(p.h), x, 0.2);
        EXPECT_NEAR(std::fabs(p.v), y, 0.2);
    }
    // The circle's array holds the cut of the last chord that met it.
    const std::vector<CoordPoint> exact = Cuts(a);
    ASSERT_EQ(exact.size(), 2u);
    EXPECT_EQ(exact[0], cuts.back());

    // Without all intersections the first accepted cut ends it.
    ASSERT_TRUE(IntersectCircularEllipticalArcs(circle, ellipse, a, b, false, 1));
    EXPECT_EQ(b.GetCount(), 2u);

    // Apart: nothing, and nothing written.
    SegmentArray c, d;
    EXPECT_FALSE(IntersectEllipticalArcs(
        Ellipse(CoordPoint(0, 0), 5, 20), Ellipse(CoordPoint(0, 100), 5, 20), c, d, true, 1));
    EXPECT_EQ(c.GetCount(), 0u);
    EXPECT_EQ(d.GetCount(), 0u);

    // Two ellipses crossed at right angles.
    ASSERT_TRUE(IntersectEllipticalArcs(ellipse, Ellipse(CoordPoint(0, 0), 20, 5), c, d, true, 1));
    const float e = std::sqrt(400.0f * 25 / 425);
    for (const CoordPoint& p : Cuts(d)) {
        EXPECT_NEAR(p.h * p.h / 400 + p.v * p.v / 25, 1, 1e-4);
        EXPECT_NEAR(std::fabs(p.h), e, 0.2);
        EXPECT_NEAR(std::fabs(p.v), e, 0.2);
    }
    EXPECT_EQ(Cuts(d).size(), 8u);
}

TEST(FlattenEllipticalArc, StepsAndEnds)
{
    std::vector<CoordPoint> points;
    FlattenEllipticalArc(points, CoordPoint(0, 0), true, 100, 100, 90, 90, 0);
    const float step = 500.0f / 201;
    ASSERT_EQ(points.size(), size_t(std::ceil(360 / step)) + 1);
    EXPECT_EQ(points.front(), CoordPoint(0, 100));
    EXPECT_NEAR(points.back().v, 0, 1e-3);
    EXPECT_NEAR(points.back().h, 100, 1e-3);
    // Direction step: the second point lies counter-clockwise on the page (upwards).
    EXPECT_LT(points[1].v, 0);

    // Coarse: at least 20 degrees.
    FlattenEllipticalArc(points, CoordPoint(0, 0), false, 100, 100, 90, 90, 0);
    EXPECT_EQ(points.size(), 19u);

    // A sweep narrower than one step takes fifths of it: bearing 90 down to 0 is a quarter turn.
    FlattenEllipticalArc(points, CoordPoint(0, 0), false, 1000, 1000, 90, 75, 0);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_NEAR(points.back().v, -1000 * std::sin(15 * M_PI / 180), 1e-2);

    FlattenEllipticalArc(points, CoordPoint(3, 4), true, 1, 1.5f, 90, 0, 0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], CoordPoint(3, 4));
    FlattenEllipticalArc(points, CoordPoint(3, 4), true, -1, 10, 90, 0, 0);
    EXPECT_TRUE(points.empty());

    // Rotated by 90: the first point of a full ellipse moves to the top.
    FlattenEllipticalArc(points, CoordPoint(0, 0), true, 20, 10, 90, 90, 90);
    EXPECT_EQ(points.front(), CoordPoint(-20, 0));
}

TEST(FlattenEllipticalArc, SweepFinerThanFloatsNearTheEnd)
{
    // A sweep of 1e-5 degrees just below 360: the step cannot advance a float there.
    std::vector<CoordPoint> points;
    FlattenEllipticalArc(points, CoordPoint(0, 0), true, 100, 100, 90.00002f, 90, 0);
    EXPECT_GE(points.size(), 2u);
    EXPECT_LT(points.size(), 16u);
}

} // namespace
