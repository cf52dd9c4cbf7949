/*
 * Exercises a circle, an ellipse and an elliptical arc through the layer's drawing, hit-test,
 * resize and mapping paths. The fixture places them far enough apart that a test point meets one
 * shape at most, with the circle and the arc unfilled and the ellipse filled. Drawing is judged by
 * counting recorded calls, hits by the shape stored in the query, and resizing by the radii after
 * Do and repeated UndoRedo calls.
 */
#include "ActionTestSupport.h"

#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/undo/ResizeUndoInfo.h"

#include "engine/shapes/EllipticalTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace action_test;

class EllipticalVisitorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LongCircleInfo info;
        info.fCenter = CoordPoint(100, 100);
        // A point 50 to the right of the centre gives a radius of 50.
        info.fFirstPoint = CoordPoint(100, 150);
        info.fFillModel.fFillType = 0;
        circle = layer.Make<CQLCircle>(&info);
        circle->RecalcExtents();
        ellipse = layer.Make<CQLEllipse>();
        ellipse->SetShapePoint(0, CoordPoint(300, 300));
        ellipse->SetRadii(CoordPoint(20, 40));
        ellipse->RecalcExtents();
        LongArcSketcherBlock block;
        block.fID = 21;
        block.fCenter = CoordPoint(500, 100);
        block.fRadii = CoordPoint(30, 30);
        block.fStartAngle = 90;
        arc = layer.Make<CQLEArcShape>(block);
        // GetFillModel hands out a copy, so the change has to be assigned back.
        FillModel none = arc->GetFillModel();
        none.fFillType = 0;
        arc->AssignFillModel(none);
        arc->RecalcExtents();
    }
    // Drops tasks that are still queued before the layer and its shapes are destroyed, so that
    // none runs against them later.
    void TearDown() override { DiscardTidyUpTasks(); }
    CQLShape* Hit(float v, float h)
    {
        TestOnShapeQuery q;
        q.fPoint = CoordPoint(v, h);
        TestPtOnShapeAction test(&layer, &q);
        test.ApplyToLayer(false);
        return q.fHitShape;
    }

    TestLayer layer;
    CQLCircle* circle = nullptr;
    CQLEllipse* ellipse = nullptr;
    CQLEArcShape* arc = nullptr;
};

TEST_F(EllipticalVisitorsTest, DrawnAndHitThroughTheLayerWalks)
{
    elliptical_test::TransformRecordingIS is;
    RedrawParams params;
    params.fDocUpdateRect = CoordRect(0, 0, 1000, 1000);
    RedrawAction redraw(&layer, &params, &is, true);
    EXPECT_TRUE(redraw.ApplyToLayer(true));
    EXPECT_EQ(is.Count("arc"), 4) << is.Names(); // the ellipse's fill, three outlines

    EXPECT_EQ(Hit(100, 150), circle); // on the outline
    EXPECT_EQ(Hit(100, 100), nullptr); // inside the unfilled ring
    EXPECT_EQ(Hit(300, 300), ellipse); // filled
    EXPECT_EQ(Hit(500, 130), arc); // on its quarter
    EXPECT_EQ(Hit(500, 70), nullptr); // on the circle, outside the quarter
}

TEST_F(EllipticalVisitorsTest, ResizesUndoAndRedo)
{
    // The arc keeps its state in the record's action: undo and redo exchange it.
    ResizeUndoInfo radius(&layer, arc, 4, CoordPoint(-10, 10), 0, 0, 0, 0, nullptr);
    // The radius grows by the length of the offset, the square root of 100 + 100 or 14.1421. The
    // first UndoRedo goes back to 30, the second forward again to 44.1421.
    radius.Do();
    EXPECT_NEAR(arc->GetRadii().h, 30 + 14.1421f, 1e-3);
    radius.UndoRedo();
    EXPECT_EQ(arc->GetRadii(), CoordPoint(30, 30));
    EXPECT_EQ(arc->GetShapePoint(1), CoordPoint(500, 130));
    radius.UndoRedo();
    EXPECT_NEAR(arc->GetRadii().h, 44.1421f, 1e-3);

    // Circles and ellipses resize back by the offset turned round.
    ResizeUndoInfo grow(&layer, circle, 1, CoordPoint(0, 10), 0, 0, 0, 0, nullptr);
    grow.Do();
    EXPECT_EQ(circle->GetRadius(), 60);
    // Undone with (0, -10), so 60 returns to 50.
    grow.UndoRedo();
    EXPECT_EQ(circle->GetRadius(), 50);
    ResizeUndoInfo corner(&layer, ellipse, 4, CoordPoint(10, 10), 0, 0, 0, 0, nullptr);
    corner.Do(); // drawn from its centre: both sides move
    // The offset adds to both radii, 20 + 10 and 40 + 10, while the centre stays.
    EXPECT_EQ(ellipse->GetRadii(), CoordPoint(30, 50));
    corner.UndoRedo();
    EXPECT_EQ(ellipse->GetRadii(), CoordPoint(20, 40));
    EXPECT_EQ(ellipse->GetCenter(), CoordPoint(300, 300));
}

TEST_F(EllipticalVisitorsTest, LayerMapKeepsTheListAndTheSelection)
{
    layer.SelectShape(circle, false);
    // The target is as high as the source but twice as wide, so the radii become (50, 100) and the
    // centre moves to h = 200. A circle cannot hold unequal radii, hence the new type 24, yet the
    // shape must keep its address, its place before the ellipse and its selection.
    MapAction map(&layer, CoordRect(0, 0, 200, 200), CoordRect(0, 0, 200, 400), 0);
    map.FilterAndApply(circle);
    EXPECT_EQ(circle->fShapeType, 24);
    EXPECT_EQ(layer.GetFirstShape(), circle);
    EXPECT_EQ(circle->fNext, ellipse);
    EXPECT_TRUE(circle->IsSelected());
    EXPECT_EQ(circle->GetRadii(), CoordPoint(50, 100));
    // Centre 200 plus radius 100 puts the right edge at 300; the extents may reach less than one
    // unit past it.
    EXPECT_GE(circle->GetExtents().right, 300); // the extents of the ellipse
    EXPECT_LT(circle->GetExtents().right, 301);
    EXPECT_EQ(Hit(100, 300), circle);
}

} // namespace
