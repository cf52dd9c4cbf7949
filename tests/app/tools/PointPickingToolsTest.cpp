/*
 * Tests tools that act on one picked point or one short drag: they report a point, rotate about
 * it, change the active layer or move the ruler origin. A gesture is run with RunClick, or
 * scripted and run with RunPress, and the effect is then read from the delegate, the document or
 * the frame. The delegate's finished count tells tools that end after a pick from those that stay
 * active. It adds up within a test, so a second gesture raises it to 2.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/editing/QLLayerBySelectionTool.h"
#include "app/tools/editing/QLRotationRefTool.h"
#include "app/tools/editing/QLRulerOriginDraggingTool.h"
#include "app/tools/editing/QLSelectPointTool.h"
#include "app/tools/editing/QLSelectResizePtTool.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>

using namespace tool_test;
using view_test::AddLine;

namespace {

// Stands in as the delegate of both point tools. Points are collected in the order they arrive, so
// one test can compare several clicks, while the flags come from the first callback alone.
struct PickedPoints : QLSelectPointToolDelegate, QLSelectResizePtToolSelectionDelegate {
    void selectPointToolDidSelectPoint(
        QLSelectPointTool*, const CoordPoint& p, quint64 flags) override
    {
        points.push_back(p);
        lastFlags = flags;
    }
    void selectResizePtToolDidSelectPoint(QLSelectResizePtTool*, const CoordPoint& p) override
    {
        points.push_back(p);
    }
    std::vector<CoordPoint> points;
    quint64 lastFlags = 0;
};

using SelectPointToolTest = CreationFixture<QLSelectPointTool>;

TEST_F(SelectPointToolTest, ReportsTheRawClickWithItsFlagsAndEndsOnlyOnCancel)
{
    AddLine(fLayer, Origin().v, Origin().h, Origin().v + 50, Origin().h + 50);
    // Object snapping is on and a line starts about 3.6 pixels from the click. An unchanged point
    // therefore shows that the tool ignores snapping, not that there was nothing to snap to.
    fLayer->GetDocument()->SetSnapToObject(true);
    PickedPoints picked;
    fTool->setSelectionDelegate(&picked);
    const QPointF at = fOrigin + QPointF(3, 2);
    EXPECT_TRUE(RunClick(at, 1, ModifierFlag::Shift));
    ASSERT_EQ(picked.points.size(), 1u);
    EXPECT_EQ(picked.points[0], LayerPointOf(at));
    EXPECT_TRUE(picked.lastFlags & ModifierFlag::Shift);
    // Reporting a point does not end this tool. Only the cancel action below raises the count.
    EXPECT_EQ(fDelegate.finished, 0);
    EXPECT_TRUE(fTool->tryToPerform(QStringLiteral("cancelOperation:"), ActionSender()));
    EXPECT_EQ(fDelegate.finished, 1);
}

using SelectResizePtToolTest = CreationFixture<QLSelectResizePtTool>;

TEST_F(SelectResizePtToolTest, SnapsToShapePointsOnlyAndEnds)
{
    AddLine(fLayer, Origin().v, Origin().h, Origin().v + 50, Origin().h + 50);
    PickedPoints picked;
    fTool->setSelectionDelegate(&picked);
    // A coarse grid that the point must ignore.
    fFrame->fSnapStep = LongRatio {1, 1};
    // Four pixels to the right of the line's start, near enough to snap once object snapping is
    // on.
    const QPointF near = fOrigin + QPointF(4, 0);
    RunClick(near, 1);
    // The same click is run twice and only this switch changes between them: the first point stays
    // where it was clicked, the second moves to the line's start.
    fLayer->GetDocument()->SetSnapToObject(true);
    RunClick(near, 1);
    ASSERT_EQ(picked.points.size(), 2u);
    EXPECT_EQ(picked.points[0], LayerPointOf(near));
    EXPECT_EQ(picked.points[1], Origin());
    EXPECT_EQ(fDelegate.finished, 2);
}

using RotationRefToolTest = CreationFixture<QLRotationRefTool>;

TEST_F(RotationRefToolTest, RotatesAboutTheClickByTheDialogAngle)
{
    const CoordPoint o = Origin();
    // The line lies level to the right of the click, from 20 to 60 units away, so the turn is easy
    // to read from its far end.
    CQLLineShape* line = AddLine(fLayer, o.v, o.h + 20, o.v, o.h + 60);
    fLayer->SelectShape(line, false);
    // The stored point (500, 500) is far from the click. Turning about it would carry the line
    // elsewhere, so the checks below prove that the click is the centre.
    fTool->setParameters({{"angle", 90.0}, {"fabout", 3}, {"pointV", 500.0}, {"pointH", 500.0}});
    fTool->activate();
    EXPECT_EQ(fTool->rotSettings().about, 3);
    EXPECT_TRUE(RunClick(fOrigin, 1));
    // Turned a quarter counter-clockwise about the click: the far end now points up.
    EXPECT_NEAR(line->GetShapePoint(1).v, o.v - 60, 0.01);
    EXPECT_NEAR(line->GetShapePoint(1).h, o.h, 0.01);
    EXPECT_EQ(UndoTitle(), "Rotate");
    EXPECT_EQ(fDelegate.finished, 1);
    fTool->finish();
}

TEST_F(RotationRefToolTest, OnlyLockedShapesBeepAndFinish)
{
    CQLLineShape* line = AddLine(fLayer, 10, 10, 10, 60);
    // The locked line is the whole selection, so there is nothing left that the tool may turn.
    line->SetLocked(true);
    fLayer->SelectShape(line, false);
    fTool->setParameters({{"angle", 90.0}, {"fabout", 3}});
    EXPECT_FALSE(RunClick(fOrigin, 1));
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_EQ(fDelegate.finished, 1);
    // A refused rotation must not leave an empty step on the undo stack either.
    EXPECT_FALSE(Undo().canUndo());
    EXPECT_EQ(line->GetShapePoint(1), CoordPoint(10, 60));
}

using LayerBySelectionToolTest = CreationFixture<QLLayerBySelectionTool>;

TEST_F(LayerBySelectionToolTest, FindsTheShapeOfAnotherVisibleLayerAtItsScale)
{
    CDocument* document = fLayer->GetDocument();
    Layer* hidden = document->AddNewLayer("Hidden", false);
    Layer* half = document->AddNewLayer("Half", false);
    ASSERT_TRUE(half->SetScale(LongRatio {1, 2}));
    // The complement and the mask are computed as int, so the result is cast back to the 16 bits
    // of the flags.
    hidden->SetFlags(uint16_t(hidden->GetFlags() & ~Layer::kVisibleFlag));
    document->SetActiveLayer(fLayer);
    const CoordPoint o = Origin();
    // Under the click in the active layer's units, but drawn at 1:2.
    AddLine(hidden, o.v - 20, o.h, o.v + 20, o.h);
    // At 1:2 a layer coordinate is drawn at half its value, so the line is placed about 2 * o to
    // pass under the click at o. Hit testing in the active layer's units would miss it.
    CQLLineShape* target = AddLine(half, 2 * o.v - 20, 2 * o.h, 2 * o.v + 20, 2 * o.h);
    // The active layer has a line under the click as well, which must not be taken for the one
    // looked for.
    AddLine(fLayer, o.v - 20, o.h, o.v + 20, o.h);

    // The return value is false even though the layer does change. The effect has to be read from
    // the document.
    EXPECT_FALSE(RunClick(fOrigin, 1));
    EXPECT_EQ(document->GetActiveLayer(), half);
    EXPECT_TRUE(half->IsInSelection(target));
    EXPECT_EQ(UndoTitle(), "Change Layer");
    EXPECT_EQ(fDelegate.finished, 1);

    // Nothing on the other layers: nothing changes, the tool still ends.
    document->SetActiveLayer(fLayer);
    RunClick(fOrigin + QPointF(150, 150), 1);
    EXPECT_EQ(document->GetActiveLayer(), fLayer);
    EXPECT_EQ(fDelegate.finished, 2);
}

using RulerOriginToolTest = CreationFixture<QLRulerOriginDraggingTool>;

TEST_F(RulerOriginToolTest, ADragMovesTheOriginAndEscapeKeepsIt)
{
    const CoordPoint before = fFrame->GetRulerOrigin();
    ScriptDrag({fOrigin, fOrigin + QPointF(10, 10), fOrigin + QPointF(40, 30)});
    EXPECT_TRUE(RunPress(*fTool));
    const CoordPoint moved = fFrame->GetRulerOrigin();
    EXPECT_EQ(moved, LayerPointOf(fOrigin + QPointF(40, 30)));
    // Guards against a start position that already equals the target, where the check above would
    // pass without any move.
    EXPECT_FALSE(moved == before);

    // The second drag is queued event by event because Escape has to fall between the last
    // movement and the release.
    Then(EventType::LeftMouseDown, fOrigin, 0.01);
    Then(EventType::LeftMouseDragged, fOrigin + QPointF(20, 20));
    fEvents.postAfter(ToolEvent::key(EventType::KeyDown, KeyCode::Escape, "\x1b", "\x1b"), 0.02);
    Then(EventType::LeftMouseUp, fOrigin + QPointF(20, 20));
    EXPECT_FALSE(RunPress(*fTool));
    // The origin stays where the first drag put it, so the cancelled drag leaves no trace even
    // though the pointer had moved.
    EXPECT_EQ(fFrame->GetRulerOrigin(), moved);
}

} // namespace
