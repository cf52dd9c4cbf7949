/*
 * Runs the highlight, redraw and hit-test actions over real curves, lines and meta-polygons
 * instead of logging boxes. The layer keeps and lists the shapes, and a recording context counts
 * the drawing calls that the tests compare. Shapes get their surface manager, and the curve and
 * meta-polygon their extents, before an action walks the layer or its selection.
 */
#include "ActionTestSupport.h"

#include "engine/actions/HighLightCommonAction.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace {

using namespace action_test;

class CurveVisitors : public ::testing::Test {
protected:
    CQLLineShape* Line(const CoordPoint& a, const CoordPoint& b)
    {
        PenModel pen(1, 2, 0.0f, 1.0f);
        pen.SetWidth(1);
        pen.fAlignment = 2;
        return layer.Make<CQLLineShape>(&a, &b, &pen, 0);
    }
    TestLayer layer;
};

TEST_F(CurveVisitors, SelectedShapesOfEveryKindShowTheirHandleMarkers)
{
    auto* bezier = layer.Make<CQLSpecificBezierShape>();
    bezier->AppendMoveTo(CoordPoint(0, 0));
    bezier->AppendCurveTo(CoordPoint(-20, 10), CoordPoint(-20, 30), CoordPoint(0, 40));
    bezier->SetSurfaceManager(&layer);
    bezier->RecalcExtents();
    CQLLineShape* line = Line(CoordPoint(50, 0), CoordPoint(50, 40));
    line->SetSurfaceManager(&layer);
    layer.SelectShape(bezier, false);
    layer.SelectShape(line, false);

    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    // The rectangle takes in both shapes and the curve's control points at -20, so no marker is
    // lost to clipping.
    HighLightCommonAction draw(
        HighLightCommonAction::kDrawCommand, &layer, CoordRect(-100, -100, 100, 100), &is);
    draw.ApplyToSelection();
    // The curve: two anchor squares, two handle circles with their lines; the line: two squares.
    EXPECT_EQ(context.Count("AddRect"), 4u);
    EXPECT_EQ(context.Count("AddEllipseInRect"), 2u);
    EXPECT_EQ(context.Count("StrokePath"), 2u);
}

TEST_F(CurveVisitors, MetaPolygonsDrawAndTakeHitsThroughTheirMembers)
{
    auto* meta = layer.Make<CQLMetaPolyShape>();
    meta->SetSurfaceManager(&layer);
    const CoordPoint a(0, 0), b(0, 30), c(40, 0);
    for (CQLLineShape* member : {Line(a, b), Line(b, c), Line(c, a)}) {
        member->SetSurfaceManager(&layer);
        // Line has already listed this edge in the layer. The flag keeps the redraw walk from
        // drawing it by itself as well as through the meta-polygon, which would add strokes to the
        // three expected.
        member->SetFlags(CQLShape::kMemberFlag);
        meta->AppendMember(member);
    }
    // The edges run a to b, b to c and c to a, so they link into one closed outline. Chaining has
    // to succeed before the members are oriented and the extents taken.
    ASSERT_TRUE(meta->ChainMembers());
    meta->OrientMembers();
    meta->RecalcExtents();

    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    RedrawParams params;
    params.fDocUpdateRect = CoordRect(-100, -100, 100, 100);
    RedrawAction redraw(&layer, &params, &is, false);
    redraw.ApplyToLayer(true);
    // One filled outline, each member stroked with the meta-polygon's pen.
    EXPECT_EQ(context.Count("EOFillPath"), 1u);
    EXPECT_EQ(context.Count("StrokePath"), 3u);

    TestOnShapeQuery query;
    query.fPoint = CoordPoint(0, 15); // on the first edge
    TestPtOnShapeAction hit(&layer, &query);
    hit.ApplyToLayer(false);
    EXPECT_EQ(query.fHitShape, meta);
    TestOnShapeQuery inside;
    // The point is off every edge: 10/30 + 10/40 is about 0.58, below the 1 of the slanted edge.
    // Only the fill can give this hit.
    inside.fPoint = CoordPoint(10, 10); // inside the white fill
    TestPtOnShapeAction fill(&layer, &inside);
    fill.ApplyToLayer(false);
    EXPECT_EQ(inside.fHitShape, meta);
}

} // namespace
