/*
 * Feeds scripted mouse and key events to the arrow tool and compares the result with the shapes'
 * points, the selection, the undo stack, the palette, the alerts and the recorded drag sessions.
 * The fixture builds a new tool for each test on the view and frame of its base class. Its helpers
 * take offsets from one origin in view points, queue a press with its follow-up events and then
 * run the tool on them. Shape positions are compared in layer units, so expected moves are
 * converted first. Where a test checks the result of a run, true goes with a gesture that had an
 * effect and false with one that changed nothing.
 */
#include "tests/app/tools/GestureSupport.h"

#include "app/tools/editing/QLArrowTool.h"
#include "engine/actions/GroupCommands.h"
#include "engine/actions/TestPtInAuxiliaryHandleAction.h"
#include "engine/document/CDocument.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "platform/appkit/DragSessionRecorder.h"
#include "platform/appkit/DraggingSession.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardItem.h"
#include "platform/appkit/PasteboardTypes.h"

#include <cmath>
#include <cstdlib>

using namespace tool_test;

namespace {

// A line with one auxiliary handle around its first end, counting the handle's actions.
class HandleLine : public CQLLineShape {
public:
    HandleLine(const CoordPoint& a, const CoordPoint& b, const PenModel& pen)
        : CQLLineShape(&a, &b, &pen, 0)
    {
    }
    // The handle is a disc of radius 3, in layer units, around point 0. The index 7 differs from
    // the initial -1 of sHandle, so a test can tell that this very number was passed on.
    bool HitAuxiliaryHandle(AuxiliaryHandleQueryParams* query, long* index) override
    {
        if (PointDistance(query->fPoint, GetShapePoint(0)) > 3)
            return false;
        *index = 7;
        return true;
    }
    // Records the call in the statics; the returned block is non-null heap memory whose single
    // byte is never set.
    void* ApplyAuxiliaryHandleChange(long handle, void*) override
    {
        ++sActions;
        sHandle = handle;
        return std::malloc(1);
    }
    // Static, so the count can still be read after a test has deleted the line itself.
    static inline int sActions = 0;
    static inline long sHandle = -1;
};

class ArrowToolTest : public GestureFixture {
protected:
    // The base class goes first because the tool is built from fView and fFrame.
    void SetUp() override
    {
        GestureFixture::SetUp();
        fTool = std::make_shared<QLArrowTool>(fView, fFrame);
        fTool->setToolId(30);
        // The count is shared by the whole process, so it has to start from zero for each test.
        HandleLine::sActions = 0;
    }
    // Reverse order of SetUp: this reference to the tool is dropped before the base class takes
    // down what the tool was built on.
    void TearDown() override
    {
        fTool.reset();
        GestureFixture::TearDown();
    }
    // A line between two view points.
    CQLLineShape* Line(QPointF a, QPointF b)
    {
        const CoordPoint p = LayerPointOf(a);
        const CoordPoint q = LayerPointOf(b);
        // AddLine takes the vertical coordinate before the horizontal one, for both ends.
        return view_test::AddLine(fLayer, p.v, p.h, q.v, q.h);
    }
    // Offset from the fixture's origin in view points; all gestures and shapes here are placed
    // through it.
    QPointF O(double dx, double dy) const { return fOrigin + QPointF(dx, dy); }
    // A plain click (press and release 0.05 s later).
    bool Click(QPointF at, quint64 flags = 0)
    {
        // The press follows the previous event by 0.5 s, ten times the gap between press and
        // release.
        Then(EventType::LeftMouseDown, at, 0.5, flags);
        Then(EventType::LeftMouseUp, at, 0.05, flags);
        return RunPress(*fTool);
    }
    // The first point is the press and the last the release. With the default firstDelay of 0.02 s
    // the pointer moves within the 0.1 s that tells an immediate drag from a paused one; tests
    // pass 0.3 to get past it.
    bool Drag(std::vector<QPointF> points, quint64 flags = 0, double firstDelay = 0.02)
    {
        ScriptDrag(std::move(points), flags, firstDelay);
        return RunPress(*fTool);
    }
    // Converts both ends before subtracting, so the result is in the same layer units as
    // GetShapePoint and can be added to it.
    CoordPoint Delta(QPointF from, QPointF to) const { return LayerPointOf(to) - LayerPointOf(from); }

