/*
 * Checks how an angular dimension is laid out: which angle is measured, where its one or two arcs
 * begin and how far they sweep, where the witness lines run and what dragging a handle changes.
 * The layout tests build a sketch with Block, call Measure on a layer and read the result back
 * from the sketch's fields. The geometry for segment witness lines and ray picking is called
 * directly on plain points. Points are written (v, h), and angle 0 points along +h.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/AngDimSketchPB.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/geometry/Angles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dim_test;

namespace {

constexpr float kRadius = 100;

// Expected lengths pass through DimLengthToScreen, so the tests can name format lengths such as 5
// without fixing a scale.
float Converted(double length)
{
    return DimLengthToScreen(0, float(length));
}

void ExpectNear(const CoordPoint& a, const CoordPoint& b, const char* what = "")
{
    EXPECT_NEAR(a.v, b.v, 0.01) << what;
    EXPECT_NEAR(a.h, b.h, 0.01) << what;
}

// Lines from the origin at 10 and 50 degrees, 200 long, anchor at the given direction.
AngDimSketchPB Block(float anchor, bool arrowsInside, bool centred, bool reflex)
{
    AngDimSketchPB b;
    b.fStandard.dsType = DimStd::kMetric;
    b.fStandard.dsWitnessExt = 2;
    b.fStandard.dsWitnessLineGap = 1;
    b.fStandard.dsOutsideLineLen = 5;
    b.fStandard.dsDimDimTextGap = 1;
    b.fFormat.fArrowsInside = arrowsInside ? 1 : 0;
    b.fFormat.fTextCentered = centred ? 1 : 0;
    b.fFormat.fWitnessLines = 1;
    b.fFontName = "DejaVu Sans";
    b.fFontSize = 10;
    b.fReflex = reflex;
    b.fFirstPoint = PointAlong(CoordPoint(0, 0), 200, 10);
    b.fSecondPoint = PointAlong(CoordPoint(0, 0), 200, 50);
    // The anchor sets the radius as well as the text direction: fRadius is expected to equal its
    // distance from fVertex, here kRadius.
    b.fLocation = PointAlong(CoordPoint(0, 0), kRadius, anchor);
    b.fVertex = CoordPoint(0, 0);
    return b;
}

TEST(AngularLayout, WhichAngleAndWhichPieces)
{
    // An arc of length s on radius r spans s / r radians. The outside line length of 5 set in
    // Block is converted, divided by the radius and turned into degrees.
    const float e = float(Converted(5) * 57.295779513082 / kRadius);
    struct Case {
        const char* name;
        float anchor;
        bool inside, centred, reflex;
        float value, start, sweep;
        int kind;
        float start2, sweep2;
        int kind2;
    };
    // Sweeps are signed and angles may pass 360. In the reflex row the arc starts at 10 and sweeps
    // -320 to -310, which is the direction 50; the second arc goes from 50 by -20 to the anchor at
    // 30. In the last row the reflex angle runs up from 50 to 370, so 370 stands for the direction
    // 10.
    const Case cases[] = {
        {"acute", 30, true, false, false, 40, 10, 40, 4, 0, 0, 0},
        // The anchor lies outside the reflex angle: the arc is extended to it from the start.
        {"reflex", 30, true, false, true, 320, 10, -320, 4, 50, -20, 1},
        {"text beyond the end", 70, true, false, false, 40, 10, 40, 4, 50, 20, 1},
        {"text before the start", 0, true, false, false, 40, 10, 40, 4, 10, -10, 1},
        {"centred text", 70, true, true, false, 40, 10, 40, 4, 0, 0, 0},
        {"arrows outside", 30, false, false, false, 40, 10, -e, 2, 50, e, 5},
        {"arrows outside, text beyond", 70, false, false, false, 40, 10, -e, 2, 50, 20, 5},
        // The anchor at 30 lies outside the reflex angle, before its start at 50.
        {"arrows outside, reflex", 30, false, false, true, 320, 370, e, 2, 50, -20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DimServices services;
        DimLayer layer;
        AngDimSketchPB b = Block(c.anchor, c.inside, c.centred, c.reflex);
        b.Measure(&layer);
        EXPECT_NEAR(b.fValue, c.value, 1e-3);
        EXPECT_NEAR(b.fArcStart, c.start, 1e-3);
        EXPECT_NEAR(b.fArcSweep, c.sweep, 1e-3);
        EXPECT_EQ(b.fArcKind, c.kind);
        EXPECT_EQ(b.fArc2Kind, c.kind2);
        // Rows with kind2 0 expect no second arc, so their start2 and sweep2 are fillers.
        if (c.kind2 != 0) {
            EXPECT_NEAR(b.fArc2Start, c.start2, 1e-3);
            EXPECT_NEAR(b.fArc2Sweep, c.sweep2, 1e-3);
        }
        EXPECT_NEAR(b.fRadius, kRadius, 1e-3);
        // Centring replaces the anchor's direction and keeps its distance: 70 becomes (10 + 50) /
        // 2 = 30.
        if (c.centred)
            ExpectNear(b.fLocation, PointAlong(CoordPoint(0, 0), kRadius, 30), "moved anchor");
    }
}

// The sweep of an outside arrow line is a length divided by the radius, which at radius 0 would be
// infinite or NaN if it were not handled apart. The value stays 40 because it depends on the
// picked points and not on the anchor.
TEST(AngularLayout, AnchorOnTheVertexMakesAZeroArc)
{
    DimServices services;
    DimLayer layer;
    AngDimSketchPB b = Block(30, false, true, false);
    b.fLocation = b.fVertex;
    b.Measure(&layer);
    EXPECT_EQ(b.fRadius, 0);
    EXPECT_TRUE(std::isfinite(b.fArcSweep));
    EXPECT_TRUE(std::isfinite(b.fArc2Sweep));
    EXPECT_EQ(b.fArcSweep, 0);
    EXPECT_EQ(b.fArc2Sweep, 0);
    EXPECT_NEAR(b.fValue, 40, 1e-3);
}

// One sketch is measured three times with only fFirstPoint changed, so Measure must derive the
// witness line afresh on each call.
TEST(AngularLayout, PointRuleWitnessLines)
{
    DimServices services;
    DimLayer layer;
    const float gap = Converted(1), ext = Converted(2);
    // The picked point beyond the arc: one gap short of it to one extension inside the arc.
    AngDimSketchPB b = Block(30, true, false, false);
    b.Measure(&layer);
    ExpectNear(b.fArcEnd1, PointAlong(CoordPoint(0, 0), kRadius, 10), "arc end");
    ExpectNear(b.fWitness1Start, PointAlong(CoordPoint(0, 0), 200 - gap, 10), "start");
    ExpectNear(b.fWitness1End, PointAlong(CoordPoint(0, 0), kRadius - ext, 10), "end");
    // The arc within one gap of the picked point: nothing drawn.
    b.fFirstPoint = PointAlong(CoordPoint(0, 0), kRadius + gap / 2, 10);
    b.Measure(&layer);
    // Compared exactly: an undrawn line has the same point at both ends, not merely close ones.
    EXPECT_EQ(b.fWitness1Start, b.fWitness1End);
    // A picked point inside the arc: from one gap out to one extension past the arc.
    b.fFirstPoint = PointAlong(CoordPoint(0, 0), 40, 10);
    b.Measure(&layer);
    ExpectNear(b.fWitness1Start, PointAlong(CoordPoint(0, 0), 40 + gap, 10), "inner start");
    ExpectNear(b.fWitness1End, PointAlong(CoordPoint(0, 0), kRadius + ext, 10), "inner end");
}

TEST(AngularLayout, SegmentWitnessLine)
{
    const CoordPoint v(0, 0);
    const float gap = 1, ext = 2, r = 100;
    CoordPoint arcEnd, reference, start, end;
    struct Case {
        const char* name;
        float endA, endB; // distances along +h
        float start, end, reference;
    };
    // With the arc at 100, a segment from 150 outwards gives a line from 150 - 1 = 149 to 100 - 2
    // = 98. A segment crossing the arc needs only the stretch from 98 to 100, or from its own
    // inner end if that is nearer, as with 99. A segment ending at 60 is extended from 61 to 102.
    // When the gap carries the start past the arc, to 100.5, the extension counts from there:
    // 102.5.
    const Case cases[] = {
        {"beyond the arc", 150, 200, 149, 98, 150},
        {"crossing the arc", 50, 150, 98, 100, 98},
        {"crossing near the arc", 99, 150, 99, 100, 99},
        {"inside the arc", 20, 60, 61, 102, 60},
        {"inside, far out gap", 20, 99.5f, 100.5f, 102.5f, 99.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngDimSketchPB::ComputeSegmentWitnessLine(v, r, 0, CoordPoint(0, c.endA),
            CoordPoint(0, c.endB), gap, ext, arcEnd, reference, start, end);
        ExpectNear(arcEnd, CoordPoint(0, r), "arc end");
        ExpectNear(start, CoordPoint(0, c.start), "start");
        ExpectNear(end, CoordPoint(0, c.end), "end");
        ExpectNear(reference, CoordPoint(0, c.reference), "reference");
    }
    // A line through the vertex keeps the half on the arc's side.
    AngDimSketchPB::ComputeSegmentWitnessLine(
        v, r, 0, CoordPoint(0, 150), CoordPoint(0, -300), gap, ext, arcEnd, reference, start, end);
    // The half from 0 to 150 crosses the arc, hence the same 98 to 100 as above; the longer half
    // towards -300 has no effect.
    ExpectNear(start, CoordPoint(0, 98), "through the vertex");
    ExpectNear(end, CoordPoint(0, 100), "through the vertex");
    // The angular tolerance lies between these two pairs: the first is about 0.6 degrees off a
    // straight line, the second about 11.
    EXPECT_TRUE(AngDimSketchPB::PointsOpposite(v, CoordPoint(0, 10), CoordPoint(0.1f, -10)));
    EXPECT_FALSE(AngDimSketchPB::PointsOpposite(v, CoordPoint(0, 10), CoordPoint(-2, -10)));
}

TEST(AngularLayout, TextHandleKeepsTheRadius)
{
    DimServices services;
    DimLayer layer;
    AngDimSketchPB b = Block(30, true, false, false);
    b.Measure(&layer);
    b.TakeSnapshot();
    const CoordPoint anchor = b.fLocation;
    // The second argument is an offset, not a target. Only the direction of anchor plus offset is
    // used; the distance from the vertex stays at kRadius.
    b.MoveHandle(10, CoordPoint(-300, 40), &layer);
    EXPECT_NEAR(std::hypot(b.fLocation.v, b.fLocation.h), kRadius, 1e-3);
    EXPECT_NEAR(PointAngle(b.fLocation), PointAngle(anchor + CoordPoint(-300, 40)), 1e-3);
    EXPECT_EQ(b.fToolStep, 4);
    EXPECT_NEAR((b.fTextRect.left + b.fTextRect.right) / 2, b.fLocation.h, 0.01);
    EXPECT_NEAR((b.fTextRect.top + b.fTextRect.bottom) / 2, b.fLocation.v, 0.01);
    EXPECT_FALSE(b.fText.empty());
    // An arc-end move changes the radius and keeps the anchor's direction.
    b.MoveHandle(3, CoordPoint(0, 50), &layer);
    // The offset is added to fStartArcEnd1. For an arc end at radius 100 and 10 degrees, h grows
    // from about 98.5 to 148.5 while v keeps its size of about 17.4, so the radius becomes about
    // 149.5.
    EXPECT_NEAR(b.fRadius, std::hypot(b.fStartArcEnd1.v, b.fStartArcEnd1.h + 50), 1e-3);
    EXPECT_EQ(b.fToolStep, 7);
}

// The arguments are the click, the vertex and the two segment ends. A click at h 20 picks the end
// at 300, one at -20 the end at -50, and one at 400 comes back itself. The last segment spans 80
// in v but only 3 in h, so v decides there.
TEST(AngularLayout, PickRayPointTakesTheFarthestOnTheClickSide)
{
    const CoordPoint v(0, 0);
    // A level segment from -50 to 300 through the vertex.
    ExpectNear(PickRayPoint(CoordPoint(0, 20), v, CoordPoint(0, -50), CoordPoint(0, 300)),
        CoordPoint(0, 300));
    ExpectNear(PickRayPoint(CoordPoint(0, -20), v, CoordPoint(0, -50), CoordPoint(0, 300)),
        CoordPoint(0, -50));
    // Neither end beyond the click.
    ExpectNear(PickRayPoint(CoordPoint(0, 400), v, CoordPoint(0, -50), CoordPoint(0, 300)),
        CoordPoint(0, 400));
    // A steep segment is judged along v.
    ExpectNear(PickRayPoint(CoordPoint(30, 1), v, CoordPoint(10, 2), CoordPoint(90, 5)),
        CoordPoint(90, 5));
}

} // namespace
