/*
 * Feeds events with scripted times to the modal mouse loop that the sketching tools share, and
 * checks what it accepts, ends on or cancels on. Depending on the test, callModalLMouse runs a
 * whole gesture or modalLMouse takes a single step, which shows the state between events. The
 * clock moves on with the events taken, so a test with several passes posts relative to the
 * current time and clears leftover events before the next pass.
 */
#include "tests/app/tools/ToolTestSupport.h"

#include "app/tools/framework/QLFrameSelectingTool.h"
#include "app/tools/framework/QLOptionFlagHandlingModalMouseSketcherTool.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/KeyCodes.h"

using namespace tool_test;

namespace {

// Records what the loop hands the tool.
template <typename Base> class Tracking : public Base {
public:
    using Base::Base;
    unsigned cursorMode() const override { return 0; }
    // The base class runs first, so fMethod is recorded as it stands after that update; -1 marks a
    // call without a block.
    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& p) override
    {
        Base::updateSketcherBlock(block, p);
        fPoints.push_back(p);
        fMethods.push_back(block ? block->fMethod : -1);
    }
    void updateFeedbackForSketcherBlock(GenericSketcherBlock*) override { ++fFeedback; }

    std::vector<CoordPoint> fPoints;
    std::vector<int> fMethods;
    int fFeedback = 0;
};
using TrackingTool = Tracking<QLModalMouseSketcherTool>;

class ModalMouseLoopTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        fTool = std::make_shared<TrackingTool>(fView, fFrame);
        // Far enough inside the visible part that moves of a few tens of units to the right or
        // down stay clear of the near edges.
        fStartView = fScroll->documentVisibleRect().topLeft() + QPointF(100, 100);
        fStart = LayerPointOf(fStartView);
    }
    void TearDown() override
    {
        GetPreferences().fClickToStartShape = 0;
        fTool.reset();
        ToolFixture::TearDown();
    }
    // Times are absolute here, so a later pass must add the clock's current time.
    void Post(EventType type, QPointF viewPoint, double time, quint64 flags = 0)
    {
        fEvents.post(Mouse(type, Widget(viewPoint), flags), time);
    }
    void PostKey(quint16 code, double time, quint64 flags = 0, EventType type = EventType::KeyDown)
    {
        fEvents.post(ToolEvent::key(type, code, {}, {}, flags), time);
    }
    // Runs a whole gesture from fStart. Both points are reset because the loop writes through the
    // pointers, and a test may read fPrev and fNext afterwards.
    int Track(uint16_t snap, int16_t endPhase, bool outside = true)
    {
        fPrev = fStart;
        fNext = fStart;
        return fTool->callModalLMouse(snap, &fPrev, &fNext, endPhase, &fBlock, false, outside, 0);
    }

    std::shared_ptr<TrackingTool> fTool;
    QPointF fStartView;
    CoordPoint fStart;
    CoordPoint fPrev;
    CoordPoint fNext;
    AdvancedGenericSketcherBlock fBlock;
};

TEST_F(ModalMouseLoopTest, AClickWithoutMovementStartsTheShapeWhenClickToStartIsOn)
{
    for (bool clickToStart : {false, true}) {
        SCOPED_TRACE(clickToStart);
        GetPreferences().fClickToStartShape = clickToStart;
        fTool->fPoints.clear();
        const double t = fClock.now();
        const QPointF to = fStartView + QPointF(40, 20);
        // With the preference off, this release ends the gesture, and the move and the press stay
        // queued as two events. With it on, the release only starts the shape, the move gives the
        // one recorded point and the press ends it.
        Post(EventType::LeftMouseUp, fStartView, t + 0.1);
        Post(EventType::MouseMoved, to, t + 0.2);
        Post(EventType::LeftMouseDown, to, t + 0.3);
        EXPECT_EQ(Track(0, 2), 0);
        if (clickToStart) {
            EXPECT_EQ(fEvents.pendingCount(), 0) << "the next mouse-down ends the shape";
            ASSERT_EQ(fTool->fPoints.size(), 1u);
            EXPECT_EQ(fTool->fPoints[0], LayerPointOf(to));
        } else {
            EXPECT_EQ(fEvents.pendingCount(), 2) << "the mouse-up ends the drag";
            EXPECT_TRUE(fTool->fPoints.empty());
            while (fEvents.next(EventMasks::Any, fClock.now() + 1)) { }
        }
    }
}