    std::shared_ptr<QLArrowTool> fTool;
};

TEST_F(ArrowToolTest, ModifierRulesAndToolIds)
{
    const quint64 command = ModifierFlag::Command;
    const quint64 option = ModifierFlag::Option;
    struct Row {
        quint64 flags;
        bool moving, resizing, dragging, duplicate;
    };
    // Option alone trades moving for duplicating, and Command alone adds dragging out. Together
    // they do not add up: moving is all that is left, and even resizing is off.
    for (const Row& r : {Row {0, true, true, false, false}, Row {option, false, true, false, true},
             Row {command, true, true, true, false},
             Row {command | option, true, false, false, false}}) {
        SCOPED_TRACE(r.flags);
        const ToolEvent e = Mouse(EventType::LeftMouseDown, fOrigin, r.flags);
        EXPECT_EQ(fTool->allowMovingForEvent(e), r.moving);
        EXPECT_EQ(fTool->allowResizingForEvent(e), r.resizing);
        EXPECT_EQ(fTool->allowDraggingForEvent(e), r.dragging);
        EXPECT_EQ(fTool->allowDuplicateForEvent(e), r.duplicate);
    }
    // Command alone turns snapping off, but adding Option turns it on again.
    EXPECT_TRUE(fTool->allowSnappingForEvent(Mouse(EventType::LeftMouseDown, fOrigin, command | option)));
    EXPECT_FALSE(fTool->allowSnappingForEvent(Mouse(EventType::LeftMouseDown, fOrigin, command)));
    // Control alone makes the tool decline the press; Control with Option is accepted, which the
    // test for other layers relies on.
    EXPECT_TRUE(fTool->canDoItsStuff(
        Mouse(EventType::LeftMouseDown, fOrigin, ModifierFlag::Control | option)));
    EXPECT_FALSE(fTool->canDoItsStuff(Mouse(EventType::LeftMouseDown, fOrigin, ModifierFlag::Control)));

    for (int64_t id : {30, -512, -511})
        EXPECT_TRUE(fTool->supportsToolId(id));
    // The id -511 reports a different tool type and cursor mode; going back to 30 shows that
    // neither value sticks.
    fTool->setToolId(-511);
    EXPECT_EQ(fTool->toolType(), 51);
    EXPECT_EQ(fTool->cursorMode(), 1u);
    fTool->setToolId(30);
    EXPECT_EQ(fTool->toolType(), 30);
    EXPECT_EQ(fTool->cursorMode(), 0u);
}

TEST_F(ArrowToolTest, ARectangleStartsAtOnceOrInTheSecondPassAndSelectsTheSameWay)
{
    CQLLineShape* line = Line(O(20, 20), O(60, 20));
    // 0.02 s starts the rectangle during the first wait, 0.3 s only after the pause. Both ways
    // must end in the same selection.
    for (double firstDelay : {0.02, 0.3}) {
        SCOPED_TRACE(firstDelay);
        // Without this the second round could pass on the selection left by the first.
        fLayer->DeselectAll();
        EXPECT_TRUE(Drag({O(0, 0), O(40, 30), O(80, 40)}, 0, firstDelay));
        EXPECT_EQ(Selection(), (std::vector<CQLShape*> {line}));
    }
    // At most 4 units each way is a click on empty space: it empties the selection.
    EXPECT_TRUE(Drag({O(0, 0), O(2, 2), O(3, 3)}));
    // The loop left the line selected, so an empty selection here is the work of this 3 by 3 drag,
    // which stays under the limit of 4.
    EXPECT_TRUE(Selection().empty());
}

TEST_F(ArrowToolTest, TouchingOrWhollyInside)
{
    CQLLineShape* inside = Line(O(20, 20), O(40, 20));
    CQLLineShape* crossing = Line(O(50, 60), O(150, 60));
    // The rectangle ends at x = 100, y = 80. The first line, x 20 to 40, fits inside; the second,
    // x 50 to 150, leaves through the right edge and is merely touched.
    const std::vector<QPointF> rect {O(0, 0), O(50, 40), O(100, 80)};
    struct Case {
        int64_t toolId;
        quint64 flags;
        std::vector<CQLShape*> selected;
    };
    // With id 30, Option switches from wholly inside to touching. The id -511 selects by touch
    // without a modifier, and -512 asks for wholly inside.
    for (const Case& c : {Case {30, 0, {inside}}, Case {30, ModifierFlag::Option, {inside, crossing}},
             Case {-511, 0, {inside, crossing}}, Case {-512, 0, {inside}}}) {
        // Packs id and modifier into one number for the failure message: id 30 gives 300 without
        // Option and 301 with it.
        SCOPED_TRACE(c.toolId * 10 + int(c.flags != 0));
        fTool->setToolId(c.toolId);
        fLayer->DeselectAll();
        EXPECT_TRUE(Drag(rect, c.flags));
        EXPECT_EQ(Selection(), c.selected);
    }
    // A rectangle over nothing empties the selection, and keeps it with Shift.
    fTool->setToolId(30);
    // The last case left one shape selected. Shift keeps it, so nothing changes and the result is
    // false; the same drag without Shift clears it and returns true.
    EXPECT_FALSE(Drag({O(200, 150), O(230, 180)}, ModifierFlag::Shift));
    EXPECT_EQ(Selection().size(), 1u);
    EXPECT_TRUE(Drag({O(200, 150), O(230, 180)}));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(ArrowToolTest, ClicksSelectAddRemoveAndCycleThroughStackedShapes)
{
    CQLLineShape* a = Line(O(0, 0), O(100, 0));
    CQLLineShape* b = Line(O(0, 0), O(100, 0)); // exactly over a
    CQLLineShape* c = Line(O(0, 50), O(100, 50));

    EXPECT_TRUE(Click(O(50, 50)));
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {c}));
    // Shift adds one line of the stack, not both: c plus one makes 2.
    EXPECT_TRUE(Click(O(50, 0), ModifierFlag::Shift));
    EXPECT_EQ(Selection().size(), 2u);
    EXPECT_TRUE(fLayer->IsInSelection(c));
    EXPECT_TRUE(Click(O(50, 50), ModifierFlag::Shift));
    EXPECT_FALSE(fLayer->IsInSelection(c));
    // Shift on the selected c removed it, so what remains is whichever of a and b was picked
    // before.
    ASSERT_EQ(Selection().size(), 1u);

