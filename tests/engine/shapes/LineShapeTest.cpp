/*
 * Exercises a two-point line shape through its public calls: geometry, hit testing, resizing,
 * transforms, splitting, path building, drawing and stream records. Most tests build a line
 * through the fixture, which ties it to a recording layer and works out its extents, then act on
 * it and compare vertices, extents or recorded calls. Points are written vertical coordinate first
 * and rectangles as top, left, bottom, right, with the vertical growing downwards. Several tests
 * keep reusing one line, layer or options record, so their later expectations depend on what the
 * earlier steps left there.
 */
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"

#include "engine/shapes/LineEndRecordingIS.h"
#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using line_test::RecordingIS;
using shape_test::Bytes;

// Absolute tolerance in drawing units for results that go through square roots, angles or scaling;
// values that floats hold exactly are mostly compared with EXPECT_EQ instead.
constexpr float kNear = 2e-3f;

// Checks the two coordinates separately so that a failure names the axis. The checks are
// non-fatal, so the calling test goes on.
void ExpectNear(const CoordPoint& got, const CoordPoint& want)
{
    EXPECT_NEAR(got.v, want.v, kNear) << "v";
    EXPECT_NEAR(got.h, want.h, kNear) << "h";
}

// A border of 2 leaves the line's ends where they are; 3 lengthens them by half the pen width, as
// the extents and redraw tests show.
PenModel Pen(float width, int end1 = 0, int end2 = 0, int border = 2)
{
    PenModel pen(1, 2, 0.0f, 1.0f);
    pen.SetWidth(width);
    pen.SetEndCaps(end1, end2);
    pen.fAlignment = border;
    return pen;
}

// The layer is a fixture member, so it outlives the lines, which are locals of the test bodies and
// hold a pointer to it.
class LineShapeTest : public testing::Test {
protected:
    // Takes the points by value because the constructor wants addresses. The layer must be set
    // before RecalcExtents, since its scale and its line weight setting both enter the extents.
    std::unique_ptr<CQLLineShape> Line(CoordPoint p, CoordPoint q, const PenModel& pen = Pen(1))
    {
        auto line = std::make_unique<CQLLineShape>(&p, &q, &pen, 0);
        line->SetSurfaceManager(&fLayer);
        line->RecalcExtents();
        return line;
    }
    // The queue of tidy-up tasks lives outside the fixture, so it is emptied here to keep one
    // test's tasks from reaching the next.
    void TearDown() override { DiscardTidyUpTasks(); }

    shape_test::RecordingLayer fLayer;
};

TEST_F(LineShapeTest, Vertices)
{
    // Only indices 0 and 1 exist. Reading a point outside that range gives (0, 0), while asking
    // for a vertex pointer outside it gives the first vertex rather than null.
    auto line = Line(CoordPoint(1, 2), CoordPoint(3, 4));
    EXPECT_EQ(line->fShapeType, 1);
    EXPECT_EQ(line->GetNumShapePoints(), 2);
    EXPECT_EQ(line->GetShapePoint(1), CoordPoint(3, 4));
    EXPECT_EQ(line->GetShapePoint(2), CoordPoint(0, 0));
    EXPECT_EQ(line->GetShapePoint(-1), CoordPoint(0, 0));
    EXPECT_EQ(line->GetShapeDBPoint(2), &line->fPoints[0]);
    EXPECT_EQ(line->GetShapeDBPointConst(-7), &line->fPoints[0]);
    EXPECT_EQ(line->fPoints[0].GetType(), 129);

    // A write outside the range is dropped. It must not follow the pointer fallback above, or the
    // first vertex would become (9, 9).
    line->SetShapeDBPoint(2, DBPoint(CoordPoint(9, 9), 129, 0));
    EXPECT_EQ(line->GetShapePoint(0), CoordPoint(1, 2));
    line->SetShapePoint(1, CoordPoint(5, 6));
    EXPECT_EQ(line->GetShapePoint(1), CoordPoint(5, 6));

    // With no vertex flagged as datum the first one serves. The centre is the midpoint of the
    // current ends: (1, 2) and (5, 6) average to (3, 4).
    EXPECT_EQ(line->GetDatumVertex(nullptr), &line->fPoints[0]);
    EXPECT_EQ(line->GetDatumCenter(nullptr), CoordPoint(3, 4));
    EXPECT_EQ(line->GetRotationCenter(), CoordPoint(3, 4));
    EXPECT_FALSE(line->IsClosed());
    // Of the kinds 0 to 7 a line refuses 0, 2 and 5 and supports the other five; the kind is
    // streamed so that a failure tells which one changed.
    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_EQ(line->SupportsAttribute(kind), kind != 0 && kind != 2 && kind != 5) << kind;
}

