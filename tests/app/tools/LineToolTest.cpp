/*
 * Exercises QLLineTool at two levels. Some tests hand updateLineBlock a block and a mouse point
 * and check the end point it works out. Others queue mouse and key events, let RunPress drive the
 * tool, and then read the layer, the selection, the undo stack and the delegate. The preferences
 * and the scripted dialog's answers are shared state, so a test sets them before the call that
 * reads them.
 */
#include "tests/app/tools/GestureSupport.h"

#include "app/tools/creation/QLLineTool.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>

using namespace tool_test;

namespace {

class LineToolTest : public GestureFixture {
protected:
    void SetUp() override
    {
        GestureFixture::SetUp();
        fTool = std::make_shared<QLLineTool>(fView, fFrame);
        fTool->setToolId(33);
        fTool->setDelegate(&fDelegate);
    }
    void TearDown() override
    {
        // The preference is global and outlives the fixture, so a test that turned click-to-start
        // on must not pass it to the next one.
        GetPreferences().fClickToStartShape = 0;
        // The tool was built on the view and frame of the base fixture, so it goes before that
        // fixture is torn down; the member's own destruction would come only after TearDown.
        fTool.reset();
        GestureFixture::TearDown();
    }
    // Returns null both when the count is not one and when the single shape is no line, so callers
    // check for null before they use it.
    CQLLineShape* OnlyLine()
    {
        const std::vector<CQLShape*> shapes = Shapes();
        EXPECT_EQ(shapes.size(), 1u);
        return shapes.size() == 1 ? dynamic_cast<CQLLineShape*>(shapes[0]) : nullptr;
    }

    std::shared_ptr<QLLineTool> fTool;
    RecordingToolDelegate fDelegate;
};

TEST_F(LineToolTest, AngleConstraints)
{
    // Gives a point at the given angle from (0, 0). Angles run counterclockwise while v grows
    // downwards, as the table shows: (-100, 0) is 90 degrees and (60, 0) is 270.
    const auto onRay = [](float degrees, float length) {
        return CoordPoint(float(length * AngleSin(degrees)), float(length * AngleCos(degrees)));
    };
    struct Case {
        const char* name;
        int64_t toolId;
        int angleSnap;
        quint64 flags;
        CoordPoint mouse;
        CoordPoint end;
        std::optional<float> shownAngle;
    };
    const CoordPoint at50 = onRay(50, 100);
    // A constrained end keeps one coordinate of the mouse, not its distance from the start. At 50
    // degrees h is about 64.3, so the 45-degree end is (-64.3, 64.3). The point (-100, 20) is
    // nearer to vertical, so v stays -100 and h becomes 0. With five-degree steps 51 turns into 50
    // and h stays at about 62.9.
    const Case cases[] = {
        // The 45-degree ray through the mouse's h.
        {"-333 at 50", -333, 0, 0, at50, CoordPoint(-at50.h, at50.h), 45.0f},
        {"-333 Shift frees", -333, 0, ModifierFlag::Shift, at50, at50, std::nullopt},
        {"33 free", 33, 0, 0, at50, at50, std::nullopt},
        {"33 Shift: 45 steps", 33, 0, ModifierFlag::Shift, at50, CoordPoint(-at50.h, at50.h), 45.0f},
        {"33 Shift near the axis", 33, 0, ModifierFlag::Shift, CoordPoint(-10, 100), CoordPoint(0, 100), 0.0f},
        {"33 document snap 4", 33, 4, 0, CoordPoint(-100, 20), CoordPoint(-100, 0), 90.0f},
        {"33 document snap, Shift frees", 33, 4, ModifierFlag::Shift, CoordPoint(-100, 20),
            CoordPoint(-100, 20), std::nullopt},
        {"-336 five-degree steps", -336, 0, 0, onRay(51, 100), onRay(50, 100 * float(AngleCos(51)) / float(AngleCos(50))), 50.0f},
        {"-332 vertical", -332, 0, 0, CoordPoint(60, 10), CoordPoint(60, 0), 270.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fLayer->GetDocument()->SetAngleSnap(c.angleSnap);
        fTool->setToolId(c.toolId);
        fPalette.lines.clear();
        LongLineSkPBlock block;
        block.fAngleStep = QLLineTool::angleForToolId(c.toolId);
        block.fModifierKey = c.flags;
        // A copy, because updateLineBlock moves the point it is given to the constrained end.
        CoordPoint p = c.mouse;
        fTool->updateLineBlock(&block, &p);
        EXPECT_NEAR(block.fEnd.v, c.end.v, 0.01);
        EXPECT_NEAR(block.fEnd.h, c.end.h, 0.01);
        EXPECT_EQ(p, block.fEnd);
        ASSERT_EQ(fPalette.lines.size(), 1u);
        EXPECT_EQ(fPalette.lines[0].angle.has_value(), c.shownAngle.has_value());
        if (c.shownAngle && fPalette.lines[0].angle) {
            EXPECT_NEAR(*fPalette.lines[0].angle, *c.shownAngle, 1e-4);
        }
    }
}

TEST_F(LineToolTest, OptionMakesAWholeNumberOfGridSteps)
{
    fFrame->fSnapStep = LongRatio {10, 1};
    LongLineSkPBlock block;
    block.fStart = CoordPoint(3, 7);
    block.fModifierKey = ModifierFlag::Option;
    // The offset from the start is (-14, 33), about 35.8 long and so no multiple of the step of
    // 10: an end left at the mouse would fail the check below.
    CoordPoint p(3 - 14, 7 + 33);
    const float before = PointAngle(p - block.fStart);
    fTool->updateLineBlock(&block, &p);
    const float length = PointLength(block.fEnd - block.fStart);
    EXPECT_NEAR(length / 10, std::round(length / 10), 1e-3);
    // A length of zero would also count as a whole number of steps, so it is ruled out separately.
    EXPECT_GT(length, 0);
    EXPECT_NEAR(PointAngle(block.fEnd - block.fStart), before, 0.01);
}

TEST_F(LineToolTest, ADragMakesOneSelectedLineThatUndoRemovesAndRedoRestores)
{
    CQLLineShape* other = view_test::AddLine(fLayer, 300, 300, 320, 330);
    fLayer->SelectShape(other, false);
    const QPointF end = fOrigin + QPointF(60, 30);
    ScriptDrag({fOrigin, fOrigin + QPointF(20, 10), end});
    EXPECT_TRUE(RunPress(*fTool));

    ASSERT_EQ(Shapes().size(), 2u);
    auto* line = dynamic_cast<CQLLineShape*>(Shapes().back());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetShapePoint(0), LayerPointOf(fOrigin));
    EXPECT_EQ(line->GetShapePoint(1), LayerPointOf(end));
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {line}));
    EXPECT_EQ(fDelegate.finished, 0); // the tool stays current
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Create"));

    Undo().undo();
    EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {other}));
    Undo().redo();
    ASSERT_EQ(Shapes().size(), 2u);
    EXPECT_EQ(Shapes().back()->GetShapePoint(1), LayerPointOf(end));
}

