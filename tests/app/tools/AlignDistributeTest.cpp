/*
 * Checks aligning and distributing of selected lines, first by calling the engine functions on a
 * layer and then through the two mouse tools, fed with scripted clicks and drags. The lines get a
 * wide pen, so that a box taken from the drawn extent would differ from one taken from the end
 * points. The tests read the positions back and, where it matters, the undo title, the beeps, the
 * alerts or how often the tool reported itself finished. Points and boxes are given vertical
 * first.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/editing/AlignDistribute.h"
#include "app/tools/editing/QLAlignmentTool.h"
#include "app/tools/editing/QLDistributeOnLineTool.h"
#include "engine/actions/GroupCommands.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>

using namespace tool_test;
using view_test::AddLine;

namespace {

// A line whose pen is wide, so that its drawn extent is larger than its end points.
CQLLineShape* WideLine(Layer* layer, float v1, float h1, float v2, float h2)
{
    CQLLineShape* line = AddLine(layer, v1, h1, v2, h2);
    PenModel pen = line->GetPenModel();
    pen.SetWidth(12);
    line->SetPenModel(pen, layer);
    line->RecalcExtents();
    return line;
}

CoordPoint BoxCentre(CQLShape* s)
{
    const CoordRect b = AlignmentBox(s);
    return CoordPoint((b.top + b.bottom) / 2, (b.left + b.right) / 2);
}

class AlignTest : public GestureFixture {
protected:
    QString UndoTitle() { return Undo().undoActionName(); }
};

TEST_F(AlignTest, EachFlagLinesUpTheEndPointBoxes)
{
    struct Case {
        int32_t flags;
        // The moved line's box after aligning to the point (40, 70): top, left (NaN: unchanged).
        float top;
        // The line is 30 high and 60 wide, so putting its bottom at 40 puts its top at 10, and
        // putting its right at 70 puts its left at 10.
        float left;
    } cases[] = {
        {kAlignTop, 40, NAN},
        {kAlignBottom, 40 - 30, NAN},
        {kAlignVerticalCentres, 40 - 15, NAN},
        {kAlignLeft, NAN, 70},
        {kAlignRight, NAN, 70 - 60},
        {kAlignHorizontalCentres, NAN, 70 - 30},
        {kAlignTop | kAlignRight, 40, 70 - 60},
        {kAlignCentres, 40 - 15, 70 - 30},
    };
    for (const Case& c : cases) {
        CQLLineShape* line = WideLine(fLayer, 200, 300, 230, 360);
        // Lines of earlier cases stay in the layer; left selected, they would be aligned along
        // with this one.
        fLayer->DeselectAll();
        fLayer->SelectShape(line, false);
        const CoordPoint target(40, 70);
        AlignSelection(
            fLayer, AlignmentMode(kAlignToPoint, c.flags), c.flags, nullptr, &target, true);
        const CoordRect box = AlignmentBox(line);
        // NaN equals nothing, so an unchanged side is asked for with isnan and compared with the
        // starting 200 or 300.
        EXPECT_FLOAT_EQ(box.top, std::isnan(c.top) ? 200 : c.top) << c.flags;
        EXPECT_FLOAT_EQ(box.left, std::isnan(c.left) ? 300 : c.left) << c.flags;
        EXPECT_EQ(UndoTitle(), "Align");
    }
}

TEST_F(AlignTest, AReferenceShapeGivesItsOwnBoxAndItsGroupStaysPut)
{
    CQLLineShape* a = WideLine(fLayer, 10, 20, 50, 100);
    CQLLineShape* b = WideLine(fLayer, 10, 200, 50, 240);
    CQLLineShape* moved = WideLine(fLayer, 300, 300, 320, 330);
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    int cannot = 0;
    CQLShape* group = GroupSelectedShapes(fLayer, false, &cannot);
    ASSERT_NE(group, nullptr);
    fLayer->DeselectAll();
    fLayer->SelectShape(group, false);
    fLayer->SelectShape(moved, false);

    // Right edges to the group's right edge (from b's end points, not its wide pen).
    AlignSelection(
        fLayer, AlignmentMode(kAlignToShape, kAlignRight), kAlignRight, b, nullptr, true);
    // The reference is b inside the group, with its right edge at 240, so the moved line shifts
    // left by 90 from 330.
    EXPECT_FLOAT_EQ(AlignmentBox(moved).right, 240);
    EXPECT_FLOAT_EQ(AlignmentBox(b).right, 240);
    EXPECT_FLOAT_EQ(AlignmentBox(a).left, 20);

    // Datum points onto the reference's datum; the group is the reference and keeps its place.
    AlignSelection(
        fLayer, AlignmentMode(kAlignToShape, kAlignDatum), kAlignDatum, a, nullptr, true);
    // Although a is passed as the reference, the datum that counts is that of the group holding
    // it.
    EXPECT_EQ(moved->GetDatum(), group->GetDatum());
    EXPECT_FLOAT_EQ(AlignmentBox(a).left, 20);
}

TEST_F(AlignTest, DistributingFollowsTheLayerOrder)
{
    // Added in this order; their positions are shuffled along the line.
    CQLLineShape* first = WideLine(fLayer, 100, 500, 120, 520);
    CQLLineShape* second = WideLine(fLayer, 100, 10, 140, 30);
    CQLLineShape* third = WideLine(fLayer, 100, 250, 110, 270);
    // The order of selecting differs from both the order of adding and the order of position, so a
    // result that followed either selection or position would fail below.
    fLayer->SelectShape(third, false);
    fLayer->SelectShape(first, false);
    fLayer->SelectShape(second, false);
    // Three shapes leave two gaps, so the middle one belongs halfway, at (100, 200).
    ASSERT_TRUE(DistributeOnLine(fLayer, CoordPoint(0, 0), CoordPoint(200, 400), false));
    EXPECT_EQ(UndoTitle(), "Distribute on Line");
    const CoordPoint expected[] = {{0, 0}, {100, 200}, {200, 400}};
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CoordRect e = shapes[i]->GetExtents();
        EXPECT_NEAR((e.top + e.bottom) / 2, expected[i].v, 1e-3) << i;
        EXPECT_NEAR((e.left + e.right) / 2, expected[i].h, 1e-3) << i;
    }
    Undo().undo();
    EXPECT_NEAR(BoxCentre(first).h, 510, 1e-3);
}

TEST_F(AlignTest, DistributeSelectionNeedsTwoUnlockedShapes)
{
    CQLLineShape* a = WideLine(fLayer, 0, 0, 10, 10);
    CQLLineShape* b = WideLine(fLayer, 50, 50, 60, 60);
    // A locked shape does not count, which leaves one: both functions must report nothing done and
    // record no undo step.
    b->SetLocked(true);
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    EXPECT_EQ(DistributeSelection(fLayer, true, false), 0);
    EXPECT_FALSE(Undo().canUndo());
    EXPECT_FALSE(DistributeOnLine(fLayer, CoordPoint(0, 0), CoordPoint(10, 10), false));
    EXPECT_FALSE(Undo().canUndo());
}

class AlignmentToolTest : public CreationFixture<QLAlignmentTool> {
protected:
    void SetUp() override
    {
        CreationFixture<QLAlignmentTool>::SetUp();
        fTool->setToolId(1000);
    }
};

TEST_F(AlignmentToolTest, AClickOnAReferenceAlignsAndAMissBeepsAndWaits)
{
    const CoordPoint o = Origin();
    CQLLineShape* reference = WideLine(fLayer, o.v, o.h, o.v, o.h + 80);
    CQLLineShape* moved = WideLine(fLayer, o.v + 100, o.h + 150, o.v + 120, o.h + 180);
    fLayer->SelectShape(moved, false);
    fTool->activate();
    EXPECT_FALSE(fTool->alignmentUseRefPoint());

    // This click lies away from both lines. The tool still takes the event, beeps and stays in
    // use, so the next click can name the reference.
    EXPECT_TRUE(RunClick(fOrigin + QPointF(300, 250), 1));
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_EQ(fDelegate.finished, 0);

    // The middle of the 80 unit long reference; the left edge of the moved line goes from o.h +
    // 150 to o.h.
    EXPECT_TRUE(RunClick(At(o.v, o.h + 40), 1));
    EXPECT_FLOAT_EQ(AlignmentBox(moved).left, AlignmentBox(reference).left);
    EXPECT_EQ(UndoTitle(), "Align");
    EXPECT_EQ(fDelegate.finished, 1);
    fTool->finish();
}

TEST_F(AlignmentToolTest, ControlAtActivationAlignsToTheClickedPoint)
{
    CQLLineShape* moved = WideLine(fLayer, 300, 300, 320, 330);
    fLayer->SelectShape(moved, false);
    fKeys.setModifierFlags(ModifierFlag::Control);
    fTool->activate();
    // Control is let go before the click, so the choice of a reference point must have been made
    // and kept at activation.
    fKeys.setModifierFlags(0);
    EXPECT_TRUE(fTool->alignmentUseRefPoint());
    EXPECT_TRUE(RunClick(fOrigin, 1));
    EXPECT_FLOAT_EQ(AlignmentBox(moved).left, Origin().h);
    EXPECT_EQ(fDelegate.finished, 1);
    fTool->finish();
}

using DistributeOnLineToolTest = CreationFixture<QLDistributeOnLineTool>;

TEST_F(DistributeOnLineToolTest, OneShapeGivesTheAlertWithoutARecordOrNaN)
{
    const CoordPoint o = Origin();
    CQLLineShape* line = WideLine(fLayer, o.v, o.h, o.v + 20, o.h + 20);
    CQLLineShape* locked = WideLine(fLayer, o.v + 50, o.h, o.v + 70, o.h + 20);
    locked->SetLocked(true);
    fLayer->SelectShape(line, false);
    fLayer->SelectShape(locked, false);
    // The drag itself is complete; only the count of unlocked shapes is too small. Spacing shapes
    // by the line's length over their count less one would divide by zero here, which is what the
    // NaN test below looks for.
    ScriptDrag({fOrigin, fOrigin + QPointF(100, 100)});
    RunPress(*fTool);
    ASSERT_EQ(fAlerts.alerts().size(), 1u);
    EXPECT_EQ(
        fAlerts.alerts()[0].alert.messageText, "Operation requires a minimum of two objects.");
    EXPECT_FALSE(Undo().canUndo());
    EXPECT_FALSE(std::isnan(line->GetShapePoint(0).v));
    EXPECT_EQ(line->GetShapePoint(0), o);
    EXPECT_EQ(fDelegate.finished, 1);
}

TEST_F(DistributeOnLineToolTest, ADragSpreadsTheShapesAndShiftKeepsTheLineStraight)
{
    const CoordPoint o = Origin();
    CQLLineShape* a = WideLine(fLayer, o.v + 40, o.h + 40, o.v + 60, o.h + 60);
    CQLLineShape* b = WideLine(fLayer, o.v + 10, o.h + 200, o.v + 30, o.h + 220);
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    // The mouse ends 3 pixels off the level and Shift takes that out, so both centres must share
    // the start's height and the second lies 200 pixels along.
    ScriptDrag({fOrigin, fOrigin + QPointF(50, 5), fOrigin + QPointF(200, 3)}, ModifierFlag::Shift);
    RunPress(*fTool);
    EXPECT_EQ(UndoTitle(), "Distribute on Line");
    EXPECT_NEAR(BoxCentre(a).v, o.v, 1e-3);
    EXPECT_NEAR(BoxCentre(a).h, o.h, 1e-3);
    EXPECT_NEAR(BoxCentre(b).v, o.v, 1e-3);
    EXPECT_NEAR(BoxCentre(b).h, LayerPointOf(fOrigin + QPointF(200, 0)).h, 1e-3);
}

} // namespace