TEST_F(LineShapeTest, Constructors)
{
    // A default line already has its shape type, and its angle step and reserved value start at 0.
    const CQLLineShape plain;
    EXPECT_EQ(plain.fShapeType, 1);
    EXPECT_EQ(plain.fAngleStep, 0);
    EXPECT_EQ(plain.fReservedDouble, 0);

    LongLineSkPBlock block;
    block.fStart = CoordPoint(1, 1);
    block.fEnd = CoordPoint(5, 9);
    // Deliberately wider than the bounds of the two ends, which would be (1, 1, 5, 9). Getting
    // this rectangle back shows that the block's extents are copied, not worked out again.
    block.fExtent = CoordRect(0, 0, 6, 10);
    block.fPenModel = Pen(3);
    block.fPenShape = 2;
    block.fLineFlag = 1;
    block.fAngleStep = 15;
    std::unique_ptr<CQLLineShape> made(CreateLineShapeFromSketchBlock(&block));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetShapePoint(0), CoordPoint(1, 1));
    EXPECT_EQ(made->GetShapePoint(1), CoordPoint(5, 9));
    EXPECT_EQ(made->fPoints[1].GetType(), 129);
    EXPECT_EQ(made->fAngleStep, 15);
    EXPECT_EQ(made->GetExtents(), CoordRect(0, 0, 6, 10));
    EXPECT_EQ(made->GetPenWidth(), 3);
    EXPECT_EQ(made->GetPenStyle(), 2);
    // A null block makes the factory return null, whereas the constructor below accepts null and
    // leaves a line with angle step 0.
    EXPECT_EQ(CreateLineShapeFromSketchBlock(nullptr), nullptr);

    // The cast selects the constructor that takes a sketch block; a bare nullptr would not say
    // which pointer type is meant.
    const CQLLineShape fromNothing(static_cast<const LongLineSkPBlock*>(nullptr));
    EXPECT_EQ(fromNothing.fAngleStep, 0);

    const CoordPoint p(0, 0), q(4, 8);
    const PenModel pen = Pen(2);
    const CQLLineShape between(&p, &q, &pen, 3);
    // These are the bare bounds of the two points, with no room for the pen of width 2: the
    // constructor alone does not add it, only RecalcExtents does.
    EXPECT_EQ(const_cast<CQLLineShape&>(between).GetExtents(), CoordRect(0, 0, 4, 8));
    EXPECT_EQ(const_cast<CQLLineShape&>(between).GetPenStyle(), 3);
}

TEST_F(LineShapeTest, ExtentsHoldThePenAndTheMarks)
{
    struct Case {
        PenModel pen;
        float scale;
        bool zoomed;
        CoordRect want;
    };
    PenModel marked = Pen(1, 1, 0);
    marked.SetEndCap1Ratio(2);
    // Half the weight drops its fraction before the one is added: width 5 gives 2 + 1 = 3, width 1
    // gives 0 + 1 = 1. At scale 0.5 that 1 becomes 2 drawing units. In the last case width 4 gives
    // 3 across the line and 2 more along it, hence 5.
    const Case cases[] = {
        {Pen(1), 1, false, CoordRect(-1, -1, 1, 101)}, // half the weight plus one
        {Pen(5), 1, false, CoordRect(-3, -3, 3, 103)},
        {Pen(5), 1, true, CoordRect(-5, -5, 5, 105)}, // the whole weight
        {Pen(1), 0.5f, false, CoordRect(-2, -2, 2, 102)}, // surface units at a small scale
        {marked, 1, false, CoordRect(-11, -11, 11, 111)}, // plus the reach of the marks
        {Pen(4, 0, 0, 3), 1, false, CoordRect(-3, -5, 3, 105)}, // ends lengthened outside
    };
    for (const Case& c : cases) {
        // Both settings have to be in place before Line runs, because it computes the extents
        // while building the line.
        fLayer.fScale = c.scale;
        fLayer.fZoomLineWeights = c.zoomed;
        auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100), c.pen);
        const CoordRect r = line->GetExtents();
        EXPECT_NEAR(r.top, c.want.top, kNear);
        EXPECT_NEAR(r.left, c.want.left, kNear);
        EXPECT_NEAR(r.bottom, c.want.bottom, kNear);
        EXPECT_NEAR(r.right, c.want.right, kNear);
    }
}