TEST_F(ModalMouseLoopTest, EscapeAndCommandPeriodCancelOnlyInClickToStartMode)
{
    // Result 2 is a cancel and 0 a normal end. A period without Command is no cancel even in
    // click-to-start mode, and in drag mode neither key ends the gesture.
    struct Case {
        bool clickToStart;
        quint16 key;
        quint64 flags;
        int result;
    } cases[] = {
        {true, KeyCode::Escape, 0, 2},
        {true, KeyCode::Period, ModifierFlag::Command, 2},
        {true, KeyCode::Period, 0, 0},
        {false, KeyCode::Escape, 0, 0},
        {false, KeyCode::Period, ModifierFlag::Command, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clickToStart << " " << c.key);
        GetPreferences().fClickToStartShape = c.clickToStart;
        const double t = fClock.now();
        const QPointF to = fStartView + QPointF(30, 0);
        if (c.clickToStart)
            Post(EventType::LeftMouseUp, fStartView, t + 0.1);
        Post(EventType::MouseMoved, to, t + 0.2);
        PostKey(c.key, t + 0.3, c.flags);
        Post(c.clickToStart ? EventType::LeftMouseDown : EventType::LeftMouseUp, to, t + 0.4);
        EXPECT_EQ(Track(0, 2), c.result);
        if (c.result == 2) {
            EXPECT_EQ(fPrev, fNext) << "the point at the cancel is the last accepted one";
            // After a cancel the closing event is still queued; after a normal end the loop has
            // taken it.
            while (fEvents.next(EventMasks::Any, fClock.now() + 1)) { }
        }
        EXPECT_EQ(fEvents.pendingCount(), 0);
    }
}

TEST_F(ModalMouseLoopTest, CommandSuspendsSnappingAndItsReleaseResnapsAtOnce)
{
    fFrame->fSnapStep = LongRatio {10, 1};
    fFrame->fSnapOrigin = CoordPoint();
    const QPointF p = fStartView + QPointF(13, 27);
    CoordPoint snapped = LayerPointOf(p);
    SnapPointToGrid(&snapped, FrameGridRecord(fFrame));
    // If the point lay on the grid, the snapped and the free result would be the same and the
    // checks below could not tell them apart.
    ASSERT_FALSE(snapped == LayerPointOf(p));

    fEvents.post(ToolEvent::flagsChanged(ModifierFlag::Command, KeyCode::Command), 0.1);
    Post(EventType::LeftMouseDragged, p, 0.2, ModifierFlag::Command);
    fEvents.post(ToolEvent::flagsChanged(0, KeyCode::Command), 0.3);
    CoordPoint old = fStart;
    CoordPoint next = fStart;
    int16_t phase = -1;
    uint8_t moved = 0;
    auto step = [&] {
        return fTool->modalLMouse(
            1, &old, &next, &phase, false, false, true, 0, nullptr, nullptr, &moved);
    };
    ASSERT_EQ(step(), 0);
    EXPECT_TRUE(fTool->commandKeyPressedState());
    ASSERT_EQ(step(), 0);
    EXPECT_EQ(next, LayerPointOf(p)) << "Command held: no snapping";
    EXPECT_EQ(moved, 1);
    // From here old is the free point. The release of Command brings no new mouse position, so the
    // step has to snap the last known one again.
    old = next;
    ASSERT_EQ(step(), 0);
    EXPECT_EQ(next, snapped) << "released: the mouse is snapped again";
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(phase, 0);
    EXPECT_EQ(step(), 2) << "nothing left: the step answers 2";
}

TEST_F(ModalMouseLoopTest, SnapKeysPreferCentreThenEndThenMiddle)
{
    // The type follows the keys still held: 3 for C, 1 for E and 2 for M, so the order of
    // preference is not the order of the numbers. E pressed under a held C changes nothing but
    // takes over when C is released. A is no snap key.
    struct Step {
        quint16 key;
        bool down;
        bool changed;
        uint8_t type;
    } steps[] = {
        {KeyCode::C, true, true, 3},
        {KeyCode::E, true, false, 3},
        {KeyCode::C, false, true, 1},
        {KeyCode::M, true, false, 1},
        {KeyCode::E, false, true, 2},
        {KeyCode::A, true, false, 2},
        {KeyCode::M, false, true, 0},
    };
    // The key state belongs to the class and outlives the tool, so the steps end at type 0 and
    // leave no restriction in force for later tests.
    for (const Step& s : steps) {
        EXPECT_EQ(QLModalMouseSketcherTool::updateSnapToObjectTypeForKeyCode(s.key, s.down, 0), s.changed)
            << s.key;
        EXPECT_EQ(QLModalMouseSketcherTool::snapToObjectType(), s.type) << s.key;
        EXPECT_EQ(fTool->isKeyEventProcessingActive(), s.type != 0);
    }
}

