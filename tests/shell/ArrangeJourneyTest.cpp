// The Arrange menu on shapes drawn with the mouse: group and ungroup, lock against the arrow
// tool, quarter turns, each through the menu's own items and undone from the Edit menu.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLShape.h"

#include <vector>

namespace {

using shell_test::WindowJourneyTest;

// Draws rectangles with the mouse, changes them through menu items and checks both the shapes and
// the Undo item. Play runs the mouse and key steps, while Choose and MenuAction reach the menu bar
// by an item's action name. SelectAll comes before the commands that work on the selection. A
// second fixture builds on this one and adds steps for the drawing's right-click menu, to carry a
// border position from one shape to another.
class ArrangeJourneyTest : public WindowJourneyTest {
protected:
    // Select All from the Edit menu; it is disabled once everything is selected already.
    bool SelectAll()
    {
        // The result is ignored on purpose; the loop below judges by the selection itself, so a
        // disabled item with everything already selected counts as success.
        Choose("selectAll:");
        for (CQLShape* shape : TopLevelShapes())
            if (!fLayer->IsInSelection(shape))
                return false;
        // With no shapes the loop finds nothing wrong, so an empty layer has to be turned down
        // here.
        return !TopLevelShapes().empty();
    }
};

TEST_F(ArrangeJourneyTest, GroupThenUngroupThenUndoTwiceGivesTheOriginalList)
{
    std::vector<Step> steps = DrawRectangle(fView, QPoint(120, 120), QPoint(200, 170));
    Append(steps, DrawRectangle(fView, QPoint(260, 140), QPoint(330, 220)));
    Play(std::move(steps));
    const std::vector<CQLShape*> original = TopLevelShapes();
    ASSERT_EQ(original.size(), 2u);

    // Plain rectangles offer nothing to ungroup.
    EXPECT_FALSE(MenuAction(fWindow, QStringLiteral("ungroup:"))->isEnabled());
    ASSERT_TRUE(SelectAll());
    ASSERT_TRUE(Choose("group:"));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    EXPECT_EQ(MenuAction(fWindow, QStringLiteral("undo:"))->text().toStdString(), "Undo Group");
    ASSERT_TRUE(Choose("ungroup:"));
    EXPECT_EQ(TopLevelShapes().size(), 2u);
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(TopLevelShapes().size(), 1u);
    ASSERT_TRUE(Choose("undo:"));
    // Compares pointers and their order, so undo has to bring back the very same shape objects,
    // not equal copies.
    EXPECT_EQ(TopLevelShapes(), original);
}

TEST_F(ArrangeJourneyTest, ALockedShapeStaysWhereTheArrowToolDragsIt)
{
    Play(DrawRectangle(fView, QPoint(150, 150), QPoint(250, 220)));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    CQLShape* shape = TopLevelShapes().front();
    const CoordRect start = shape->GetExtents();

    ASSERT_TRUE(SelectAll());
    EXPECT_FALSE(MenuAction(fWindow, QStringLiteral("unlock:"))->isEnabled());
    ASSERT_TRUE(Choose("lock:"));
    EXPECT_TRUE(shape->IsLocked());
    std::vector<Step> drag {Letter(fView, 'v')};
    // Starts at (200, 185), the middle of the rectangle, and pulls it 60 right and 60 down.
    Append(drag, Drag(fView, QPoint(200, 185), QPoint(260, 245)));
    Play(std::move(drag));
    EXPECT_EQ(shape->GetExtents(), start);

    // Selected afresh, so that unlocking does not depend on what the drag did to the selection.
    ASSERT_TRUE(SelectAll());
    ASSERT_TRUE(Choose("unlock:"));
    EXPECT_FALSE(shape->IsLocked());
    // The same drag with the arrow tool still chosen. That it moves the shape now shows that the
    // lock held it before, not a drag that missed.
    Play(Drag(fView, QPoint(200, 185), QPoint(260, 245)));
    EXPECT_NE(shape->GetExtents(), start);
}

TEST_F(ArrangeJourneyTest, AQuarterTurnFromTheMenuTurnsTheShapeAndUndoes)
{
    Play(DrawRectangle(fView, QPoint(150, 150), QPoint(310, 190)));
    ASSERT_EQ(TopLevelShapes().size(), 1u);
    CQLShape* shape = TopLevelShapes().front();
    const CoordRect start = shape->ComputeExtents();
    // Drawn 160 wide and 40 high. The sides must differ clearly, or swapped width and height would
    // look the same as no turn at all.
    ASSERT_GT(start.Width(), 2 * start.Height());

    ASSERT_TRUE(SelectAll());
    // The corner and the centre are noted before the turn, as the shape itself is changed by it.
    const CoordPoint corner = shape->GetShapePoint(0);
    const float cv = (start.top + start.bottom) / 2, ch = (start.left + start.right) / 2;
    ASSERT_TRUE(Choose("doRotate90Left:"));
    const CoordRect turned = shape->ComputeExtents();
    EXPECT_NEAR(turned.Width(), start.Height(), 1);
    EXPECT_NEAR(turned.Height(), start.Width(), 1);
    // A quarter turn counter-clockwise on screen about the centre (v grows downwards).
    EXPECT_NEAR(shape->GetShapePoint(0).h, ch + (corner.v - cv), 1);
    EXPECT_NEAR(shape->GetShapePoint(0).v, cv - (corner.h - ch), 1);
    EXPECT_EQ(MenuAction(fWindow, QStringLiteral("undo:"))->text().toStdString(), "Undo Rotate");
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_NEAR(shape->ComputeExtents().Width(), start.Width(), 0.5);

    // Rotate… asks for the angle in its dialog.
    EXPECT_TRUE(MenuAction(fWindow, QStringLiteral("doRotateOptions:"))->isEnabled());
    // Only the enabled state is checked for these two; neither is triggered.
    EXPECT_TRUE(MenuAction(fWindow, QStringLiteral("onRotate:"))->isEnabled());
}

} // namespace