TEST_F(LineShapeTest, HitTestBand)
{
    // The line runs horizontally from h = 0 to h = 100. The band also reaches past the ends by the
    // same 3 units, so 103 hits and 103.5 misses.
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    // A one-unit pen takes clicks within 3 surface units.
    EXPECT_TRUE(line->HitTest(CoordPoint(3, 50), nullptr));
    EXPECT_TRUE(line->HitTest(CoordPoint(-3, 50), nullptr));
    EXPECT_FALSE(line->HitTest(CoordPoint(3.5f, 50), nullptr));
    EXPECT_TRUE(line->HitTest(CoordPoint(0, 103), nullptr));
    EXPECT_FALSE(line->HitTest(CoordPoint(0, 103.5f), nullptr));
    EXPECT_TRUE(line->HitTestOutline(CoordPoint(2, 0), nullptr));

    // A wider pen widens the band; so does a smaller scale, in drawing units.
    line->fPenModel.SetWidth(10);
    // The extents were not recalculated after the pen was widened, so the band has to come from
    // the pen's current width and not from the stored rectangle.
    EXPECT_TRUE(line->HitTest(CoordPoint(6, 50), nullptr));
    EXPECT_FALSE(line->HitTest(CoordPoint(6.5f, 50), nullptr));
    line->fPenModel.SetWidth(1);
    fLayer.fScale = 0.5f;
    // At scale 0.5, six drawing units are three surface units, which is just inside the band of
    // the one-unit pen.
    EXPECT_TRUE(line->HitTest(CoordPoint(6, 50), nullptr));

    // Diagonal lines.
    fLayer.fScale = 1;
    auto diagonal = Line(CoordPoint(0, 0), CoordPoint(100, 100));
    // The first point lies about 0.7 from the line and the second about 14, measured at right
    // angles to it. Both are inside the bounding box, so testing the box alone would accept the
    // second.
    EXPECT_TRUE(diagonal->HitTest(CoordPoint(50, 51), nullptr));
    EXPECT_FALSE(diagonal->HitTest(CoordPoint(50, 70), nullptr));

    // A line on no layer measures at scale 1.
    line->SetSurfaceManager(nullptr);
    EXPECT_TRUE(line->HitTest(CoordPoint(3, 50), nullptr));

    CoordPoint start, end;
    // -9 is no valid index, so the checks below can only pass if the call writes both values.
    long startIndex = -9, endIndex = -9;
    EXPECT_TRUE(line->FindEdgeAtPoint(CoordPoint(1, 10), &start, &end, &startIndex, &endIndex));
    EXPECT_EQ(start, CoordPoint(0, 0));
    EXPECT_EQ(end, CoordPoint(0, 100));
    // The indices run opposite to the points: start holds the position of vertex 0 but comes with
    // index 1, and end holds that of vertex 1 with index 0.
    EXPECT_EQ(startIndex, 1);
    EXPECT_EQ(endIndex, 0);
    // Each output pointer may be null when the caller only wants to know whether an edge was hit.
    EXPECT_TRUE(line->FindEdgeAtPoint(CoordPoint(1, 10), nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(line->FindEdgeAtPoint(CoordPoint(20, 10), &start, &end, &startIndex, &endIndex));
}

TEST_F(LineShapeTest, Handles)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    HandleHitRecord hit;
    // Mode 0 looks for a vertex inside the rectangle and makes fPoint point at the line's own
    // vertex, not at a copy. The line's middle is no handle in this mode, so the second rectangle
    // finds nothing.
    EXPECT_TRUE(line->FindHandle(&hit, CoordRect(-2, 98, 2, 102), 0));
    EXPECT_EQ(hit.fPoint, &line->fPoints[1]);
    EXPECT_FALSE(line->FindHandle(&hit, CoordRect(-2, 40, 2, 60), 0));

    DBPoint query(CoordPoint(1, 30), 0, 0);
    // In modes 1 and 2 fPoint is both input and output: the call reads the query position and
    // writes the found one through the same pointer. It must be pointed at a local first, since
    // mode 0 left it on a vertex of the line.
    hit.fPoint = &query;
    EXPECT_TRUE(line->FindHandle(&hit, CoordRect(), 1));
    EXPECT_EQ(query.GetCoordPoint(), CoordPoint(0, 0)); // the nearer end
    query.SetCoordPoint(CoordPoint(1, 70));
    EXPECT_TRUE(line->FindHandle(&hit, CoordRect(), 1));
    EXPECT_EQ(query.GetCoordPoint(), CoordPoint(0, 100));
    query.SetCoordPoint(CoordPoint(1, 30));
    // Mode 2 answers with the midpoint wherever along the line the query is, here 30 out of 100. A
    // query too far from the line fails and keeps its position.
    EXPECT_TRUE(line->FindHandle(&hit, CoordRect(), 2));
    EXPECT_EQ(query.GetCoordPoint(), CoordPoint(0, 50)); // the middle
    query.SetCoordPoint(CoordPoint(40, 30));
    EXPECT_FALSE(line->FindHandle(&hit, CoordRect(), 2));
    EXPECT_EQ(query.GetCoordPoint(), CoordPoint(40, 30));

    // fAccept is the number of the offer to take, counted from 1. As the count is raised before
    // the comparison, 0 matches no offer.
    struct Offered {
        int fAccept;
        int fSeen = 0;
    };
    // Returning true takes the offered handle and ends the enumeration; returning false asks for
    // the next one.
    auto callback = [](const CoordPoint&, int type, void* context, long extra) {
        auto* offered = static_cast<Offered*>(context);
        EXPECT_EQ(type, 129);
        EXPECT_EQ(extra, 5);
        return ++offered->fSeen == offered->fAccept;
    };
    Offered second {2};
    EnumeratedHandle out;
    // The second offer is vertex 1, reported as handle 2 because handles count from 1. The
    // opposite end comes along as fOtherPoint.
    EXPECT_TRUE(line->EnumerateHandles(callback, &second, &out, 5));
    EXPECT_EQ(out.fConstraint, 1);
    EXPECT_EQ(out.fIsVertex, 1);
    EXPECT_EQ(out.fHandle, 2);
    EXPECT_EQ(out.fPoint, CoordPoint(0, 100));
    EXPECT_EQ(out.fOtherPoint, CoordPoint(0, 0));
    Offered none {0};
    line->fAngleStep = 15;
    EnumeratedHandle untouched;
    EXPECT_FALSE(line->EnumerateHandles(callback, &none, &untouched, 5));
    // When no offer is taken, both ends have been shown and the call returns false.
    EXPECT_EQ(none.fSeen, 2);
    EXPECT_EQ(untouched.fConstraint, 2);
    EXPECT_EQ(untouched.fHandle, 0);
}

TEST_F(LineShapeTest, ResizeKeepsTheAngleStepAndSnapsToTheGrid)
{
    // Each component of a unit vector at 45 degrees. The line below points along (-s, s), so a
    // drag moves the end by its projection on that direction: (-3, 4) gives 3s + 4s = 7s, about
    // 4.95.
    const float s = std::sqrt(0.5f);
    struct Case {
        int16_t step;
        CoordPoint drag;
        bool snap;
        float along; // how far the end moves along the line; NaN: by the whole drag
    };
    // A drag of (3, -4) projects to -4.95. Snapping its magnitude and restoring the sign gives -4,
    // where rounding downwards would give -6.
    const Case cases[] = {
        {45, CoordPoint(-3, 4), false, 7 * s},
        {45, CoordPoint(-3, 4), true, 4}, // 4.95 snapped to the step 2
        {45, CoordPoint(3, -4), true, -4}, // negative: snapped by magnitude
        {45, CoordPoint(3, 3), false, 0}, // across the line: no move
        {0, CoordPoint(-3, 4), true, NAN}, // no step: the grid is not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "drag " << c.drag.v << "," << c.drag.h << " snap " << c.snap);
        auto line = Line(CoordPoint(0, 0), CoordPoint(-10, 10));
        line->fAngleStep = c.step;
        ResizeAction action(&fLayer);
        action.fParams.fHandle = 2;
        action.fParams.fOffset = c.drag;
        action.fParams.fSnap = c.snap;
        // The grid step is a ratio, here 2 / 1 = 2 units.
        action.fParams.fGrid.fNumerator = 2;
        action.fParams.fGrid.fDenominator = 1;
        EXPECT_TRUE(line->Resize(&action));
        EXPECT_EQ(line->GetShapePoint(0), CoordPoint(0, 0));
        // NaN marks the case of a free drag and has to be tested with isnan, as it never equals
        // itself. For a distance of 4 the end goes to about (-12.83, 12.83).
        const CoordPoint want = std::isnan(c.along)
            ? CoordPoint(-10, 10) + c.drag
            : CoordPoint(-10 - c.along * s, 10 + c.along * s);
        ExpectNear(line->GetShapePoint(1), want);
    }

    // Handle 1 moves the start; the extents follow.
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    // Handles count from 1, so handle 1 is vertex 0. Resize also renews the extents: the left edge
    // is -5 less the 1 for the pen.
    ResizeAction action(&fLayer);
    action.fParams.fHandle = 1;
    action.fParams.fOffset = CoordPoint(0, -5);
    line->Resize(&action);
    EXPECT_EQ(line->GetShapePoint(0), CoordPoint(0, -5));
    EXPECT_EQ(line->GetExtents().left, -6);
}

TEST_F(LineShapeTest, ApplyResizeParamsTurnsTypedValuesIntoADrag)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    line->fAngleStep = 45;
    // The call fills in this record and may change the angle step, but does not move the line. The
    // next call therefore still measures from the end at (0, 10).
    ResizeParams record;
    record.fHandle = 2;
    TypedResizeValues values;
    values.fAbsolute = true;
    values.fPoint.x = 20; // length
    values.fPoint.y = 90; // angle, a multiple of the step
    EXPECT_TRUE(line->ApplyResizeParams(&record, DoublePoint(), values));
    EXPECT_EQ(line->fAngleStep, 45);
    // Length 20 at 90 degrees puts the end at (-20, 0), as angles turn upwards and the vertical
    // grows downwards. The offset is that target less the present end (0, 10).
    ExpectNear(record.fOffset, CoordPoint(-20, -10));
    EXPECT_EQ(record.fHandle, 2);

    values.fPoint.y = 30; // not a multiple: the step is dropped
    EXPECT_TRUE(line->ApplyResizeParams(&record, DoublePoint(), values));
    EXPECT_EQ(line->fAngleStep, 0);
    // At 30 degrees the target is (-20 sin 30, 20 cos 30), about (-10, 17.32), so the end moves by
    // (-10, 7.32).
    ExpectNear(record.fOffset, CoordPoint(-10, 20 * std::sqrt(0.75f) - 10));

    // Handle -1 on a line whose end carries the datum moves the start, from the fixed end.
    line->fPoints[1].SetDatumVertex(true);
    record.fHandle = -1;
    values.fAbsolute = false;
    values.fPoint.x = 5; // five longer
    values.fPoint.y = 0; // in the same direction
    EXPECT_TRUE(line->ApplyResizeParams(&record, DoublePoint(), values));
    // The -1 has been replaced by the handle really meant, so the record can go straight to
    // Resize. Seen from the fixed end at h = 10, a length of 10 + 5 puts the start at h = -5.
    EXPECT_EQ(record.fHandle, 1);
    ExpectNear(record.fOffset, CoordPoint(0, -5));
    ResizeAction action(&fLayer);
    action.fParams = record;
    line->Resize(&action);
    ExpectNear(line->GetShapePoint(0), CoordPoint(0, -5));
    EXPECT_FALSE(line->ApplyResizeParams(nullptr, DoublePoint(), values));
}