    // Plain clicks on the stack move the selection between the two lines.
    CQLShape* first = Selection()[0];
    // Which of the two is hit first is left open; the cycle below is checked relative to this one.
    EXPECT_TRUE(first == a || first == b);
    // The next click must pick the other line, and the one after that comes back to the first, so
    // the cycle has length two.
    EXPECT_TRUE(Click(O(50, 0)));
    ASSERT_EQ(Selection().size(), 1u);
    EXPECT_NE(Selection()[0], first);
    EXPECT_TRUE(Click(O(50, 0)));
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {first}));

    // A click on empty space clears the selection; with Shift it stays.
    EXPECT_FALSE(Click(O(200, 150), ModifierFlag::Shift));
    EXPECT_EQ(Selection().size(), 1u);
    EXPECT_TRUE(Click(O(200, 150)));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(ArrowToolTest, AClickOnAGroupMemberSelectsTheOutermostGroup)
{
    CQLLineShape* a = Line(O(0, 0), O(100, 0));
    CQLLineShape* b = Line(O(0, 50), O(100, 50));
    CQLLineShape* c = Line(O(0, 100), O(100, 100));
    int cannot = 0;
    fLayer->DeselectAll();
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    // Grouping works on the current selection, which is why it is set up anew before each call.
    // This one joins a and b; the second joins that group and c.
    CQLShape* inner = GroupSelectedShapes(fLayer, false, &cannot);
    ASSERT_NE(inner, nullptr);
    fLayer->DeselectAll();
    fLayer->SelectShape(inner, false);
    fLayer->SelectShape(c, false);
    CQLShape* outer = GroupSelectedShapes(fLayer, false, &cannot);
    ASSERT_NE(outer, nullptr);
    // Confirms the nesting before the click: a sits two levels down, so selecting just the inner
    // group would be a visible failure.
    ASSERT_EQ(a->GetTopOwner(), outer);
    fLayer->DeselectAll();

    EXPECT_TRUE(Click(O(50, 0)));
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {outer}));
}