namespace {

class AttributesJourneyTest : public ArrangeJourneyTest {
protected:
    // A right click at the point opens the drawing's menu; the step after it takes the item,
    // found by its title in the menu or in one of its submenus.
    std::vector<Step> ContextItem(QPoint at, const char* title, const char* inSubmenu = nullptr)
    {
        // The steps run after this function has returned, so they hold copies. The titles are held
        // as bare pointers and must outlive the steps, as string literals do.
        QWidget* view = fView;
        return {
            [view, at] { QTest::mousePress(view, Qt::RightButton, {}, at); },
            [view, at] { QTest::mouseRelease(view, Qt::RightButton, {}, at); },
            [title, inSubmenu] {
                // The press and release before this step must have left the menu open as the
                // active popup.
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                QMenu* holder = menu;
                if (inSubmenu) {
                    // Cleared first, so that a missing title, or an entry without a submenu, stops
                    // at the assertion instead of searching the main menu by mistake.
                    holder = nullptr;
                    for (QAction* action : menu->actions())
                        if (action->text() == QLatin1String(inSubmenu))
                            holder = action->menu();
                    ASSERT_NE(holder, nullptr);
                }
                QAction* item = nullptr;
                for (QAction* action : holder->actions())
                    if (action->text() == QLatin1String(title))
                        item = action;
                ASSERT_NE(item, nullptr);
                EXPECT_TRUE(item->isEnabled()) << title;
                // An item of the open menu is clicked where it is drawn. A submenu is never opened
                // here, so its item is triggered directly and the main menu then has to be closed
                // by hand.
                if (holder == menu) {
                    QTest::mouseClick(
                        menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                } else {
                    item->trigger();
                    menu->close();
                }
            },
        };
    }
    std::vector<Step> ArrowClick(QPoint at)
    {
        // The letter picks the arrow tool first, so the click selects a shape and does not start a
        // new one.
        return {Letter(fView, 'v'), Move(fView, at), Press(fView, at), Release(fView, at)};
    }
};

TEST_F(AttributesJourneyTest, ABorderPositionIsCopiedFromOneShapeOntoAnother)
{
    std::vector<Step> steps = DrawRectangle(fView, QPoint(120, 120), QPoint(200, 180));
    Append(steps, DrawRectangle(fView, QPoint(260, 120), QPoint(340, 180)));
    Play(std::move(steps));
    ASSERT_EQ(TopLevelShapes().size(), 2u);
    CQLShape* first = TopLevelShapes()[0];
    CQLShape* second = TopLevelShapes()[1];
    const int32_t alignment = first->GetPenModel().fAlignment;
    const int32_t outside = 3;
    // If the shapes already began with this value, the checks below would pass without any change
    // being made.
    ASSERT_NE(alignment, outside);

    // The second, selected since it was drawn, goes outside; the first keeps its border.
    const QPoint onSecond(300, 150);
    Play(ContextItem(onSecond, "Outside", "Border Position"));
    ASSERT_EQ(second->GetPenModel().fAlignment, outside);
    EXPECT_EQ(first->GetPenModel().fAlignment, alignment);
    EXPECT_EQ(
        MenuAction(fWindow, QStringLiteral("undo:"))->text().toStdString(), "Undo Pen Change");
    for (QMenu* menu : fWindow->menuBar()->findChildren<QMenu*>())
        emit menu->aboutToHide();

    // Copied from the second, applied to the first.
    steps = ContextItem(onSecond, "Copy Attributes");
    const QPoint onFirst(160, 150);
    // Apply works on the selection, so the first shape is clicked between copying and applying;
    // otherwise the second would still be the selected one.
    Append(steps, ArrowClick(onFirst));
    Append(steps, ContextItem(onFirst, "Apply Attributes"));
    Play(std::move(steps));
    ASSERT_TRUE(fLayer->IsInSelection(first));
    EXPECT_EQ(first->GetPenModel().fAlignment, outside);
    EXPECT_EQ(MenuAction(fWindow, QStringLiteral("undo:"))->text().toStdString(),
        "Undo Apply Attributes");
    // One undo takes back the applied attributes only. The second shape keeps its outside border,
    // because that change is an earlier step of its own.
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(first->GetPenModel().fAlignment, alignment);
    EXPECT_EQ(second->GetPenModel().fAlignment, outside);
}

} // namespace