TEST_F(LineShapeTest, FlipRotateMapAndMirror)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(10, 20));
    line->fAngle = 30;
    // The sums are those of the two ends, twice the midpoint. A mirrored coordinate is the sum
    // less the old one, so h turns 0 into 20 and 20 into 0, and v stays in a horizontal flip.
    FlipAction flip(&fLayer, kFlipHorizontal);
    EXPECT_TRUE(line->Flip(&flip));
    EXPECT_EQ(flip.fMirrorSums, CoordPoint(10, 20)); // its own midpoint
    EXPECT_EQ(line->GetShapePoint(0), CoordPoint(0, 20));
    EXPECT_EQ(line->GetShapePoint(1), CoordPoint(10, 0));
    EXPECT_EQ(line->fAngle, MirrorAngle(30, kFlipHorizontal));
    EXPECT_EQ(line->GetExtents().right, 21);

    // Inside a group the group's sums are used.
    shape_test::TestContainer group;
    line->SetOwner(&group);
    FlipAction vertical(&fLayer, kFlipVertical, CoordPoint(100, 0));
    line->Flip(&vertical);
    EXPECT_EQ(vertical.fMirrorSums, CoordPoint(100, 0));
    // The start was at (0, 20) after the first flip; the vertical one gives 100 - 0 = 100 and
    // leaves h alone.
    EXPECT_EQ(line->GetShapePoint(0), CoordPoint(100, 20));
    // The group is declared after the line and so is destroyed first; without this the line would
    // be left pointing at a dead owner.
    line->SetOwner(nullptr);

    auto turned = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    RotateAction rotate(0, &fLayer, 1, CoordPoint(0, 0), 90);
    turned->Rotate(&rotate);
    ExpectNear(turned->GetShapePoint(1), CoordPoint(-10, 0)); // a quarter turn up
    EXPECT_NEAR(turned->GetExtents().top, -11, kNear);

    auto mapped = Line(CoordPoint(0, 0), CoordPoint(10, 10));
    MapAction map(&fLayer, CoordRect(0, 0, 10, 10), CoordRect(0, 0, 20, 40), 0);
    mapped->Map(&map);
    // The source is 10 by 10 and the target 20 by 40, so v is scaled by 2 and h by 4.
    EXPECT_EQ(mapped->GetShapePoint(1), CoordPoint(20, 40));

    auto mirrored = Line(CoordPoint(1, 0), CoordPoint(1, 10));
    mirrored->MirrorAcrossLine(CoordPoint(0, -5), CoordPoint(0, 5)); // about the horizontal axis
    ExpectNear(mirrored->GetShapePoint(0), CoordPoint(-1, 0));
    ExpectNear(mirrored->GetShapePoint(1), CoordPoint(-1, 10));
    EXPECT_NEAR(mirrored->GetExtents().top, -2, kNear);
}