TEST_F(ArrowToolTest, ControlOptionSelectsOnAnotherLayerAsOneUndoableStep)
{
    CDocument* document = fLayer->GetDocument();
    Layer* first = fLayer;
    Layer* other = document->AddNewLayer("Other", false);
    // Makes the first layer active again, so that the new layer is reached through the modifiers
    // and not because it is already active.
    document->SetActiveLayer(first);
    // The Line helper adds to fLayer, so the points for the other layer are converted here by
    // hand.
    const CoordPoint p = LayerPointOf(O(0, 0));
    const CoordPoint q = LayerPointOf(O(100, 0));
    CQLLineShape* line = view_test::AddLine(other, p.v, p.h, q.v, q.h);

    EXPECT_FALSE(Click(O(50, 0))); // nothing on the active layer
    EXPECT_EQ(document->GetActiveLayer(), first);
    EXPECT_TRUE(Click(O(50, 0), ModifierFlag::Control | ModifierFlag::Option));
    EXPECT_EQ(document->GetActiveLayer(), other);
    EXPECT_TRUE(other->IsInSelection(line));
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Change Layer"));
    // A single undo has to bring the old active layer back, and a single redo the new one.
    Undo().undo();
    EXPECT_EQ(document->GetActiveLayer(), first);
    Undo().redo();
    EXPECT_EQ(document->GetActiveLayer(), other);
}

TEST_F(ArrowToolTest, ADragMovesAtOnceOnASelectedShapeAndAfterThePauseOnAnUnselectedOne)
{
    CQLLineShape* line = Line(O(0, 0), O(100, 0));
    const CoordPoint before = line->GetShapePoint(0);
    // Unselected, moving within 0.1 s: a selection rectangle from the line, no move.
    EXPECT_FALSE(Drag({O(50, 0), O(60, 20), O(80, 40)}));
    EXPECT_EQ(line->GetShapePoint(0), before);
    EXPECT_FALSE(Undo().canUndo());

    // After the pause it selects and moves.
    fLayer->DeselectAll();
    EXPECT_TRUE(Drag({O(50, 0), O(60, 10), O(80, 40)}, 0, 0.3));
    // The move is measured from the press to the release. The point in between, (60, 10), leaves
    // no trace in the result.
    EXPECT_EQ(line->GetShapePoint(0), before + Delta(O(50, 0), O(80, 40)));
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Move"));

    // Selected: at once.
    const CoordPoint moved = line->GetShapePoint(0);
    // The line has moved by (30, 40), so its middle is now at (80, 40) and the press lands on it
    // again.
    EXPECT_TRUE(Drag({O(80, 40), O(90, 40), O(100, 50)}));
    EXPECT_EQ(line->GetShapePoint(0), moved + Delta(O(80, 40), O(100, 50)));

    // Released where it started: nothing recorded.
    Undo().undo();
    Undo().undo();
    EXPECT_EQ(line->GetShapePoint(0), before);
    fLayer->DeselectAll();
    fLayer->SelectShape(line, false);
    // The pointer travels to (60, 10) and back, so the total offset is zero: the result is false
    // and no undo step may appear.
    EXPECT_FALSE(Drag({O(50, 0), O(60, 10), O(50, 0)}));
    EXPECT_EQ(line->GetShapePoint(0), before);
    EXPECT_FALSE(Undo().canUndo());
}

