/*
 * Checks the helpers that follow the pointer during a tool's work, such as cursors, prompt,
 * guides, overlay and ruler lines, along with a few geometry functions. The tests call the helpers
 * directly with view points instead of posting events, then read the outcome from widget parents
 * and the cursor state in fCursors. Most points derive from the visible rectangle, since crossing
 * its edge is what shows or hides a follower. The image cursor and the prompt are shared objects
 * that outlive a test, so their tests end by deactivating them and clearing their scroll view.
 */
#include "tests/app/tools/ToolTestSupport.h"

#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLImageCursor.h"
#include "app/tools/framework/QLTargetCursor.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/view/QLRulerView.h"

#include <QScrollBar>

using namespace tool_test;

namespace {

using FollowersTest = ToolFixture;

TEST_F(FollowersTest, SharedCursorsAreMadeOnceTheOthersEachTime)
{
    EXPECT_EQ(QLCursors::zoomIn(), QLCursors::zoomIn());
    // Other tests here compare a view's cursor with a fresh call to empty(), which works only
    // because repeated calls give equal cursors.
    EXPECT_EQ(QLCursors::empty(), QLCursors::empty());
    EXPECT_NE(QLCursors::rubber(), QLCursors::rubber());
    EXPECT_EQ(QLCursors::zoomIn().hotSpot(), QPoint(5, 6));
    EXPECT_EQ(QLCursors::dropperEmpty().hotSpot(), QPoint(0, 16));
    EXPECT_EQ(QLCursors::rubber().qcursor().pixmap().width(), 17) << "the image was found";
}

TEST_F(FollowersTest, TheTargetCursorHidesAndShowsTheSystemCursorOnceEach)
{
    QLTargetCursor target(fScroll.get());
    target.activate();
    const QRectF visible = fScroll->documentVisibleRect();
    const QPointF inside = visible.center();
    const QPointF outside = visible.bottomRight() + QPointF(20, 20);
    target.updateWithPoint(inside);
    // A second point inside must not hide the cursor again: the count stays at 1, so a single
    // unhide on leaving is enough.
    target.updateWithPoint(inside + QPointF(5, 5));
    EXPECT_TRUE(fCursors.isHidden());
    EXPECT_EQ(fCursors.hideCount(), 1);
    ASSERT_NE(target.overlayView(), nullptr);
    EXPECT_EQ(target.overlayView()->size(), QSize(51, 51));
    target.updateWithPoint(outside);
    EXPECT_FALSE(fCursors.isHidden());
    fCursors.unhide(); // an unhide too many does nothing
    target.updateWithPoint(inside);
    EXPECT_TRUE(fCursors.isHidden()) << "hidden again on the way back";
    // The point is still inside here, so deactivating has to bring the system cursor back by
    // itself.
    target.deactivate();
    EXPECT_FALSE(fCursors.isHidden());
}

TEST_F(FollowersTest, TheImageCursorLeavesWithThePointAlsoBelowASmallDocument)
{
    QLImageCursor& cursor = QLImageCursor::shared();
    cursor.setScrollView(fScroll.get());
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    cursor.setImage(image);
    cursor.activate();
    // A drawing smaller than the scroll view leaves empty space beside it, so the visible
    // rectangle is cut to the drawing's bounds. The bounds are stored as edges while QRectF wants
    // a width and height, hence the subtractions.
    const QRectF area = fScroll->documentVisibleRect().intersected(QRectF(
        fView->GetBounds().left, fView->GetBounds().top, fView->GetBounds().right - fView->GetBounds().left,
        fView->GetBounds().bottom - fView->GetBounds().top));
    cursor.updateWithPoint(area.center());
    EXPECT_TRUE(cursor.visible());
    // The scroll view gets an empty cursor while the image shows, so that the two are not drawn
    // together.
    EXPECT_EQ(fCursors.viewCursor(fScroll.get()), QLCursors::empty());
    cursor.updateWithPoint(area.bottomRight() + QPointF(3, 3));
    EXPECT_FALSE(cursor.visible());
    EXPECT_TRUE(fCursors.viewCursor(fScroll.get()).isNull());
    cursor.deactivate();
    cursor.setScrollView(nullptr);
}

TEST_F(FollowersTest, ThePromptFollowsInsideTheVisibleDrawing)
{
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setScrollView(fScroll.get());
    prompt.setString(QStringLiteral("Click Circle/Arc"));
    prompt.setCursorType(PromptCursorType::sight);
    const int redraws = prompt.cursorView()->redrawCount();
    prompt.setCursorType(PromptCursorType::sight);
    EXPECT_EQ(prompt.cursorView()->redrawCount(), redraws) << "the same type does not redraw";
    prompt.activate();
    const QRectF visible = fScroll->documentVisibleRect();
    prompt.updateWithPoint(visible.center());
    EXPECT_TRUE(prompt.visible());
    EXPECT_EQ(prompt.textLabel()->parentWidget(), fScroll.get());
    EXPECT_EQ(prompt.cursorView()->parentWidget(), fScroll.get());
    EXPECT_EQ(fCursors.viewCursor(fScroll.get()), QLCursors::point());
    // One unit past the corner is enough: both widgets lose their parent and the scroll view gets
    // its own cursor back.
    prompt.updateWithPoint(visible.topLeft() - QPointF(1, 1));
    EXPECT_FALSE(prompt.visible());
    EXPECT_EQ(prompt.textLabel()->parentWidget(), nullptr);
    EXPECT_TRUE(fCursors.viewCursor(fScroll.get()).isNull());
    // Without a glyph the system cursor stays.
    prompt.setCursorType(PromptCursorType::none);
    prompt.updateWithPoint(visible.center());
    EXPECT_TRUE(prompt.visible());
    EXPECT_EQ(prompt.cursorView()->parentWidget(), nullptr);
    EXPECT_TRUE(fCursors.viewCursor(fScroll.get()).isNull());
    // Another scroll view takes the label out of this one.
    QLDocumentScrollView other;
    prompt.setScrollView(&other);
    EXPECT_EQ(prompt.textLabel()->parentWidget(), nullptr);
    prompt.deactivate();
    // The shared prompt has to let go of the local scroll view before that view is destroyed at
    // the end of the scope.
    prompt.setScrollView(nullptr);
}

TEST_F(FollowersTest, GuideViewsShowOnlyTheVisiblePartOfTheirSegments)
{
    QLSmartSnapGuidesManager& guides = QLSmartSnapGuidesManager::sharedManager();
    guides.setScrollView(fScroll.get());
    const QRectF visible = fScroll->documentVisibleRect();
    auto layerPoint = [this](QPointF p) { return LayerPointOf(p); };
    const CoordPoint a = layerPoint(visible.center() + QPointF(0, -50));
    const CoordPoint b = layerPoint(visible.center() + QPointF(0, 50));
    const CoordPoint far = layerPoint(visible.topLeft() - QPointF(200, 200));
    auto* h = new GuideBoundsList();
    // CoordRect takes top, left, bottom, right. Equal left and right values make a vertical
    // segment without width.
    h->Append(CoordRect(a.v, a.h, b.v, a.h)); // visible
    h->Append(CoordRect(far.v, far.h, far.v + 10, far.h)); // outside
    h->Append(CoordRect(a.v, a.h, a.v, a.h)); // a point
    const CoordPoint top = layerPoint(QPointF(visible.center().x() + 20, visible.top() - 100));
    h->Append(CoordRect(top.v, top.h, b.v, top.h)); // partly outside: clipped
    guides.setHorizontalSnappingGuidesBounds(h);
    guides.updateGuidesWithCoordsConverter(fLayer);
    EXPECT_TRUE(guides.guidesViews().isEmpty()) << "inactive: nothing shows";
    EXPECT_EQ(guides.horizontalSnappingGuidesBounds(), h) << "and the lists stay";
    guides.setHorizontalSnappingGuidesBounds(h);
    EXPECT_EQ(guides.horizontalSnappingGuidesBounds(), h) << "the same list is kept";

    guides.activate();
    guides.updateGuidesWithCoordsConverter(fLayer);
    // Of the four segments, the one outside and the single point get no view. The remaining two
    // keep their list order, so index 1 is the clipped one.
    ASSERT_EQ(guides.guidesViews().size(), 2);
    EXPECT_EQ(guides.guidesViews()[0]->width(), 1);
    // The segment runs from 50 above the centre to 50 below, which is 100, and its view is 20
    // longer.
    EXPECT_EQ(guides.guidesViews()[0]->height(), 120);
    EXPECT_LE(guides.guidesViews()[1]->geometry().top(), 1);
    // A live scroll removes the views and the lists.
    fScroll->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(guides.guidesViews().isEmpty());
    EXPECT_EQ(guides.horizontalSnappingGuidesBounds(), nullptr);
}

TEST_F(FollowersTest, TheOverlayCoversTheVisibleDrawingUntilTheOperationEnds)
{
    auto tool = std::make_shared<QLSketcherTool>(fView, fFrame);
    tool->setupOverlayView();
    ASSERT_NE(tool->overlayView(), nullptr);
    EXPECT_EQ(tool->overlayView()->parentWidget(), fScroll.get());
    EXPECT_EQ(tool->overlayView()->size(), fScroll->documentVisibleRect().size().toSize());
    tool->removeOverlayeView();
    EXPECT_EQ(tool->overlayView(), nullptr);
}

TEST_F(FollowersTest, RulerLinesFollowOnlyWhileRulersShow)
{
    fScroll->setHasHorizontalRuler(true);
    fScroll->setHasVerticalRuler(true);
    auto tool = std::make_shared<QLSketcherTool>(fView, fFrame);
    const QPointF p = fScroll->documentVisibleRect().center();
    // The hidden case runs first, when the line view may not exist yet; a null line and one
    // without a parent both count as not shown.
    for (bool shown : {false, true}) {
        fFrame->SetShowRulers(shown);
        tool->updateRulerLinesForPoint(p);
        QLRulerLineView* line = fScroll->horizontalRulerView()->rulerLineView();
        EXPECT_EQ(line && line->parentWidget(), shown) << shown;
    }
}

TEST_F(FollowersTest, RubberBandsStayInsideTheView)
{
    // The limit is 100 high and 200 wide, in the order top, left, bottom, right.
    const CoordRect limit(0, 0, 100, 200);
    struct Case {
        const char* what;
        CoordRect rect;
        bool centered;
        bool square;
        bool force;
        CoordPoint anchor;
        CoordRect result;
        bool changed;
    } cases[] = {
        {"inside, no force", {10, 10, 50, 60}, true, true, false, {30, 35}, {10, 10, 50, 60}, false},
        {"centred past the left", {10, -20, 50, 60}, true, false, false, {30, 20}, {10, 0, 50, 40}, true},
        {"square corner clipped at the bottom", {60, 20, 130, 120}, false, true, false, {60, 20},
            {60, 20, 100, 60}, true},
        {"square corner, forced", {10, 10, 50, 80}, false, true, true, {10, 10}, {10, 10, 50, 50}, true},
    };
    // The return value tells whether the rectangle was changed. In the centred case the left edge
    // moves from -20 to 0, which is 20 from the anchor, so the right edge becomes 20 + 20 = 40. In
    // the clipped square the bottom stops at 100, leaving a side of 40 and a right edge of 20 + 40
    // = 60. Force squares a rectangle that already fits: 40 by 70 becomes 40 by 40. Without force
    // the 40 by 50 one stays.
    for (const Case& c : cases) {
        CoordRect result;
        EXPECT_EQ(TrackSketchRectInLimit(c.rect, c.centered, c.square, c.force, limit, c.anchor, &result),
            c.changed)
            << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(FollowersTest, LinePointsInARectangle)
{
    QPointF a;
    QPointF b;
    // The two points only give the line's direction; the result spans the rectangle's full width
    // and is relative to its corner, so y is 35 - 10 = 25.
    EXPECT_TRUE(QLPToolsUtils::getLinePointsInRect(QRect(10, 10, 100, 50), QPoint(10, 35), QPoint(20, 35), &a, &b));
    EXPECT_EQ(a, QPointF(0, 25));
    EXPECT_EQ(b, QPointF(100, 25));
    // A line at y 80 misses a rectangle 50 high, which gives false.
    EXPECT_FALSE(QLPToolsUtils::getLinePointsInRect(QRect(0, 0, 100, 50), QPoint(0, 80), QPoint(10, 80), &a, &b));
}

TEST_F(FollowersTest, ZoomedLineWidthFollowsTheZoomOnlyWhenLineWeightsZoom)
{
    const float base = GetZoomedLineWidth(fLayer, 16);
    EXPECT_FLOAT_EQ(base, float(16 * fLayer->GetUnitConversion(0)));
    fFrame->fZoom = 2;
    // Zoom alone leaves the width unchanged; the layer's zoom is multiplied in only once the line
    // weight flag is set.
    EXPECT_FLOAT_EQ(GetZoomedLineWidth(fLayer, 16), base);
    fFrame->fZoomLineWeights = 1;
    EXPECT_FLOAT_EQ(GetZoomedLineWidth(fLayer, 16), base * fLayer->GetZoom());
    // Without a layer there is no conversion, and the width comes back as given.
    EXPECT_FLOAT_EQ(GetZoomedLineWidth(nullptr, 3), 3);
}

} // namespace