TEST_F(LineShapeTest, SplitCloneAndDeleteVertex)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    // A link on the original shows below that neither the split pieces nor the clone inherit it,
    // and that the original keeps its own.
    line->InsertLink(PropListElem {7, 1, 0, 1, 2, 0, nullptr});
    std::vector<CQLShape*> pieces;
    line->SplitAtPoint(CoordPoint(0, 4), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    // The caller owns the pieces. The part from the split point to the end comes first, the part
    // from the start second, and the line itself is left whole for the clone below.
    std::unique_ptr<CQLShape> first(pieces[0]), second(pieces[1]);
    EXPECT_EQ(first->fShapeType, 1);
    EXPECT_EQ(first->GetShapePoint(0), CoordPoint(0, 4));
    EXPECT_EQ(first->GetShapePoint(1), CoordPoint(0, 10));
    EXPECT_EQ(second->GetShapePoint(0), CoordPoint(0, 0));
    EXPECT_EQ(second->GetShapePoint(1), CoordPoint(0, 4));
    EXPECT_EQ(first->fLinks.GetCount(), 0u);
    EXPECT_EQ(second->GetExtents().right, 5);

    DuplicateParams params;
    params.fOffset = CoordPoint(1, 2);
    params.fRatio = LongRatio {2, 1};
    DuplicateAction duplicate(&fLayer, &fLayer, params);
    std::unique_ptr<CQLShape> copy(line->Clone(&duplicate));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetShapePoint(0), CoordPoint(1, 2));
    // The ratio is applied before the offset: 10 * 2 + 2 = 22. The other order would give 24.
    EXPECT_EQ(copy->GetShapePoint(1), CoordPoint(1, 22));
    EXPECT_EQ(copy->GetExtents().right, 23);
    EXPECT_EQ(copy->fLinks.GetCount(), 0u);
    EXPECT_EQ(line->fLinks.GetCount(), 1u);

    std::vector<CQLShape*> none;
    // A line cannot do without either vertex, so deleting one yields no pieces.
    line->DeleteVertex(none, line->GetShapePoint(0));
    EXPECT_TRUE(none.empty());
}