TEST_F(ArrowToolTest, ShiftLocksTheAxisAndATieGoesHorizontal)
{
    CQLLineShape* line = Line(O(0, 0), O(100, 0));
    fLayer->SelectShape(line, false);
    const CoordPoint before = line->GetShapePoint(0);
    struct Case {
        QPointF first, last;
        bool horizontal;
    };
    // The first step from (50, 0) decides the axis. (55, 5) is 5 across and 5 down, a tie, so
    // horizontal; (52, 9) is 2 across and 9 down, so vertical.
    for (const Case& c : {Case {O(55, 5), O(90, 40), true}, Case {O(52, 9), O(70, 40), false}}) {
        SCOPED_TRACE(c.horizontal);
        EXPECT_TRUE(Drag({O(50, 0), c.first, c.last}, ModifierFlag::Shift));
        const CoordPoint d = Delta(O(50, 0), c.last);
        // CoordPoint takes v before h, so a horizontal move keeps 0 in the first place.
        const CoordPoint expected = c.horizontal ? CoordPoint(0, d.h) : CoordPoint(d.v, 0);
        EXPECT_EQ(line->GetShapePoint(0), before + expected);
        // Puts the line back under (50, 0), where the next case presses.
        Undo().undo();
    }
}

TEST_F(ArrowToolTest, OptionDuplicatesAndCommandOptionMoves)
{
    CQLLineShape* line = Line(O(0, 0), O(100, 0));
    fLayer->SelectShape(line, false);
    const CoordPoint before = line->GetShapePoint(0);
    EXPECT_TRUE(Drag({O(50, 0), O(60, 10), O(70, 30)}, ModifierFlag::Option));
    ASSERT_EQ(Shapes().size(), 2u);
    EXPECT_EQ(line->GetShapePoint(0), before);
    // The copy is the last entry in the list of shapes and carries the whole offset, while the
    // original stays put.
    EXPECT_EQ(Shapes().back()->GetShapePoint(0), before + Delta(O(50, 0), O(70, 30)));
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Duplicate"));

    Undo().undo();
    ASSERT_EQ(Shapes().size(), 1u);
    fLayer->DeselectAll();
    // Selects the original explicitly, so the second drag does not depend on what the undo left
    // selected.
    fLayer->SelectShape(line, false);
    // The same path with Command added: the shape count stays at 1 and the line itself moves.
    EXPECT_TRUE(Drag({O(50, 0), O(60, 10), O(70, 30)}, ModifierFlag::Option | ModifierFlag::Command));
    EXPECT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(line->GetShapePoint(0), before + Delta(O(50, 0), O(70, 30)));
}

TEST_F(ArrowToolTest, CommandDragsTheSelectionOutAsDataAndMovesNothing)
{
    auto recorder = std::make_shared<DragSessionRecorder>();
    // Installs the recorder in place of a real drag session. It is set on the class, not on an
    // object, so it is taken out again at the end of the test.
    DraggingSession::setRunner(recorder);
    CQLLineShape* line = Line(O(0, 0), O(100, 0));
    fLayer->SelectShape(line, false);
    const CoordPoint before = line->GetShapePoint(0);
    EXPECT_TRUE(Drag({O(50, 0), O(60, 10), O(70, 30)}, ModifierFlag::Command));
    ASSERT_EQ(recorder->sessions().size(), 1u);
    DraggingSession& session = *recorder->last();
    EXPECT_EQ(session.view(), fView);
    EXPECT_EQ(session.startPoint(), O(50, 0));
    // The image lies under the pointer, where the line was pressed.
    ASSERT_EQ(session.draggingItems().size(), 1u);
    // A flat line may give a very thin frame, so it is widened by 2 on each side before asking
    // whether it contains the press point.
    EXPECT_TRUE(session.draggingItems()[0].draggingFrame.adjusted(-2, -2, 2, 2).contains(O(50, 0)));
    EXPECT_FALSE(session.draggingPasteboard()
                     ->pasteboardItems()[0]
                     ->dataForType(PasteboardTypes::shapes())
                     .isEmpty());
    // Dragging out hands over data but leaves the document alone: same position and no undo step.
    EXPECT_EQ(line->GetShapePoint(0), before);
    EXPECT_FALSE(Undo().canUndo());
    session.endAt(QPointF(), DragOperationCopy);
    // A Command-press off the selection drags nothing out.
    EXPECT_TRUE(Drag({O(50, 80), O(60, 90), O(70, 100)}, ModifierFlag::Command));
    EXPECT_EQ(recorder->sessions().size(), 1u);
    DraggingSession::setRunner(nullptr);
}