TEST_F(ModalMouseLoopTest, SnapKeysInTheLoopRestrictObjectSnapping)
{
    fDocument->document()->SetSnapToObject(true);
    // Two lines whose end points lie near the mouse; the centre of the second lies under it.
    const CoordPoint mouse = LayerPointOf(fStartView + QPointF(50, 50));
    // The layer length of one unit on the surface, so the distances to the mouse look the same at
    // any scale.
    const float unit = fLayer->SurfaceToModelLength(1);
    // Runs 40 units either way from the mouse along both axes, so its centre is the mouse point
    // itself. The next line begins 2 units away and has its centre at (2 + 60) / 2 = 31 units.
    view_test::AddLine(fLayer, mouse.v - 40 * unit, mouse.h - 40 * unit, mouse.v + 40 * unit,
        mouse.h + 40 * unit);
    view_test::AddLine(fLayer, mouse.v + 2 * unit, mouse.h + 2 * unit, mouse.v + 60 * unit,
        mouse.h + 60 * unit);
    Post(EventType::LeftMouseDragged, ViewPointOf(mouse), 0.1);
    PostKey(KeyCode::C, 0.2);
    PostKey(KeyCode::C, 0.3, 0, EventType::KeyUp);
    CoordPoint old = fStart;
    CoordPoint next = fStart;
    int16_t phase = 0;
    auto step = [&] {
        old = next;
        return fTool->modalLMouse(
            kSnapObjectsBit | kSnapKeysBit, &old, &next, &phase, false, false, true, 0, nullptr, nullptr, nullptr);
    };
    ASSERT_EQ(step(), 0);
    // Without a key the end 2 units away is taken although the first line's centre lies exactly
    // under the mouse, so the change at the next step comes from C alone.
    EXPECT_EQ(next, CoordPoint(mouse.v + 2 * unit, mouse.h + 2 * unit)) << "any point: an end";
    ASSERT_EQ(step(), 0);
    EXPECT_EQ(QLModalMouseSketcherTool::snapToObjectType(), 3);
    EXPECT_EQ(next, mouse) << "C: the centre of the first line";
    ASSERT_EQ(step(), 0);
    EXPECT_EQ(QLModalMouseSketcherTool::snapToObjectType(), 0);
    EXPECT_EQ(next, CoordPoint(mouse.v + 2 * unit, mouse.h + 2 * unit));
}

TEST_F(ModalMouseLoopTest, AutoscrollStartsAfterATenthOutsideAndStopsInsideAndOnMouseUp)
{
    for (bool endWithMouseUp : {false, true}) {
        SCOPED_TRACE(endWithMouseUp);
        // Read again in each pass, since the first one scrolls the view.
        const QRectF visible = fScroll->documentVisibleRect();
        const QPointF outside = visible.topRight() + QPointF(30, 50);
        const QPointF inside = visible.center();
        const double t = fClock.now();
        Post(EventType::LeftMouseDragged, outside, t + 1);
        if (endWithMouseUp)
            Post(EventType::LeftMouseUp, outside, t + 1.25);
        else
            Post(EventType::LeftMouseDragged, inside, t + 1.25);
        CoordPoint old = fStart;
        CoordPoint next = fStart;
        int16_t phase = 0;
        auto step = [&] {
            return fTool->modalLMouse(
                kSnapAutoscrollBit, &old, &next, &phase, false, false, true, 0, nullptr, nullptr, nullptr);
        };
        const double left = fScroll->visibleDocumentRect().left();
        ASSERT_EQ(step(), 0);
        EXPECT_TRUE(fTool->autoscrollActive());
        EXPECT_TRUE(fEvents.periodicEventsRunning());
        // The next posted event is not due before t + 1.25, so this step is woken by the periodic
        // event at t + 1.1.
        ASSERT_EQ(step(), 0);
        EXPECT_DOUBLE_EQ(fClock.now(), t + 1.1) << "the first periodic event after 0.1 s";
        EXPECT_GT(fScroll->visibleDocumentRect().left(), left) << "it scrolled towards the mouse";
        while (fEvents.pendingCount() > 0)
            ASSERT_EQ(step(), 0);
        EXPECT_FALSE(fTool->autoscrollActive());
        EXPECT_FALSE(fEvents.periodicEventsRunning());
        // Phase 2 reports the mouse-up; coming back inside stops the scrolling but leaves the drag
        // going.
        EXPECT_EQ(phase, endWithMouseUp ? 2 : 0);
    }
}