TEST_F(LineShapeTest, Intersections)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    std::vector<CoordPoint> out;
    line->IntersectionsWithLine(CoordPoint(-5, 4), CoordPoint(5, 4), out, nullptr);
    ASSERT_EQ(out.size(), 1u);
    ExpectNear(out[0], CoordPoint(0, 4));
    out.clear();
    line->IntersectionsWithLine(
        CoordPoint(-5, 14), CoordPoint(5, 14), out, nullptr); // beyond the end
    // The output is not cleared between these two calls; the check after them covers both, since
    // the calls append.
    line->IntersectionsWithLine(CoordPoint(1, 0), CoordPoint(1, 10), out, nullptr); // parallel
    EXPECT_TRUE(out.empty());

    // A circle of radius 3 about (0, 5) meets the line at h = 2 and 8.
    line->IntersectionsWithEllipse(CoordPoint(0, 5), CoordPoint(3, 3), 0, out, nullptr);
    ASSERT_EQ(out.size(), 2u);
    // The smaller and larger value are compared because the order of the two crossings is not
    // relied on.
    EXPECT_NEAR(std::min(out[0].h, out[1].h), 2, kNear);
    EXPECT_NEAR(std::max(out[0].h, out[1].h), 8, kNear);
    // An ellipse 2 high and 4 wide, turned a quarter: its long axis stands upright.
    out.clear();
    line->IntersectionsWithEllipse(CoordPoint(0, 5), CoordPoint(2, 4), 90, out, nullptr);
    ASSERT_EQ(out.size(), 2u);
    // The quarter turn puts the half-axis of 2 along the line, so the crossings are at 5 - 2 = 3
    // and 7. Left unturned, the nearer one would be at 1.
    EXPECT_NEAR(std::min(out[0].h, out[1].h), 3, kNear);
    out.clear();
    // This circle spans h from 17 to 23. The line extended would cross it, but the segment ends at
    // 10.
    line->IntersectionsWithEllipse(CoordPoint(0, 20), CoordPoint(3, 3), 0, out, nullptr);
    EXPECT_TRUE(out.empty());
}

TEST_F(LineShapeTest, PathsAndRegions)
{
    // A region needs area, so the line becomes a strip one unit thick, widened along h when it is
    // mostly vertical and along v when mostly horizontal. The log writes h before v.
    auto line = Line(CoordPoint(0, 0), CoordPoint(10, 2)); // mostly vertical
    shape_test::PathLog region;
    line->AddOutlineToRegion(&region, nullptr);
    EXPECT_EQ(region.fOps,
        (std::vector<std::string> {
            "begin", "move 0,0", "line 2,10", "line 3,10", "line 1,0", "close"}));

    auto diagonal = Line(CoordPoint(0, 0), CoordPoint(5, 5)); // 45 degrees counts as vertical
    shape_test::PathLog d;
    diagonal->AddOutlineToRegion(&d, nullptr);
    EXPECT_EQ(d.fOps[3], "line 6,5");

    auto flat = Line(CoordPoint(0, 0), CoordPoint(2, 10));
    BezierPathOptions reversed;
    reversed.fReverse = true;
    shape_test::PathLog f;
    flat->AddOutlineToRegion(&f, &reversed);
    EXPECT_EQ(f.fOps,
        (std::vector<std::string> {
            "begin", "move 10,2", "line 0,0", "line 0,1", "line 10,3", "close"}));

    // Continuing a path adds just the segment to the far end. There is no begin, move or close, so
    // the path must already stand at the line's start.
    BezierPathOptions continuing;
    continuing.fContinuePath = true;
    shape_test::PathLog c;
    flat->AddOutlineToRegion(&c, &continuing);
    EXPECT_EQ(c.fOps, (std::vector<std::string> {"line 10,2"}));

    RecordingIS is;
    // One options record serves the calls below. Each call leaves its final point in fLastPoint,
    // and the next one compares its own start with it to decide whether a connecting segment is
    // needed.
    BezierPathOptions options;
    options.fNewSubpath = true;
    flat->AppendToPath(&is, &options);
    EXPECT_EQ(is.Names(), "move line");
    EXPECT_EQ(options.fLastPoint, CoordPoint(2, 10));
    options.fNewSubpath = false;
    auto next = Line(CoordPoint(2, 10), CoordPoint(7, 7));
    is.Clear();
    next->AppendToPath(&is, &options); // joins at the last point
    EXPECT_EQ(is.Names(), "line");
    options.fReverse = true;
    is.Clear();
    flat->AppendToPath(&is, &options); // backwards from (2, 10), away from the last point
    // The path stood at (7, 7) after the previous line, so the first segment leads to (2, 10) and
    // the second runs the line backwards.
    EXPECT_EQ(is.Names(), "line line");
    EXPECT_EQ(is.PathPoints()[0], CoordPoint(2, 10));
    EXPECT_EQ(options.fLastPoint, CoordPoint(0, 0));
}