TEST_F(ArrowToolTest, OnlyUnlockedShapesMoveAndALockedSelectionShowsTheAlert)
{
    CQLLineShape* loose = Line(O(0, 0), O(100, 0));
    CQLLineShape* locked = Line(O(0, 50), O(100, 50));
    locked->SetLocked(true);
    fLayer->SelectShape(loose, false);
    fLayer->SelectShape(locked, false);
    const CoordPoint looseBefore = loose->GetShapePoint(0);
    const CoordPoint lockedBefore = locked->GetShapePoint(0);
    // In a mixed selection the unlocked line takes the full offset and the locked one stays where
    // it is.
    EXPECT_TRUE(Drag({O(50, 0), O(60, 10), O(70, 20)}));
    EXPECT_EQ(loose->GetShapePoint(0), looseBefore + Delta(O(50, 0), O(70, 20)));
    EXPECT_EQ(locked->GetShapePoint(0), lockedBefore);

    // A lone locked shape cannot be dragged.
    fLayer->DeselectAll();
    fLayer->SelectShape(locked, false);
    // The result is left unchecked here; what counts is that the shape has not moved.
    Drag({O(50, 50), O(60, 60), O(70, 70)});
    EXPECT_EQ(locked->GetShapePoint(0), lockedBefore);

    // Two locked shapes: the drag runs, nothing can move, and the alert says why.
    CQLLineShape* second = Line(O(0, 100), O(100, 100));
    second->SetLocked(true);
    fLayer->DeselectAll();
    fLayer->SelectShape(locked, false);
    fLayer->SelectShape(second, false);
    // Neither the mixed selection nor the lone locked shape may have raised an alert, so the one
    // counted next comes from the drag with two locked shapes.
    EXPECT_EQ(fAlerts.count(), 0);
    Drag({O(50, 100), O(60, 110), O(70, 120)});
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText, QStringLiteral("Cannot complete the action."));
    EXPECT_EQ(fAlerts.last().alert.informativeText,
        QStringLiteral("The object is linked to a locked object. Unlink or unlock the corresponding object."));
    EXPECT_EQ(second->GetShapePoint(0), LayerPointOf(O(0, 100)));
}

TEST_F(ArrowToolTest, AMoveAddsToTheRememberedDuplicateOffset)
{
    CQLLineShape* line = Line(O(0, 0), O(100, 0));
    fLayer->SelectShape(line, false);
    fFrame->SetLastDuplicateOffset(CoordPoint(5, 7));
    fFrame->SetLastDuplicateValid(true);
    EXPECT_TRUE(Drag({O(50, 0), O(60, 10), O(70, 30)}));
    // The offset is added to, not replaced: the remembered (5, 7) is still part of the sum after
    // the move.
    EXPECT_EQ(fFrame->GetLastDuplicateOffset(), CoordPoint(5, 7) + Delta(O(50, 0), O(70, 30)));
}