TEST_F(ModalMouseLoopTest, ADragPastTheRightEdgeIsClampedToTheLastColumn)
{
    const CRect bounds = fView->GetBounds();
    const QPointF beyond(bounds.right + 40.0, fStartView.y());
    for (bool outsideAllowed : {false, true}) {
        Post(EventType::LeftMouseDragged, beyond, fClock.now() + 0.1);
        CoordPoint old = fStart;
        CoordPoint next = fStart;
        int16_t phase = 0;
        ASSERT_EQ(fTool->modalLMouse(0, &old, &next, &phase, false, false, outsideAllowed, 0,
                      nullptr, nullptr, nullptr),
            0);
        // The right bound is exclusive: with a bound of 500 the mouse at 540 is clamped to 499.
        const QPointF expected = outsideAllowed ? beyond : QPointF(bounds.right - 1, beyond.y());
        EXPECT_EQ(next, LayerPointOf(expected)) << outsideAllowed;
    }
}

TEST_F(ModalMouseLoopTest, OptionSwitchesTheMethodWithoutMovement)
{
    auto tool = std::make_shared<Tracking<QLOptionFlagHandlingModalMouseSketcherTool>>(fView, fFrame);
    fEvents.post(ToolEvent::flagsChanged(ModifierFlag::Option, KeyCode::Option), 0.1);
    fEvents.post(ToolEvent::flagsChanged(0, KeyCode::Option), 0.2);
    Post(EventType::LeftMouseUp, fStartView, 0.3);
    CoordPoint prev = fStart;
    CoordPoint next = fStart;
    EXPECT_EQ(tool->callModalLMouse(63, &prev, &next, 2, &fBlock, false, true, 0), 0);
    // Option down gives method 0 and its release gives 1, both at the unmoved start point.
    EXPECT_EQ(tool->fMethods, (std::vector<int> {0, 1}));
    EXPECT_EQ(tool->fFeedback, 4);
    EXPECT_EQ(tool->fPoints, (std::vector<CoordPoint> {fStart, fStart}));
}

TEST_F(ModalMouseLoopTest, ASmallFrameSelectionAnswersNo)
{
    struct Case {
        float size;
        bool answer;
    } cases[] = {{3, false}, {10, true}};
    for (const Case& c : cases) {
        auto tool = std::make_shared<Tracking<QLFrameSelectingTool>>(fView, fFrame);
        const CoordPoint first = fStart;
        const CoordPoint corner(first.v + c.size, first.h + c.size);
        const double t = fClock.now();
        Post(EventType::LeftMouseDown, ViewPointOf(first), t);
        Post(EventType::LeftMouseDragged, ViewPointOf(corner), t + 0.1);
        Post(EventType::LeftMouseUp, ViewPointOf(corner), t + 0.2);
        // Starts with values that neither case expects, so the check shows that the rectangle is
        // written on a refusal too, collapsed to the first point.
        CoordRect rect(-1, -1, -1, -1);
        EXPECT_EQ(tool->frameSelectWithFirstPoint(first, false, 0, &rect), c.answer) << c.size;
        // Goes through view coordinates like the posted event, so any rounding there is in the
        // expected value as well.
        const CoordPoint end = LayerPointOf(ViewPointOf(corner));
        const CoordRect expected = c.answer ? PointsToCoordRect(first, end)
                                            : CoordRect(first.v, first.h, first.v, first.h);
        EXPECT_EQ(rect, expected) << c.size;
        EXPECT_EQ(tool->overlayView(), nullptr);
    }
}

} // namespace
