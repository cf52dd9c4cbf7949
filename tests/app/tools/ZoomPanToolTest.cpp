/*
 * Plays scripted clicks and drags to the zoom and pan tools and reads the result from the frame's
 * zoom or the scroll position. Each gesture is scripted before the tool runs, because the tool
 * takes its further events while it handles the press. The scale and target-area functions are
 * checked on plain numbers, so a wrong zoom can be traced to either the arithmetic or the tool.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/editing/QLPanTool.h"
#include "app/tools/editing/QLZoomTool.h"
#include "app/view/ZoomCode.h"
#include "platform/appkit/ModifierFlags.h"

using namespace tool_test;

namespace {

class ZoomToolTest : public CreationFixture<QLZoomTool> {
protected:
    void SetUp() override
    {
        CreationFixture<QLZoomTool>::SetUp();
        fFrame->SetUnitResolution(72);
    }
    void Click(QPointF at, quint64 flags = 0)
    {
        Then(EventType::LeftMouseUp, at, 0.05, flags);
        RunClick(at, 1, flags);
    }
    float MaxZoom() const { return ZoomCodeToFactor(uint16_t(fFrame->GetMaxZoomCode())); }
};

TEST(ZoomArithmetic, RectangleZoomIsRoundedToATidyScreenScale)
{
    struct Case {
        double d;
        float zoom;
        float expected;
    } cases[] = {
        {3, 1, 8.0f / 3.0f}, // 216 pixels per unit round down to 192
        {2, 1, 2}, // 144 is already 9 times a power of two
        {1.5, 2, 4.0f / 3.0f}, // 216 at zoom 2 rounds down to 192: 192 / 144
        {100, 1, 64}, // capped at the largest zoom
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TidyZoomFactor(c.d, c.zoom, 64, 72), c.expected) << c.d << " " << c.zoom;
    // Nothing sensible to zoom by gives no change.
    EXPECT_EQ(TidyZoomFactor(std::numeric_limits<double>::infinity(), 1, 64, 72), 1);
    EXPECT_EQ(TidyZoomFactor(0, 1, 64, 72), 1);
}

// Coordinates run top, left, bottom, right. At factor 2 the 400 by 600 view shows 200 by 300.
// Around the centre (150, 250) that starts at (50, 100); around (375, 575) it would end at (475,
// 725), so it is pushed back by 75 and 125.
TEST(ZoomArithmetic, TheChosenAreaIsCentredOnTheRectangleAndStaysInside)
{
    const CRect visible(0, 0, 400, 600);
    const CRect centred = ZoomTargetRect(CRect(100, 200, 200, 300), visible, 2, visible);
    EXPECT_EQ(centred.top, 50);
    EXPECT_EQ(centred.left, 100);
    EXPECT_EQ(centred.bottom, 250);
    EXPECT_EQ(centred.right, 400);
    const CRect pushed = ZoomTargetRect(CRect(350, 550, 400, 600), visible, 2, visible);
    EXPECT_EQ(pushed.bottom, 400);
    EXPECT_EQ(pushed.right, 600);
    EXPECT_EQ(pushed.top, 200);
    EXPECT_EQ(pushed.left, 300);
}

TEST_F(ZoomToolTest, OptionClicksHalveDownToOneSixteenth)
{
    ASSERT_FLOAT_EQ(fFrame->GetZoom(), 1);
    Click(fOrigin, ModifierFlag::Option);
    EXPECT_FLOAT_EQ(fFrame->GetZoom(), 0.5f);
    // Sets the zoom to 0.1, whose half, 0.05, lies below the floor, so the next click stops at
    // 0.0625.
    fFrame->ZoomBy(CPoint(), true, 0.1f / fFrame->GetZoom());
    Click(fOrigin, ModifierFlag::Option);
    EXPECT_EQ(fFrame->GetZoom(), 0.0625f);
    Click(fOrigin, ModifierFlag::Option);
    EXPECT_EQ(fFrame->GetZoom(), 0.0625f);
    EXPECT_TRUE(fFrame->IsPreviousZoomAvailable());
}

TEST_F(ZoomToolTest, ClicksDoubleUpToTheLargestZoom)
{
    const float maxZoom = MaxZoom();
    ASSERT_GT(maxZoom, 2);
    Click(fOrigin);
    EXPECT_FLOAT_EQ(fFrame->GetZoom(), 2);
    // A drag that stays within 5 units is a click.
    ScriptDrag({fOrigin, fOrigin + QPointF(5, -5)});
    RunPress(*fTool);
    EXPECT_FLOAT_EQ(fFrame->GetZoom(), 4);
    // At three quarters of the largest zoom, doubling would give one and a half times that limit,
    // so the click is capped.
    fFrame->ZoomBy(CPoint(), true, maxZoom * 0.75f / fFrame->GetZoom());
    Click(fOrigin);
    EXPECT_FLOAT_EQ(fFrame->GetZoom(), maxZoom);
    Click(fOrigin);
    EXPECT_FLOAT_EQ(fFrame->GetZoom(), maxZoom);
}

TEST_F(ZoomToolTest, ARectangleOfHalfTheWindowZoomsByExactlyTwo)
{
    const CRect visible = fFrame->GetVisibleRect();
    const QPointF a(visible.left + 20, visible.top + 20);
    const QPointF b
        = a + QPointF((visible.right - visible.left) / 2.0, (visible.bottom - visible.top) / 2.0);
    ScriptDrag({a, a + QPointF(30, 30), b});
    EXPECT_TRUE(RunPress(*fTool));
    EXPECT_EQ(fFrame->GetZoom(), 2.0f);
    EXPECT_EQ(fTool->overlayView(), nullptr);
    const CRect thick = fTool->thickFeedbackRect();
    EXPECT_GE(thick.left, visible.left);
    EXPECT_GE(thick.top, visible.top);
}

class PanToolTest : public CreationFixture<QLPanTool> { };

TEST_F(PanToolTest, DraggingScrollsWithThePointerAndShiftKeepsTheFirstAxis)
{
    // Zoomed in so that there is room to scroll both ways.
    fFrame->ZoomBy(CPoint(), true, 4);
    // Starts away from the document's corner, since a view already at the edge could not follow
    // the drag.
    fScroll->scrollDocumentPointToTopLeft(QPointF(800, 800));
    const QPointF start = fScroll->documentVisibleRect().topLeft();
    const QPointF p = start + QPointF(200, 150);

    // The first move is purely vertical, so Shift holds that axis: of the later (30, 40) the 30 is
    // dropped and the visible top decreases by 40.
    ScriptDrag({p, p + QPointF(0, 20), p + QPointF(30, 40)}, ModifierFlag::Shift);
    EXPECT_TRUE(RunPress(*fTool));
    QPointF now = fScroll->documentVisibleRect().topLeft();
    EXPECT_EQ(now.x(), start.x());
    EXPECT_EQ(now.y(), start.y() - 40);
    EXPECT_EQ(fCursors.stackDepth(), 0);

    const QPointF q = now + QPointF(200, 150);
    ScriptDrag({q, q + QPointF(-25, 10)});
    EXPECT_TRUE(RunPress(*fTool));
    const QPointF after = fScroll->documentVisibleRect().topLeft();
    // The visible corner moves against the pointer, so a drag of (-25, 10) changes it by (25,
    // -10).
    EXPECT_EQ(after.x(), now.x() + 25);
    EXPECT_EQ(after.y(), now.y() - 10);
}

} // namespace
