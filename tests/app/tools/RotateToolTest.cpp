/*
 * Runs the rotate tool on selected lines and reads the result from their end points and from the
 * angles it shows. The tool measures from a handle to the pointer, and the handle lies 30 units
 * back from the press along the shape's own angle, so several drags here are aimed from the handle
 * and not from the press. AnglePalette is installed as the shared palette and keeps the angles
 * shown. Other tests cover linked lines, a locked line and turning about a clicked point.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/editing/QLRotateTool.h"
#include "engine/document/CDocument.h"
#include "engine/geometry/Angles.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>

using namespace tool_test;
using view_test::AddLine;

namespace {

// Records the angles the rotate tool shows.
class AnglePalette : public RecordingShowSizePalette {
public:
    void displayAngleForLocation(
        CoordPoint, float angle, bool isDelta, std::optional<CoordPoint>) override
    {
        angles.push_back(angle);
        deltas.push_back(isDelta);
    }
    // angles and deltas grow together, so entry i of both belongs to the same call.
    std::vector<float> angles;
    std::vector<bool> deltas;
};

class RotateToolTest : public CreationFixture<QLRotateTool> {
protected:
    void SetUp() override
    {
        CreationFixture<QLRotateTool>::SetUp();
        QLShowSizePalette::setSharedPalette(&fAngles);
        // Well inside the visible area, so that no drag autoscrolls.
        fCentre = fScroll->documentVisibleRect().center().toPoint();
    }
    // A selected line from the origin, 40 units to the right.
    CQLLineShape* SelectedLine(float ownAngle = 0)
    {
        const CoordPoint o = Origin();
        CQLLineShape* line = AddLine(fLayer, o.v, o.h, o.v, o.h + 40);
        // Only the stored angle changes; the points stay horizontal. A line made with 30 still has
        // Direction 0.
        line->fAngle = ownAngle;
        fLayer->SelectShape(line, false);
        return line;
    }
    static float Direction(CQLShape* line)
    {
        const CoordPoint a = line->GetShapePoint(0);
        const CoordPoint b = line->GetShapePoint(1);
        return PointAngle(CoordPoint(b.v - a.v, b.h - a.h));
    }
    // A view point at a direction (degrees, counter-clockwise) from a centre.
    static QPointF Towards(QPointF centre, double degrees, double radius = 90)
    {
        // View y grows downwards, so the sine is negated to make angles run counter-clockwise.
        // Rounding to whole pixels moves the direction a little: 50 degrees at radius 90 becomes
        // (58, -69), about 49.95 degrees.
        const double r = degrees * 3.14159265358979323846 / 180;
        return centre
            + QPointF(std::round(radius * std::cos(r)), std::round(-radius * std::sin(r)));
    }

    AnglePalette fAngles;
    QPointF fCentre;
};

TEST_F(RotateToolTest, AngleSnapRoundsTheDirectionAndEscapeCancels)
{
    CQLLineShape* line = SelectedLine();
    fLayer->GetDocument()->SetAngleSnap(8);
    // The handle sits 30 units left of the press while the angle is 0.
    const QPointF press = fCentre;
    const QPointF handle = press - QPointF(30, 0);
    ScriptDrag({press, Towards(handle, 50)});
    RunPress(*fTool);
    EXPECT_NEAR(Direction(line), 45, 1e-3);
    EXPECT_EQ(UndoTitle(), "Rotate");

    const float before = Direction(line);
    Then(EventType::LeftMouseDown, press, 0.01);
    Then(EventType::LeftMouseDragged, Towards(handle, 100));
    // Escape falls between the drag and the release, while the turn is still under way; the cancel
    // must leave the line's points as the first drag set them.
    fEvents.postAfter(ToolEvent::key(EventType::KeyDown, KeyCode::Escape, "\x1b", "\x1b"), 0.02);
    Then(EventType::LeftMouseUp, Towards(handle, 100));
    const size_t undoCount = Undo().undoActionName().size();
    RunPress(*fTool);
    EXPECT_NEAR(Direction(line), before, 1e-3);
    EXPECT_EQ(Undo().undoActionName().size(), undoCount);
    EXPECT_EQ(fTool->feedbackParams(), nullptr);
    EXPECT_EQ(fCursors.stackDepth(), 0);
}

TEST_F(RotateToolTest, ShiftSwitchesToMinutesAndAFullTurnWalksThemAll)
{
    SelectedLine();
    const QPointF press = fCentre;
    const QPointF handle = press - QPointF(30, 0);
    Then(EventType::LeftMouseDown, press, 0.01);
    fEvents.postAfter(ToolEvent::flagsChanged(ModifierFlag::Shift, KeyCode::Shift), 0.02);
    // The 60 stops sit in the middle of 6 degree sectors: 3, 9, up to 357. Rounding at radius 80
    // shifts a direction by less than 1 degree, so no stop slips into the next sector. Stop k must
    // show k minutes.
    for (int k = 0; k < 60; ++k)
        Then(
            EventType::LeftMouseDragged, Towards(handle, 6 * k + 3, 80), 0.02, ModifierFlag::Shift);
    Then(EventType::LeftMouseUp, Towards(handle, 357, 80), 0.02, ModifierFlag::Shift);
    RunPress(*fTool);
    std::vector<int> minutes;
    for (float a : fAngles.angles) {
        const int m = int(std::lround(a * 60));
        // Repeats in a row count once, as the same angle may be shown more than once for one stop.
        // The release, which repeats the last position, adds nothing.
        if (minutes.empty() || minutes.back() != m)
            minutes.push_back(m);
    }
    ASSERT_EQ(minutes.size(), 60u);
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(minutes[size_t(k)], k);
}

TEST_F(RotateToolTest, AnAbsoluteAngleTurnsByTheDifference)
{
    CQLLineShape* line = SelectedLine(30);
    // The handle lies back from the press along the shape's own angle.
    const QPointF press = fCentre;
    const QPointF handle = Towards(press, 210, 30);
    ScriptDrag({press, handle + QPointF(0, -90)});
    RunPress(*fTool);
    // The pointer ends straight above the handle, at 90. The line's own angle is 30, so it turns
    // by 60, and its points go from direction 0 to 60.
    EXPECT_NEAR(Direction(line), 60, 0.5);
    ASSERT_FALSE(fAngles.angles.empty());
    EXPECT_NEAR(fAngles.angles.back(), 90, 0.5);
    EXPECT_FALSE(fAngles.deltas.back());
}

TEST_F(RotateToolTest, OptionTurnsAboutTheClickedPoint)
{
    CQLLineShape* line = SelectedLine();
    const QPointF press = At(Origin().v + 100, Origin().h);
    const CoordPoint centre = LayerPointOf(press);
    ScriptDrag({press, press + QPointF(0, -60)}, ModifierFlag::Option);
    RunPress(*fTool);
    // The line's start, straight above the centre, turns a quarter left to its left.
    const CoordPoint o = Origin();
    // The start lies 100 above the centre, so o.v - centre.v is about -100 and the start ends 100
    // to the left, at the centre's height.
    EXPECT_NEAR(line->GetShapePoint(0).v, centre.v, 0.01);
    EXPECT_NEAR(line->GetShapePoint(0).h, centre.h + (o.v - centre.v), 0.01);
}

TEST_F(RotateToolTest, LinkedShapesTurnAboutTheCentreOfTheirCommonExtent)
{
    const CoordPoint o = Origin();
    CQLLineShape* a = AddLine(fLayer, o.v, o.h, o.v, o.h + 40);
    CQLLineShape* b = AddLine(fLayer, o.v, o.h + 40, o.v + 40, o.h + 40);
    CQLLineShape* c = AddLine(fLayer, o.v + 40, o.h + 40, o.v, o.h);
    for (CQLShape* s :
        {static_cast<CQLShape*>(a), static_cast<CQLShape*>(b), static_cast<CQLShape*>(c)})
        fLayer->SelectShape(s, false);
    // Without links this selection gets kind 1 and a relative angle; linking the ends below turns
    // the kind into 3.
    ASSERT_TRUE(fTool->setupFeedbackParamsWith(o));
    EXPECT_EQ(fTool->feedbackParams()->fBlock.fRotAbout, 1);
    EXPECT_FALSE(fTool->feedbackParams()->fIsAbsolute);

    // A closed triangle: every end is linked to another selected line.
    ShareLinkWith(&a->fPoints[1], a, 1, &b->fPoints[0], b, 0);
    ShareLinkWith(&b->fPoints[1], b, 1, &c->fPoints[0], c, 0);
    ShareLinkWith(&c->fPoints[1], c, 1, &a->fPoints[0], a, 0);
    ASSERT_TRUE(fTool->setupFeedbackParamsWith(o));
    const RotSketcherBlock* block = fTool->feedbackParams();
    EXPECT_EQ(block->fBlock.fRotAbout, 3);
    const CoordRect ea = a->GetExtents();
    const CoordRect eb = b->GetExtents();
    // c is the diagonal of the box that a and b span, so their two extents already give the common
    // centre.
    EXPECT_FLOAT_EQ(block->fBlock.fRefLongPoint.v,
        (std::min(ea.top, eb.top) + std::max(ea.bottom, eb.bottom)) / 2);
    EXPECT_FLOAT_EQ(block->fBlock.fRefLongPoint.h,
        (std::min(ea.left, eb.left) + std::max(ea.right, eb.right)) / 2);
    // The handle sits back from the start along angle 0.
    EXPECT_FLOAT_EQ(block->fAnchor.v, o.v);
    EXPECT_LT(block->fAnchor.h, o.h);
    fTool->clearFeedbackParams();
    DiscardTidyUpTasks();
}

TEST_F(RotateToolTest, NothingRotatableBeepsAndFinishes)
{
    CQLLineShape* line = SelectedLine();
    line->SetLocked(true);
    // A locked line is selected but cannot turn, so the tool beeps once, ends and leaves no undo
    // step.
    EXPECT_FALSE(RunClick(fOrigin, 1));
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_EQ(fDelegate.finished, 1);
    EXPECT_FALSE(Undo().canUndo());
}

} // namespace