TEST_F(LineShapeTest, RedrawTrimsForMarksAndDrawsThem)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100), Pen(1, 3, 0));
    RecordingIS is;
    RedrawParams params;
    line->Redraw(&is, nullptr, &params);
    std::vector<CoordPoint> points = is.PathPoints();
    ASSERT_GE(points.size(), 2u);
    ExpectNear(points[0], CoordPoint(0, 7)); // pulled back for the arrowhead
    ExpectNear(points[1], CoordPoint(0, 100));
    // Two points for the stroke and five for each of the two passes over the mark: 2 + 2 * 5 = 12.
    EXPECT_EQ(points.size(), 12u); // then the mark, laid twice
    ExpectNear(points[2], CoordPoint(0, 0)); // its tip at the true end

    auto outside = Line(CoordPoint(0, 0), CoordPoint(0, 100), Pen(4, 0, 0, 3));
    is.Clear();
    outside->Redraw(&is, nullptr, &params);
    points = is.PathPoints();
    ASSERT_EQ(points.size(), 2u);
    // Half the pen width of 4 is added at each end, so the stroke runs from -2 to 102.
    EXPECT_NEAR(points[0].h, -2, kNear);
    EXPECT_NEAR(points[1].h, 102, kNear);
    EXPECT_EQ(is.Count("stroke"), 1);
}

TEST_F(LineShapeTest, ResizeFeedback)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    line->fPenModel.fOpacity = 0.8f;

    struct Reported {
        int fCalls = 0;
        CoordPoint fEnds[2];
    } reported;
    ResizeFeedbackParams feedback;
    feedback.fHandle = 2;
    feedback.fOffset = CoordPoint(5, 0);
    feedback.fCallbackMode = 1;
    feedback.fUserData = &reported;
    // ASSERT_EQ returns from the function it stands in, here the lambda, so a wrong count skips
    // the copies below without ending the test.
    feedback.fCallback = [](void* data, const ResizeFeedbackReport& report) {
        auto* r = static_cast<Reported*>(data);
        ++r->fCalls;
        ASSERT_EQ(report.fPointCount, 2u);
        r->fEnds[0] = report.fPoints[0];
        r->fEnds[1] = report.fPoints[1];
    };
    RecordingIS is;
    feedback.fImagingSystem = &is;
    line->DrawResizeFeedback(&feedback);
    EXPECT_EQ(reported.fCalls, 1);
    EXPECT_EQ(reported.fEnds[1], CoordPoint(5, 10));
    // In callback mode the moved ends are reported and nothing is drawn; with mode 0 below the
    // same drag is drawn.
    EXPECT_TRUE(is.fCalls.empty());

    feedback.fCallbackMode = 0;
    line->DrawResizeFeedback(&feedback);
    const auto alphas = is.Find("alpha");
    ASSERT_EQ(alphas.size(), 1u);
    // The feedback is drawn at 0.375 of the pen's own opacity, 0.8 * 0.375 = 0.3, and the line's
    // pen still reads 0.8 afterwards.
    EXPECT_FLOAT_EQ(float(alphas[0]->fArgs[0]), 0.8f * 0.375f);
    const std::vector<CoordPoint> points = is.PathPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], CoordPoint(5, 10));
    EXPECT_EQ(feedback.fDrawn, 1);
    EXPECT_EQ(line->GetShapePoint(1), CoordPoint(0, 10)); // the line itself stays
    EXPECT_EQ(line->fPenModel.fOpacity, 0.8f);

    is.Clear();
    // A drag of zero draws nothing at all.
    feedback.fOffset = CoordPoint(0, 0);
    line->DrawResizeFeedback(&feedback);
    EXPECT_TRUE(is.fCalls.empty());
}