TEST_F(LineToolTest, AClickWithoutMovementMakesNothingAndReturnsToTheDefaultTool)
{
    Then(EventType::LeftMouseDown, fOrigin, 0.01);
    Then(EventType::LeftMouseUp, fOrigin, 0.05);
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(fDelegate.finished, 1);
    EXPECT_FALSE(Undo().canUndo());
}

TEST_F(LineToolTest, EscapeCancelsOnlyInClickToStartMode)
{
    GetPreferences().fClickToStartShape = 1;
    Then(EventType::LeftMouseDown, fOrigin, 0.01);
    // In this mode the release at the starting point leaves the shape open, so the move and the
    // key that follow still belong to the same press.
    Then(EventType::LeftMouseUp, fOrigin, 0.05);
    Then(EventType::MouseMoved, fOrigin + QPointF(40, 0));
    fEvents.postAfter(ToolEvent::key(EventType::KeyDown, 53, {}, {}, 0), 0.02);
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(fDelegate.finished, 0); // click-to-start keeps the tool

    // Click, move, click makes the line.
    Then(EventType::LeftMouseDown, fOrigin, 0.5);
    Then(EventType::LeftMouseUp, fOrigin, 0.05);
    Then(EventType::MouseMoved, fOrigin + QPointF(40, 0));
    Then(EventType::LeftMouseDown, fOrigin + QPointF(40, 0), 0.05);
    EXPECT_TRUE(RunPress(*fTool));
    ASSERT_NE(OnlyLine(), nullptr);
    EXPECT_EQ(OnlyLine()->GetShapePoint(1), LayerPointOf(fOrigin + QPointF(40, 0)));
}

TEST_F(LineToolTest, TheDialogMakesALineOfTheTypedLengthAndAngle)
{
    struct Case {
        int response;
        float length;
        bool made;
    };
    // Only a confirmed dialog with a length above zero makes a line: response 0 fails in spite of
    // the good length 2, and response 1 fails with 0 and with -3.
    for (const Case& c : {Case {1, 2, true}, Case {0, 2, false}, Case {1, 0, false}, Case {1, -3, false}}) {
        SCOPED_TRACE(c.response * 100 + c.length);
        ScriptedLineDialog::sResponse = c.response;
        ScriptedLineDialog::sLength = c.length;
        ScriptedLineDialog::sAngle = 90;
        LongLineSkPBlock block;
        block.fStart = CoordPoint(10, 10);
        block.fEnd = block.fStart;
        const bool made
            = fTool->setupSketcherBlockForObjectCreationViaDoubleClick(&block, block.fStart);
        EXPECT_EQ(made, c.made);
        if (c.made) {
            // Length 2 at 90 degrees goes straight up from (10, 10), so v falls from 10 to 8 and h
            // stays.
            EXPECT_NEAR(block.fEnd.v, 8, 1e-4);
            EXPECT_NEAR(block.fEnd.h, 10, 1e-4);
        }
    }

    // A double-click press opens the dialog and makes the line without a loop.
    ScriptedLineDialog::sResponse = 1;
    ScriptedLineDialog::sLength = 50;
    ScriptedLineDialog::sAngle = 0;
    ScriptedLineDialog::sRuns = 0;
    fEvents.postAfter(Mouse(EventType::LeftMouseDown, Widget(fOrigin)), 0.01);
    // The event is taken off the queue by hand so that its click count can be set to 2 before the
    // tool sees it.
    std::optional<ToolEvent> down = fEvents.next(EventMasks::LeftMouseDown, EventSource::Forever);
    ASSERT_TRUE(down);
    down->setClickCount(2);
    EXPECT_TRUE(fTool->doItsStuff(*down));
    EXPECT_EQ(ScriptedLineDialog::sRuns, 1);
    ASSERT_NE(OnlyLine(), nullptr);
    EXPECT_EQ(OnlyLine()->GetShapePoint(1), LayerPointOf(fOrigin) + CoordPoint(0, 50));
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Create"));
}

} // namespace
