/*
 * Plays scripted mouse events and dialog answers into the rectangle and round rectangle tools and
 * checks the shape that comes out. A drag test queues a press, drags and a release, runs them with
 * RunPress and compares the newest shape's points with a box worked out from the drag.
 * Double-clicks take their sizes from ShapeDialogScript, which must get its answer before the
 * click. The last test skips the events and hands the tool a feedback block to draw.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLRectTool.h"
#include "app/tools/creation/QLRoundRectTool.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "platform/graphics/RecordingGraphicsContext.h"

using namespace tool_test;

namespace {

// The box of a shape's points (its extents include the pen).
CoordRect PointBox(CQLShape* shape)
{
    // The box starts at the first point, not at an empty rect, so (0, 0) is not drawn into the
    // union. The shape must have at least one point.
    CoordRect box(shape->GetShapePoint(0), shape->GetShapePoint(0));
    for (long i = 1; i < shape->GetNumShapePoints(); ++i)
        box.Union(shape->GetShapePoint(i));
    return box;
}

void ExpectRect(const CoordRect& r, float top, float left, float bottom, float right)
{
    EXPECT_NEAR(r.top, top, 1e-3);
    EXPECT_NEAR(r.left, left, 1e-3);
    EXPECT_NEAR(r.bottom, bottom, 1e-3);
    EXPECT_NEAR(r.right, right, 1e-3);
}

class RectToolTest : public CreationFixture<QLRectTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        fTool->setToolId(34);
    }
};

TEST_F(RectToolTest, ADragMakesACornerOrCentredRectangleOrASquare)
{
    struct Case {
        const char* name;
        // The press and the drags carry separate modifiers, since the same centred box gets type 9
        // or 10 depending on whether Option was down at the press.
        quint64 downFlags;
        quint64 dragFlags;
        int type;
        bool centred;
        bool square;
    };
    const Case cases[] = {
        {"corner", 0, 0, 10, false, false},
        {"Option at the press: centred, type 9", ModifierFlag::Option, ModifierFlag::Option, 9,
            true, false},
        {"Option only while dragging: centred, type 10", 0, ModifierFlag::Option, 10, true, false},
        {"Shift: a square", ModifierFlag::Shift, ModifierFlag::Shift, 10, false, true},
    };
    const CoordPoint a = Origin();
    // b is snapped before it is used, so the events and the expected box work from the same point.
    const CoordPoint b = Snapped(a + CoordPoint(20, 50));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Then(EventType::LeftMouseDown, View(a), 1.0, c.downFlags);
        Then(EventType::LeftMouseDragged, View(a + CoordPoint(5, 5)), 0.02, c.dragFlags);
        Then(EventType::LeftMouseDragged, View(b), 0.02, c.dragFlags);
        Then(EventType::LeftMouseUp, View(b), 0.02, c.dragFlags);
        ASSERT_TRUE(RunPress(*fTool));
        auto* rect = dynamic_cast<CQLRectangle*>(Shapes().back());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->fShapeType, c.type);
        const float dv = b.v - a.v;
        const float dh = b.h - a.h;
        // With a drag of 20 down and 50 across, the centred box is 40 high and 100 wide around a,
        // the square is 20 by 20 because the shorter side rules, and the plain box is 20 high and
        // 50 wide.
        if (c.centred)
            ExpectRect(PointBox(rect), a.v - dv, a.h - dh, a.v + dv, a.h + dh);
        else if (c.square)
            ExpectRect(PointBox(rect), a.v, a.h, a.v + dv, a.h + dv);
        else
            ExpectRect(PointBox(rect), a.v, a.h, b.v, b.h);
        EXPECT_EQ(rect->GetFillModel().fFillType, fLayer->GetDocument()->GetFillModel()->fFillType);
        EXPECT_EQ(Selection(), (std::vector<CQLShape*> {rect}));
        EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
        // Making a shape does not end the tool, unlike a refused dialog in the next test.
        EXPECT_EQ(fDelegate.finished, 0);
    }
}

TEST_F(RectToolTest, ADoubleClickMakesARectangleOfTheTypedSizeAroundTheClick)
{
    const CoordPoint at = Origin();
    // Response 1 accepts; 4 is the width and 2 the height, so the box reaches 2 to each side of
    // the click and 1 up and down.
    ShapeDialogScript::Answer(1, 4, 2);
    EXPECT_TRUE(RunClick(View(at), 2));
    EXPECT_EQ(ShapeDialogScript::sTitle, QStringLiteral("Rectangle"));
    auto* rect = dynamic_cast<CQLRectangle*>(OnlyShape());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->fShapeType, 10);
    ExpectRect(PointBox(rect), at.v - 1, at.h - 2, at.v + 1, at.h + 2);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));

    // Cancel, or a size of 0 or less, makes nothing and ends the tool.
    for (const auto& [response, width] :
        {std::pair {0, 4.0f}, std::pair {1, 0.0f}, std::pair {1, -2.0f}}) {
        ShapeDialogScript::Answer(response, width, 2);
        EXPECT_FALSE(RunClick(View(at), 2));
        // The run count stands at 1 in each pass, so it counts from the latest answer rather than
        // over the whole test.
        EXPECT_EQ(ShapeDialogScript::sRuns, 1);
    }
    EXPECT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(fDelegate.finished, 3);
}

class RoundRectToolTest : public CreationFixture<QLRoundRectTool> { };

TEST_F(RoundRectToolTest, DraggedCornersFollowTheCornerType)
{
    const CoordPoint a = Origin();
    const CoordPoint b = Snapped(a + CoordPoint(40, 100));
    const float h = b.v - a.v;
    const float w = b.h - a.h;
    struct Case {
        int64_t id;
        int corner;
        float cornerWidth;
        float cornerHeight;
    };
    // With a box 100 wide and 40 high, -353 gives a corner size of 50 by 20, half of each side.
    // The other two ids give 20 by 20, since h is the shorter side and both directions follow it.
    for (const Case& c : {Case {-353, 3, w / 2, h / 2}, Case {-352, 2, h / 2, h / 2},
             Case {-351, 1, h / 2, h / 2}}) {
        SCOPED_TRACE(c.id);
        fTool->setToolId(c.id);
        Drag({View(a), View(a + CoordPoint(3, 3)), View(b)});
        ASSERT_TRUE(RunPress(*fTool));
        auto* rect = dynamic_cast<CQLRndRectangle*>(Shapes().back());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->fShapeType, 11);
        EXPECT_EQ(rect->fCornerKind, c.corner);
        EXPECT_NEAR(rect->fCornerSize.GetCoordPoint().h, c.cornerWidth, 1e-3);
        EXPECT_NEAR(rect->fCornerSize.GetCoordPoint().v, c.cornerHeight, 1e-3);
        ExpectRect(PointBox(rect), a.v, a.h, b.v, b.h);
        EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
    }

    // Shift squares the box.
    fTool->setToolId(-351);
    Drag({View(a), View(a + CoordPoint(3, 3)), View(b)}, ModifierFlag::Shift);
    ASSERT_TRUE(RunPress(*fTool));
    ExpectRect(PointBox(Shapes().back()), a.v, a.h, a.v + h, a.h + h);
}

TEST_F(RoundRectToolTest, TheDialogsCapTheCornerRadii)
{
    const CoordPoint at = Origin();
    struct Case {
        const char* name;
        int64_t id;
        float values[4];
        float cornerWidth;
        float cornerHeight;
    };
    // The typed radius is doubled into a corner size and then capped: 5 gives 10, while 15 gives
    // 30 and is cut to 20, half of the 40 side. For -353 each direction has its own cap, so 30 and
    // 15 become 60 and 30, cut to 50 and 20.
    const Case cases[] = {
        {"radius 15 on 100 x 40: half the smaller side", -351, {100, 40, 15, 0}, 20, 20},
        {"radius 5", -351, {100, 40, 5, 0}, 10, 10},
        {"radius 0 keeps the defaults", -352, {100, 40, 0, 0}, 20, 20},
        {"elliptical radii cut to half of each side", -353, {100, 40, 30, 15}, 50, 20},
        {"elliptical radii within the caps", -353, {100, 40, 10, 5}, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fTool->setToolId(c.id);
        ShapeDialogScript::Answer(1, c.values[0], c.values[1], c.values[2], c.values[3]);
        ASSERT_TRUE(RunClick(View(at), 2));
        EXPECT_EQ(ShapeDialogScript::sLastIdentifier,
            c.id == -353 ? QLCreateEllipticalRoundedRectDialog::kIdentifier
                         : QLCreateRoundedRectDialog::kIdentifier);
        auto* rect = dynamic_cast<CQLRndRectangle*>(Shapes().back());
        ASSERT_NE(rect, nullptr);
        ExpectRect(PointBox(rect), at.v - 20, at.h - 50, at.v + 20, at.h + 50);
        EXPECT_NEAR(rect->fCornerSize.GetCoordPoint().h, c.cornerWidth, 1e-3);
        EXPECT_NEAR(rect->fCornerSize.GetCoordPoint().v, c.cornerHeight, 1e-3);
    }
    ShapeDialogScript::Answer(0, 100, 40, 5, 0);
    EXPECT_FALSE(RunClick(View(at), 2));
    EXPECT_EQ(Shapes().size(), std::size(cases));
}

} // namespace

namespace {

TEST_F(RectToolTest, ThePreviewIsDrawnTranslucentAndNotForAnEmptyBox)
{
    const CoordPoint a = Origin();
    LongEllipSketchBlock block;
    block.fID = 10;
    block.fMethod = 1;
    block.fAnchor = a;
    block.fPenModel = *fLayer->GetDocument()->GetPenModel();
    block.fFillModel = *fLayer->GetDocument()->GetFillModel();
    // An extent from a to a has no area, and nothing at all may be drawn for it.
    block.fExtent = CoordRect(a, a);
    fTool->setFeedbackParams(&block);
    RecordingGraphicsContext empty;
    fTool->overlayViewDrawRect(nullptr, QRectF(0, 0, 600, 400), empty);
    EXPECT_TRUE(empty.Calls().empty());

    // The tool holds the address of block, not a copy, so this change reaches it without another
    // setFeedbackParams.
    block.fExtent = CoordRect(a.v, a.h, a.v + 30, a.h + 50);
    RecordingGraphicsContext drawn;
    fTool->overlayViewDrawRect(nullptr, QRectF(0, 0, 600, 400), drawn);
    // Without this flag the alpha check would pass when no path is drawn at all.
    bool painted = false;
    for (const RecordedCall& call : drawn.Calls())
        if (call.name == "StrokePath" || call.name == "FillPath" || call.name == "DrawPath") {
            painted = true;
            EXPECT_NEAR(call.state.alpha, 0.375, 1e-6);
        }
    EXPECT_TRUE(painted);
    // block is a local, so the tool must let go of it before the test returns.
    fTool->setFeedbackParams(nullptr);
}

} // namespace