TEST_F(ArrowToolTest, DraggingALineHandleResizesItWithOneUndoableStep)
{
    CQLLineShape* line = Line(O(0, 0), O(100, 0));
    fLayer->SelectShape(line, false);
    const CoordPoint start = line->GetShapePoint(0);
    const CoordPoint end = line->GetShapePoint(1);
    // The press hits the second end of a selected line. The handle takes precedence over the body,
    // so one end moves and the other stays, where a move would shift both.
    EXPECT_TRUE(Drag({O(100, 0), O(110, 10), O(120, 30)}));
    EXPECT_EQ(line->GetShapePoint(0), start);
    EXPECT_EQ(line->GetShapePoint(1), end + Delta(O(100, 0), O(120, 30)));
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Resize"));
    EXPECT_FALSE(fPalette.calls.empty() && fPalette.lines.empty()); // live sizes were shown
    Undo().undo();
    EXPECT_EQ(line->GetShapePoint(1), end);

    // With the grid on the delta is the snapped one.
    fFrame->fSnapStep = LongRatio {10, 1};
    EXPECT_TRUE(Drag({O(100, 0), O(113, 10), O(124, 31)}));
    const CoordPoint d = line->GetShapePoint(1) - end;
    // std::remainder gives the signed distance to the nearest multiple: 24 would give 4, and
    // 29.9999 gives about -0.0001. A remainder that is never negative would turn the latter into
    // 9.9999 and fail on rounding.
    EXPECT_NEAR(std::remainder(d.h, 10.0f), 0, 1e-3);
    EXPECT_NEAR(std::remainder(d.v, 10.0f), 0, 1e-3);
    // A delta of zero would also pass both grid checks, so it is ruled out separately.
    EXPECT_FALSE(d == CoordPoint(0, 0));

    // Escape cancels: nothing is recorded.
    Undo().undo();
    Then(EventType::LeftMouseDown, O(100, 0), 0.5);
    Then(EventType::LeftMouseDragged, O(110, 20));
    // The key event is queued between the drag and the release, so it arrives while the resize is
    // still running.
    fEvents.postAfter(ToolEvent::key(EventType::KeyDown, 53, {}, {}, 0), 0.02);
    Then(EventType::LeftMouseUp, O(110, 20));
    // Compared before and after the press, so the check does not rest on the undo stack being
    // empty at this point.
    const int before = Undo().canUndo() ? 1 : 0;
    RunPress(*fTool);
    EXPECT_EQ(line->GetShapePoint(1), end);
    EXPECT_EQ(Undo().canUndo() ? 1 : 0, before);
}

TEST_F(ArrowToolTest, DraggingABezierControlPointMovesOnlyItAndUndoes)
{
    const auto at = [&](double dx, double dy) { return LayerPointOf(O(dx, dy)); };
    auto* bezier = new CQLSpecificBezierShape;
    bezier->AppendMoveTo(at(0, 0));
    // Points are numbered in the order they are appended: 0 is the start, 1 and 2 are the first
    // curve's control points, 3 is the joint, and 4 is the second curve's first control point.
    bezier->AppendCurveTo(at(20, -40), at(60, -40), at(80, 0));
    bezier->AppendCurveTo(at(100, 40), at(140, 40), at(160, 0));
    // The points were appended one by one, so the extents are worked out before the shape joins
    // the layer.
    bezier->RecalcExtents();
    fLayer->AddShape(bezier, nullptr, Layer::kAddInFront, true);
    fLayer->SelectShape(bezier, false);
    const CoordPoint before[] = {bezier->GetShapePoint(2), bezier->GetShapePoint(3),
        bezier->GetShapePoint(4)};
    EXPECT_TRUE(Drag({O(60, -40), O(65, -45), O(70, -50)}));
    EXPECT_EQ(bezier->GetShapePoint(2), before[0] + Delta(O(60, -40), O(70, -50)));
    // Points 2, 3 and 4 start on one straight line through the joint. Moving 2 must neither drag
    // the joint along nor swing the control point on its other side.
    EXPECT_EQ(bezier->GetShapePoint(3), before[1]);
    EXPECT_EQ(bezier->GetShapePoint(4), before[2]);
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Resize"));
    Undo().undo();
    EXPECT_EQ(bezier->GetShapePoint(2), before[0]);
}

