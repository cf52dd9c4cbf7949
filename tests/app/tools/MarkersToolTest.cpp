/*
 * Drives QLMarkersTool with queued clicks in two modes, chosen by tool id: placing a marker group,
 * and moving the datum of the selected shape. The marker tests read the resulting shapes and the
 * undo stack. The datum tests work on a selected rectangle, and one of them goes through the menu
 * command in place of a click. The last test runs the blinking of QLDatumView by itself, without a
 * tool.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLDatumView.h"
#include "app/tools/creation/QLMarkersTool.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QCoreApplication>

using namespace tool_test;

namespace {

// Stands in for a menu item: its action is fixed when it is built, while validateMenuItem can
// write the title, which the test then reads back.
class FakeMenuItem : public UserInterfaceItem {
public:
    explicit FakeMenuItem(QString action)
        : m_action(std::move(action))
    {
    }
    Kind itemKind() const override { return Kind::MenuItem; }
    QString action() const override { return m_action; }
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    QString title() const override { return m_title; }
    void setTitle(const QString& title) override { m_title = title; }

private:
    QString m_action;
    QString m_title;
    bool m_enabled = true;
};

CoordPoint Middle(CQLShape* line)
{
    const CoordPoint a = line->GetShapePoint(0);
    const CoordPoint b = line->GetShapePoint(1);
    return CoordPoint((a.v + b.v) / 2, (a.h + b.h) / 2);
}

class MarkersToolTest : public CreationFixture<QLMarkersTool> {
protected:
    CQLRectangle* AddSelectedRect(const CoordRect& box)
    {
        LongEllipSketchBlock block;
        block.fID = 10;
        block.fExtent = box;
        InitDefaultPenModel(&block.fPenModel);
        auto* rect = new CQLRectangle(block);
        fLayer->AddShape(rect, nullptr, Layer::kAddInFront | Layer::kAddResetDatum, true);
        fLayer->SelectShape(rect, false);
        return rect;
    }
    // Takes a layer point and puts the same flags on press and release, so a modifier counts as
    // held for the whole click.
    bool Click(const CoordPoint& p, quint64 flags = 0)
    {
        Then(EventType::LeftMouseDown, View(p), 1.0, flags);
        Then(EventType::LeftMouseUp, View(p), 0.02, flags);
        return RunPress(*fTool);
    }
};

TEST_F(MarkersToolTest, AMarkerIsOneSelectedGroupThatOneUndoRemoves)
{
    fTool->setToolId(-451);
    // Snapped beforehand so that the tool's own snapping leaves the point alone and the centre can
    // be compared exactly.
    const CoordPoint c = Snapped(Origin() + CoordPoint(50, 50));
    const float r = fLayer->GetDrawingScale();
    ASSERT_TRUE(Click(c));
    const std::vector<CQLShape*> shapes = Shapes();
    // Shapes lists the group and then its three members, which makes four.
    ASSERT_EQ(shapes.size(), 4u);
    auto* group = dynamic_cast<CQLGroupShape*>(shapes[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->fShapeType, 51);
    ASSERT_EQ(group->GetShapeCount(), 3);
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {group}));
    auto* circle = dynamic_cast<CQLCircle*>(group->GetShape(0));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetCenter(), c);
    EXPECT_NEAR(circle->GetRadius(), 9 / r, 1e-4);
    EXPECT_EQ(circle->GetFillModel().fFillType, 0);
    EXPECT_FLOAT_EQ(circle->GetPenModel().GetWidth(), 2);
    for (int i = 1; i < 3; ++i) {
        auto* line = dynamic_cast<CQLLineShape*>(group->GetShape(i));
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(PointLength(line->GetShapePoint(1) - line->GetShapePoint(0)), 36 / r, 1e-3);
        EXPECT_NEAR(PointLength(Middle(line) - c), 0, 1e-3);
        EXPECT_FLOAT_EQ(line->GetPenModel().GetWidth(), 1);
    }
    EXPECT_EQ(shapes[1], group->GetShape(0));
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));

    Undo().undo();
    EXPECT_TRUE(Shapes().empty());
    Undo().redo();
    EXPECT_EQ(Shapes().size(), 4u);
}

TEST_F(MarkersToolTest, CommandPlacesNoMarkerAndEndsTheTool)
{
    fTool->setToolId(-451);
    EXPECT_FALSE(Click(Origin(), ModifierFlag::Command));
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(fDelegate.finished, 1);
}

TEST_F(MarkersToolTest, ADatumClickTakesAHandleOrAFreePointInsideTheShape)
{
    fTool->setToolId(-453);
    const CoordPoint tl = Snapped(Origin() + CoordPoint(40, 40));
    const CoordPoint br = Snapped(Origin() + CoordPoint(140, 240));
    CQLRectangle* rect = AddSelectedRect(CoordRect(tl.v, tl.h, br.v, br.h));
    fTool->activate();
    ASSERT_NE(fTool->datumView(), nullptr);

    // On the bottom-right corner handle: a vertex datum there.
    ASSERT_TRUE(Click(br));
    EXPECT_EQ(rect->GetDatumKind(), 0);
    EXPECT_EQ(rect->GetDatum(), br);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Edit Datum"));
    EXPECT_EQ(fTool->datumView()->animationCount(), 1);

    // Inside, away from the handles: a free datum at the click.
    const CoordPoint inside = Snapped(Origin() + CoordPoint(70, 110));
    // Measured from Origin, the click is about 36 units from the centre at (90, 140) and farther
    // from the corners and the middles of the sides, so no handle takes it.
    ASSERT_TRUE(Click(inside));
    EXPECT_EQ(rect->GetDatumKind(), 2);
    EXPECT_EQ(rect->GetDatum(), inside);

    // Outside: a beep and no change.
    EXPECT_TRUE(Click(Snapped(Origin() + CoordPoint(250, 300))));
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_EQ(rect->GetDatum(), inside);

    // The refused click left nothing to undo, so this takes back the click inside.
    Undo().undo();
    EXPECT_FALSE(rect->GetDatum() == inside);
    fTool->finish();
    EXPECT_EQ(fTool->datumView(), nullptr);
    EXPECT_FALSE(fTool->observing());
}

TEST_F(MarkersToolTest, TheDatumMenuItemCentresAnUnlockedShape)
{
    fTool->setToolId(-453);
    FakeMenuItem item(QStringLiteral("onDatum:"));
    EXPECT_EQ(fTool->validateMenuItem(item), false);
    EXPECT_EQ(item.title(), QStringLiteral("Edit Datum"));

    const CoordPoint tl = Snapped(Origin() + CoordPoint(40, 40));
    const CoordPoint br = Snapped(Origin() + CoordPoint(140, 240));
    CQLRectangle* rect = AddSelectedRect(CoordRect(tl.v, tl.h, br.v, br.h));
    EXPECT_EQ(fTool->validateMenuItem(item), true);
    EXPECT_EQ(item.title(), QStringLiteral("Center Datum"));
    fTool->onDatum();
    // The tests see three kinds of datum: 0 on a corner handle, 1 at the centre and 2 at a free
    // point.
    EXPECT_EQ(rect->GetDatumKind(), 1);
    EXPECT_NEAR(rect->GetDatum().v, (tl.v + br.v) / 2, 1e-3);
    EXPECT_NEAR(rect->GetDatum().h, (tl.h + br.h) / 2, 1e-3);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Edit Datum"));

    rect->SetLocked(true);
    EXPECT_EQ(fTool->validateMenuItem(item), false);
    // The same item carried the other title a moment ago, so validation has to write the title
    // when it disables the item too.
    EXPECT_EQ(item.title(), QStringLiteral("Edit Datum"));
    FakeMenuItem other(QStringLiteral("copy:"));
    EXPECT_EQ(fTool->validateMenuItem(other), false);
}

TEST(DatumViewBlink, TwoSequencesInterleaveAndEndShown)
{
    // With no step time the blinks advance as fast as events are processed, so the test need not
    // wait.
    QLDatumView::setStepDuration(0);
    QLDatumView view;
    view.animate();
    view.animate();
    EXPECT_EQ(view.runningBlinks(), 2);
    // The bound turns a blink that never ends into a failed check instead of a hang.
    for (int i = 0; i < 100 && view.runningBlinks() > 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(view.runningBlinks(), 0);
    EXPECT_EQ(view.animationCount(), 2);
    EXPECT_DOUBLE_EQ(view.opacity(), 1);
    // The duration is static and would otherwise stay 0 for views made later.
    QLDatumView::setStepDuration(200);
}

} // namespace
