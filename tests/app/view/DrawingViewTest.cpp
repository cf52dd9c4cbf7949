/*
 * Drives the drawing view and the scroll view around it with made-up events and checks where each
 * one ends up. A mouse down passes from the view to the current tool, or to the context menu, and
 * is then recorded by the engine; keys move or delete the selected shapes. The view widget stays
 * no larger than the viewport, so scrolling changes an origin that the rulers and the recorded
 * points follow. Further tests cover text drops, the clip view's arithmetic, ruler layout and the
 * header strip, whose delayed step is held by a manual scheduler.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "app/view/QLRulerView.h"
#include "app/view/QLTool.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QImage>

using namespace view_test;

namespace {

// Records what reaches it; answers canDoItsStuff as told.
class FakeTool : public QLTool {
public:
    // The engine is optional; a fake without one only counts its calls.
    explicit FakeTool(QLCDocumentScreenView* engine = nullptr)
        : fEngine(engine)
    {
        setToolId(30);
    }
    bool canDoItsStuff(const ToolEvent&) override { return fCanDo; }
    // Samples the engine's last click before handing on to the base class, which shows whether the
    // view had already recorded the current click.
    bool doItsStuff(const ToolEvent& event) override
    {
        ++fRuns;
        if (fEngine)
            fPointDuringRun = fEngine->lastMouseDownPoint();
        return QLTool::doItsStuff(event);
    }
    void processMouseMoveEvent(const ToolEvent&) override { ++fMoves; }

    // Borrowed from the fixture and null in tests that don't look at click order.
    QLCDocumentScreenView* fEngine;
    bool fCanDo = false;
    int fRuns = 0;
    int fMoves = 0;
    QPointF fPointDuringRun;
};

class DrawingViewTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Stands in for the real context menus: it notes which type was requested and returns
        // null, so a test can count requests without a menu opening.
        QLCDocumentScreenView::setContextMenuProvider([this](int type, void*) -> QMenu* {
            fMenus.push_back(type);
            return nullptr;
        });
    }
    // The point is in view coordinates; the engine stores it with the view origin added.
    ToolEvent Click(QPointF p, quint64 flags = 0)
    {
        return ToolEvent::mouse(EventType::LeftMouseDown, p, flags, 1, fView);
    }
    ToolEvent Key(char16_t c, quint16 code, quint64 flags = 0)
    {
        const QString chars {QChar(c)};
        return ToolEvent::key(EventType::KeyDown, code, chars, chars, flags);
    }

    std::vector<int> fMenus;
};

TEST_F(DrawingViewTest, MouseDownsGoToTheToolThenTheEngine)
{
    // A plain click goes to the tool without regard to canDo, as the third row shows. A control
    // click opens the menu unless the tool claims it, which only the last row does. With no tool,
    // a plain click does neither.
    struct Case {
        bool tool;
        bool control;
        bool canDo;
        int runs;
        int menus;
    } cases[] = {
        {false, false, false, 0, 0},
        {false, true, false, 0, 1},
        {true, false, false, 1, 0},
        {true, true, false, 0, 1},
        {true, true, true, 1, 0},
    };
    const QPointF origin = fView->viewOrigin();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "tool " << c.tool << " control " << c.control << " canDo " << c.canDo);
        fMenus.clear();
        auto tool = std::make_shared<FakeTool>(fEngine.get());
        tool->fCanDo = c.canDo;
        fView->setCurrentTool(nullptr);
        // With no tool set, this leaves (1, 1) as the last recorded point. A tool that ran after
        // the recording would see (30, 40) instead, and the check at the end of the loop would
        // fail.
        fView->mouseDown(Click(QPointF(1, 1)));
        fView->setCurrentTool(c.tool ? tool : nullptr);
        fView->mouseDown(Click(QPointF(30, 40), c.control ? ModifierFlag::Control : quint64(0)));
        EXPECT_EQ(tool->fRuns, c.runs);
        EXPECT_EQ(int(fMenus.size()), c.menus);
        // The click is recorded in every row, including those that open a menu or have no tool.
        EXPECT_EQ(fEngine->lastMouseDownPoint(), origin + QPointF(30, 40));
        // A tool runs before the click is recorded.
        if (c.runs) {
            EXPECT_EQ(tool->fPointDuringRun, origin + QPointF(1, 1));
        }
    }
    fView->setCurrentTool(nullptr);
}

TEST_F(DrawingViewTest, TheToolIsSplicedInAfterTheView)
{
    // Stands for whatever followed the view in the responder chain before a tool was set.
    Responder after;
    fView->setNextResponder(&after);
    auto a = std::make_shared<FakeTool>();
    auto b = std::make_shared<FakeTool>();
    fView->setCurrentTool(a);
    EXPECT_EQ(fView->nextResponder(), a.get());
    EXPECT_EQ(a->nextResponder(), &after);
    // Replacing a tool must not stack them: the chain goes from view, a, after to view, b, after,
    // with a dropped out.
    fView->setCurrentTool(b);
    EXPECT_EQ(fView->nextResponder(), b.get());
    EXPECT_EQ(b->nextResponder(), &after);
    fView->setCurrentTool(nullptr);
    // Removing the tool closes the gap, so the old successor follows the view directly again.
    EXPECT_EQ(fView->nextResponder(), &after);

    // Moves go to the tool; without one they are dropped.
    fView->setCurrentTool(a);
    fView->mouseMoved(ToolEvent::mouse(EventType::MouseMoved, QPointF(3, 3)));
    EXPECT_EQ(a->fMoves, 1);
    fView->setCurrentTool(nullptr);
    fView->mouseMoved(ToolEvent::mouse(EventType::MouseMoved, QPointF(3, 3)));
    EXPECT_EQ(a->fMoves, 1);
}

TEST_F(DrawingViewTest, ArrowKeysMoveWhateverTheModifiersAndOtherKeysAreBound)
{
    CQLLineShape* line = AddLine(fLayer, 10, 10, 10, 100);
    fLayer->SelectShape(line, false);
    // Makes one arrow step 10 units long, as the final position shows.
    fFrame->fUnitRatio = LongRatio {10, 1};
    const CoordPoint start = line->GetDatum();
    // Right with Shift and plain left cancel out, so h is unchanged. Two steps down, one of them
    // with Option, and one up leave v 10 larger. Had a modifier changed the step length, the sums
    // would not come out.
    fView->keyDown(Key(FunctionKey::RightArrow, KeyCode::RightArrow, ModifierFlag::Shift));
    fView->keyDown(Key(FunctionKey::DownArrow, KeyCode::DownArrow, ModifierFlag::Option));
    fView->keyDown(Key(FunctionKey::DownArrow, KeyCode::DownArrow));
    fView->keyDown(Key(FunctionKey::LeftArrow, KeyCode::LeftArrow));
    fView->keyDown(Key(FunctionKey::UpArrow, KeyCode::UpArrow));
    EXPECT_FLOAT_EQ(line->GetDatum().h, start.h);
    EXPECT_FLOAT_EQ(line->GetDatum().v, start.v + 10);

    // Delete reaches the view as deleteBackward: through the key bindings.
    fView->keyDown(Key(0x7F, KeyCode::Delete));
    EXPECT_FALSE(fLayer->HasShapes());
}

TEST_F(DrawingViewTest, DropsOfTextAreCopiesWhenTheSourceAllowsIt)
{
    // A uniquely named pasteboard keeps the test away from the general clipboard.
    auto pasteboard = Pasteboard::withUniqueName();
    pasteboard->setString(QStringLiteral("hello"), PasteboardTypes::string());
    // The source allows both copy and move, and the view has to pick copy.
    DraggingInfo copying(pasteboard, nullptr, QPointF(5, 5), DragOperationCopy | DragOperationMove);
    EXPECT_EQ(fView->draggingEntered(copying), unsigned(DragOperationCopy));
    EXPECT_TRUE(fView->prepareForDragOperation(copying));
    DraggingInfo moving(pasteboard, nullptr, QPointF(5, 5), DragOperationMove);
    // A source that only permits moving must not be answered with copy.
    EXPECT_NE(fView->draggingEntered(moving), unsigned(DragOperationCopy));
    auto empty = Pasteboard::withUniqueName();
    DraggingInfo nothing(empty, nullptr, QPointF(5, 5), DragOperationCopy);
    // Copying is allowed here, but there is nothing on the pasteboard to take, so the drop is
    // refused.
    EXPECT_FALSE(fView->prepareForDragOperation(nothing));
}

// Needs no fixture, since the function is static and works purely on its arguments: proposed
// bounds, document rectangle, margins and pixel scale.
TEST(CenteringClipViewTest, CentresClampsAndAligns)
{
    const QRectF doc(0, 0, 1000, 500);
    // Each axis is handled by itself. A larger view is centred: (500 - 800) / 2 = -150 and (1000 -
    // 1200) / 2 = -100. A smaller one is held within the document: at most 1000 - 400 = 600 across
    // and 500 - 300 = 200 down.
    struct Case {
        QRectF proposed;
        QPointF origin;
    } cases[] = {
        {{100, 0, 400, 800}, {100, -150}}, // taller view: centred vertically
        {{-50, 0, 400, 300}, {0, 0}}, // before the start: clamped
        {{800, 300, 400, 300}, {600, 200}}, // past the end: clamped
        {{250, 0, 1000, 300}, {250, 0}}, // equal widths: the proposal kept
        {{0, 0, 1200, 300}, {-100, 0}}, // wider view: centred
        {{10.3, 20.6, 400, 300}, {10, 21}}, // pixel aligned
    };
    for (const Case& c : cases) {
        const QRectF r
            = QLDocumentCenteringClipView::constrainBoundsRect(c.proposed, doc, QMarginsF(), 1);
        EXPECT_EQ(r.topLeft(), c.origin) << c.proposed.x() << "," << c.proposed.y();
    }
    // The left margin of 20 extends the range below zero, so -50 is held at -20 and not at 0.
    const QRectF padded = QLDocumentCenteringClipView::constrainBoundsRect(
        QRectF(-50, 0, 400, 300), doc, QMarginsF(20, 0, 0, 0), 1);
    EXPECT_EQ(padded.x(), -20);
    // At scale 2 the origin snaps to half units: 10.3 * 2 = 20.6 rounds to 21, which is 10.5.
    const QRectF retina = QLDocumentCenteringClipView::constrainBoundsRect(
        QRectF(10.3, 0, 400, 300), doc, QMarginsF(), 2);
    EXPECT_EQ(retina.x(), 10.5);
}

TEST_F(DrawingViewTest, TheViewWidgetIsNeverLargerThanTheVisibleArea)
{
    // Zooms far enough for the canvas to pass 100000 units in width, while the widget must still
    // fit the viewport.
    fFrame->ZoomBy(CPoint(0, 0), true, 64);
    const HostRect canvas = fView->GetFrame();
    EXPECT_GT(canvas.width, 100000);
    EXPECT_LE(fView->width(), fScroll->viewport()->width());
    EXPECT_LE(fView->height(), fScroll->viewport()->height());
    // Since the widget doesn't grow with the canvas, scrolling has to show up in the visible
    // rectangle and the view origin.
    fView->ScrollPoint(5000, 7000);
    const CRect v = fView->GetVisibleRect();
    EXPECT_EQ(v.left, 5000);
    EXPECT_EQ(v.top, 7000);
    EXPECT_EQ(fView->viewOrigin(), QPointF(5000, 7000));
}

// Pixels of the ruler's division colour in a column of the grabbed ruler.
int DivisionPixels(QLRulerView* ruler, int column)
{
    const QImage image = ruler->grab().toImage();
    const QRgb divisions = AppKitServices::appearance()
                               .namedColor(QStringLiteral("rulerDivisions"), ruler)
                               .rgb();
    // Only exact matches count, so a pixel blended with another colour is not taken for a tick.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixel(column, y) == divisions ? 1 : 0;
    return count;
}

TEST_F(DrawingViewTest, RulersFollowTheViewportAfterResizesAndScrolls)
{
    fScroll->setHasHorizontalRuler(true);
    fScroll->setHasVerticalRuler(true);
    fScroll->setRulersVisible(true);
    QLRulerView* h = fScroll->horizontalRulerView();
    QLRulerView* v = fScroll->verticalRulerView();
    fEngine->updateRuler(h);
    fEngine->updateRuler(v);
    // Qt reports a child as visible only when its ancestors are shown, so the isVisible checks
    // below depend on this.
    fScroll->show();
    const int t = QLDocumentScrollView::kRulerThickness;
    // The second size is narrower but taller than the first, so one axis shrinks while the other
    // grows.
    for (const QSize size : {QSize(800, 500), QSize(300, 700)}) {
        fScroll->resize(size);
        const QRect vp = fScroll->viewport()->geometry();
        EXPECT_EQ(vp.topLeft(), QPoint(t, t));
        EXPECT_TRUE(h->isVisible());
        EXPECT_TRUE(v->isVisible());
        // The horizontal ruler also covers the corner. QRect::right() is left + width - 1, so
        // adding 1 gives t plus the viewport width. The vertical ruler starts below the corner, at
        // t.
        EXPECT_EQ(h->geometry(), QRect(0, 0, vp.right() + 1, t)) << size.width();
        EXPECT_EQ(v->geometry(), QRect(0, t, t, vp.height())) << size.width();
    }
    // Ticks run down the whole vertical ruler.
    const QImage image = v->grab().toImage();
    EXPECT_EQ(image.height(), fScroll->viewport()->height());
    // Counts along a column near the ruler's inner edge; ticks confined to the top of the ruler
    // would not reach this number.
    EXPECT_GT(DivisionPixels(v, t - 3), 20);

    // Nothing but background in the corner square above the vertical ruler, wherever the
    // labels scroll to.
    const QRgb background = AppKitServices::appearance()
                                .namedColor(QStringLiteral("rulerBackground"), h)
                                .rgb();
    const CRect start = fView->GetVisibleRect();
    int stray = 0;
    // Thirty positions, 4 units apart, carry the labels past the corner at different offsets.
    // Stray pixels are summed and checked once, so a fault gives one failure and not one per
    // pixel.
    for (int dx = 0; dx < 120; dx += 4) {
        fView->ScrollPoint(start.left + dx, start.top);
        const QImage corner = h->grab(QRect(0, 0, t, t - 1)).toImage();
        for (int x = 0; x < corner.width(); ++x)
            for (int y = 0; y < corner.height(); ++y)
                stray += corner.pixel(x, y) != background ? 1 : 0;
    }
    EXPECT_EQ(stray, 0);
    // Returns to the starting position, so the next comparison begins from a known scroll.
    fView->ScrollPoint(start.left, start.top);

    // A scroll moves the divisions under a fixed ruler column.
    const QImage before = v->grab().toImage();
    fView->ScrollPoint(0, fView->GetVisibleRect().top + 7);
    EXPECT_NE(v->grab().toImage(), before);

    // Hiding the rulers must also hand their space back to the viewport.
    fScroll->setRulersVisible(false);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(fScroll->viewport()->geometry().topLeft(), QPoint(0, 0));
}

TEST_F(DrawingViewTest, HeaderStripMovesTheRulerAndIsAnnounced)
{
    FakeClock clock;
    ManualDelayedCalls delayed(clock);
    // Declared after the clock and the scheduler, so it is destroyed before the objects it refers
    // to.
    ScopedService<DelayedCalls> guard(&AppKitServices::setDelayedCalls, &delayed);
    int posts = 0;
    // Listens for posts from this scroll view only. The lambda holds a reference to the local
    // counter, so the observer has to be removed before the test returns.
    AppKitServices::notificationCenter().addObserver(this,
        QString::fromLatin1(QLDocumentScrollView::kHeaderDidUpdatePosition), fScroll.get(),
        [&](const PlatformNotification&) { ++posts; });

    const QRectF platform = fScroll->visibleDocumentRect();
    // No rulers or header height are set up yet. The flag is remembered, but no header view
    // appears, nothing is posted and the visible rectangle stays as it was.
    fScroll->setHeaderVisible(true, 0.3);
    EXPECT_TRUE(fScroll->headerVisible());
    EXPECT_FALSE(fScroll->headerView());
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(fScroll->documentVisibleRect(), platform);

    fScroll->setHasHorizontalRuler(true);
    fScroll->setHasVerticalRuler(true);
    fScroll->setRulersVisible(true);
    fScroll->setHeaderHeight(30);
    // The flag is already true, yet asking again now builds the header, so the call must not
    // return early just because the value is unchanged.
    fScroll->setHeaderVisible(true, 0.3);
    ASSERT_TRUE(fScroll->headerView());
    EXPECT_EQ(fScroll->horizontalRulerView()->y(), 30);
    // The header view spans the 30 units of the strip and the ruler below it.
    EXPECT_EQ(fScroll->headerView()->height(), 30 + QLDocumentScrollView::kRulerThickness);
    // Only a lower bound, as the number of posts during the change is not fixed.
    EXPECT_GE(posts, 1);
    const QRectF visible = fScroll->visibleDocumentRect();
    // The header covers the top of the document area, so documentVisibleRect starts 30 lower than
    // visibleDocumentRect; the other three edges agree.
    EXPECT_EQ(fScroll->documentVisibleRect(), visible.adjusted(0, 30, 0, 0));
    // The clock is a fake, so the closing step of the animation stays queued and can be inspected.
    EXPECT_TRUE(delayed.isPending(fScroll.get(), QStringLiteral("setFinalHeaderHeight"), nullptr));

    fScroll->setHeaderVisible(false, 0.3);
    // Hiding must cancel that queued step, or it would run later for a header that no longer
    // exists.
    EXPECT_FALSE(delayed.isPending(fScroll.get(), QStringLiteral("setFinalHeaderHeight"), nullptr));
    EXPECT_FALSE(fScroll->headerView());
    EXPECT_EQ(fScroll->horizontalRulerView()->y(), 0);
    AppKitServices::notificationCenter().removeObserver(this);
}

} // namespace