TEST_F(ArrowToolTest, ResizeReportsGoToThePaletteCallOfTheirKind)
{
    PenModel pen;
    const CoordPoint points[2] = {CoordPoint(0, 0), CoordPoint(3, 4)};
    CQLLineShape line(&points[0], &points[1], &pen, 0);
    struct Case {
        int32_t type;
        uint32_t pointCount;
        uint32_t valueCount;
        const char* call;
    };
    // Each row pairs a shape type with the palette call it must reach. Types 21 and 23 share arc1
    // although they report 2 values and 1, and 98, with neither points nor values, ends in info.
    for (const Case& c : {Case {10, 0, 2, "rect"}, Case {24, 0, 2, "rect"}, Case {20, 2, 1, "circle"},
             Case {21, 0, 2, "arc1"}, Case {22, 0, 3, "arc2"}, Case {23, 0, 1, "arc1"},
             Case {4, 2, 0, "poly"}, Case {99, 0, 4, "roundrect"}, Case {98, 0, 0, "info"}}) {
        SCOPED_TRACE(c.type);
        fPalette.calls.clear();
        // Shape and report are given the same type, so one line object can stand in for every
        // kind.
        line.fShapeType = c.type;
        ResizeFeedbackReport report;
        report.fKind = c.type;
        report.fPoints = points;
        report.fPointCount = c.pointCount;
        report.fValueCount = c.valueCount;
        ForwardResizeReport(fPalette, CoordPoint(), &line, report);
        // Exactly one call per report: a second, more general one would fail here.
        ASSERT_EQ(fPalette.calls.size(), 1u);
        EXPECT_STREQ(fPalette.calls[0].name, c.call);
    }
    fPalette.lines.clear();
    // A real line goes to the separate list of lines instead of the calls, and its second entry is
    // the end point (3, 4).
    line.fShapeType = CQLLineShape::kTypeId;
    ResizeFeedbackReport report;
    report.fKind = 1;
    report.fPoints = points;
    report.fPointCount = 2;
    ForwardResizeReport(fPalette, CoordPoint(), &line, report);
    ASSERT_EQ(fPalette.lines.size(), 1u);
    EXPECT_EQ(fPalette.lines[0].second, points[1]);
}

TEST_F(ArrowToolTest, AnAuxiliaryHandleActsOnTheSecondClickOnlyWhileTheSameHandleIsThere)
{
    PenModel pen;
    InitDefaultPenModel(&pen);
    auto* line = new HandleLine(LayerPointOf(O(0, 0)), LayerPointOf(O(100, 0)), pen);
    fLayer->AddShape(line, nullptr, Layer::kAddInFront, true);
    fLayer->SelectShape(line, false);

    // Takes the press off the queue itself to set its click count, then hands it straight to the
    // tool. The release stays queued behind it.
    const auto press = [&](int clicks) {
        Then(EventType::LeftMouseDown, O(0, 0), 0.5);
        Then(EventType::LeftMouseUp, O(0, 0), 0.05);
        std::optional<ToolEvent> down = fEvents.next(EventMasks::LeftMouseDown, EventSource::Forever);
        down->setClickCount(clicks);
        return fTool->doItsStuff(*down);
    };
    EXPECT_TRUE(press(1)); // kept for the double click
    // The first click performs no action; it just keeps the query that the second click will
    // compare with.
    ASSERT_NE(fTool->auxiliaryHandleQueryParams(), nullptr);
    EXPECT_TRUE(press(2));
    EXPECT_EQ(HandleLine::sActions, 1);
    EXPECT_EQ(HandleLine::sHandle, 7);
    // The kept query is used up by the action, so a further click has to start over.
    EXPECT_EQ(fTool->auxiliaryHandleQueryParams(), nullptr);

    // Deselected between the clicks: the second click does not act on it.
    EXPECT_TRUE(press(1));
    // The line still lies under the pointer, but it is no longer selected, and that alone must
    // stop the action.
    fLayer->DeselectAll();
    press(2);
    EXPECT_EQ(HandleLine::sActions, 1);

    // Deleted between the clicks: the kept pointer is never used.
    fLayer->DeselectAll();
    // Selected again, so that the first click finds the handle and keeps it once more.
    fLayer->SelectShape(line, false);
    EXPECT_TRUE(press(1));
    fLayer->DeselectAll();
    // The line leaves the selection and the layer before it is deleted, so neither still holds it
    // and the tool's kept query is what is put to the test.
    fLayer->RemoveShape(line, nullptr, false);
    delete line;
    press(2);
    EXPECT_EQ(HandleLine::sActions, 1);
}

} // namespace