TEST_F(LineShapeTest, RecordOfEightyClassDataBytes)
{
    auto line = Line(CoordPoint(1.5f, -2), CoordPoint(3, 4));
    line->fAngleStep = 15;
    line->fReservedDouble = 0.25;
    // Both reserved integers are given values here to show that they are not written: the expected
    // bytes hold 0 for each.
    line->fReserved16 = 9;
    line->fReserved32 = 10;
    line->fPoints[0].SetDatumVertex(true);
    line->fDatum = CoordPoint(1.5f, -2);

    QLMemoryStream out;
    line->WriteToStream(&out);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(out);
    ASSERT_EQ(bytes.size(), 166u + 80 + 8);

    // The 80 bytes are 2 + 8 for the angle step and reserved double, 32 for each of the two
    // vertices, and 2 + 4 for the reserved integers. A vertex is three doubles, an int32, the
    // type, the datum flag and an int16.
    Bytes classData;
    classData.I16(15).F64(0.25);
    classData.F64(1.5).F64(-2).F64(0).I32(0).U8(129).U8(1).I16(0);
    classData.F64(3).F64(4).F64(0).I32(0).U8(129).U8(0).I16(0);
    classData.I16(0).I32(0);
    ASSERT_EQ(classData.Size(), 80u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 166, bytes.begin() + 246), classData.Data());
    Bytes tail;
    tail.I64(0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 246, bytes.end()), tail.Data());
    Bytes prefix;
    // The second value is the length of what follows the 12-byte prefix: 254 - 12 = 242.
    prefix.I32(1).I32(int32_t(bytes.size()) - 12).I32(0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), prefix.Data());

    // Read back after the prefix; the reserved fields come back as 0.
    std::vector<uint8_t> stored = bytes;
    stored[244] = 0x7F; // a reserved int32 that reads as non-zero
    QLMemoryStream in = shape_test::StreamOf(stored);
    in.SetMarker(12, kFromStart);
    CQLLineShape read(&in, 1);
    // The constructor stops after the class data, at 166 + 80 = 246, and leaves the last 8 bytes
    // unread.
    EXPECT_EQ(in.GetMarker(), 246);
    EXPECT_EQ(read.fShapeType, 1);
    EXPECT_EQ(read.fAngleStep, 15);
    EXPECT_EQ(read.fReservedDouble, 0.25);
    EXPECT_EQ(read.fReserved16, 0);
    EXPECT_EQ(read.fReserved32, 0);
    EXPECT_EQ(read.GetShapePoint(0), CoordPoint(1.5f, -2));
    EXPECT_EQ(read.GetShapePoint(1), CoordPoint(3, 4));
    EXPECT_TRUE(read.fPoints[0].IsDatumVertex());
    EXPECT_FALSE(read.fPoints[1].IsDatumVertex());
    EXPECT_EQ(read.fPoints[1].GetType(), 129);
    EXPECT_EQ(read.fPenModel, line->fPenModel);

    // A record cut short fails with the end-of-data code.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 200);
    QLMemoryStream shortStream = shape_test::StreamOf(cut);
    shortStream.SetMarker(12, kFromStart);
    try {
        CQLLineShape broken(&shortStream, 1);
        ADD_FAILURE() << "read past the end";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), kErrReadError);
    }
}

TEST_F(LineShapeTest, OtherPlatformRecord)
{
    Bytes b;
    b.I32(77).I16(1).I32(0); // identity, type, owner
    b.I32(0); // angle
    b.I32(0); // link flag
    b.I16(2).U8(2).U8(2).I16(0).I16(0); // width, border, grey colour kind, style, colour
    b.I32(0x10000).I32(0x20000); // datum
    b.I16(0).I32(0); // flags, object information
    b.I16(45); // angle step
    // Coordinates here are 16.16 fixed point: 0x18000 / 65536 = 1.5 and -0x8000 / 65536 = -0.5.
    // The datum flag comes before the type, the reverse of the order in the record of doubles.
    b.U8(1).U8(129).I32(0x18000).I32(-0x8000); // vertex (1.5, -0.5), datum
    b.U8(0).U8(129).I32(0x30000).I32(0x40000);
    QLMemoryStream in = shape_test::StreamOf(b.Data());
    const CQLLineShape line(1, &in, nullptr, 0, nullptr, 0);
    // The reader must use up the record exactly; a field read at the wrong width would leave the
    // marker elsewhere.
    EXPECT_EQ(in.GetMarker(), int32_t(b.Size()));
    EXPECT_EQ(line.fShapeType, 1);
    EXPECT_EQ(line.fAngleStep, 45);
    EXPECT_EQ(line.fPoints[0].GetStoredPoint(), CoordPoint(1.5f, -0.5f));
    EXPECT_TRUE(line.fPoints[0].IsDatumVertex());
    EXPECT_EQ(line.fPoints[1].GetStoredPoint(), CoordPoint(3, 4));
}

} // namespace
