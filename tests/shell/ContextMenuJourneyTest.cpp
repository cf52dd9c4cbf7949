// The drawing's contextual menus, opened with a right click in the assembled program: every
// item of each menu reaches a handler along the drawing view's responder chain.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextParams.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/QtEventSource.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <ostream>

namespace {

using shell_test::WindowJourneyTest;

// Puts shapes straight into the drawing's layer, selects some of them and opens the contextual
// menu with a real right click. The menu is walked while it is open, and each item's action is
// looked up through the action dispatcher, so an item without a target is found without being run.
// A test can also name one item to trigger, and then judges the result by the layer's shapes and
// the Undo item's title. The selection has to be made before the menu is opened.
class ContextMenuJourneyTest : public WindowJourneyTest {
protected:

    // The shape gets its surface manager before the layer takes it, and the same pointer comes
    // back for later selecting and checking.
    CQLShape* Add(CQLShape* shape)
    {
        shape->SetSurfaceManager(fLayer);
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront, true);
        return shape;
    }
    CQLShape* AddRectangle(float top, float left)
    {
        auto* shape = new CQLRectangle();
        // CoordPoint takes the vertical coordinate first, unlike QPoint: AddRectangle(60, 10) runs
        // from 60 to 80 down and from 10 to 50 across.
        shape->SetShapePoint(0, CoordPoint(top, left));
        shape->SetShapePoint(1, CoordPoint(top + 20, left + 40));
        return Add(shape);
    }
    CQLShape* AddText(float top, float left)
    {
        TextParams params;
        params.fFontName = "DejaVu Sans";
        params.fSize = 12;
        auto* text = new CQLText(CoordRect(top, left, top + 20, left + 100), params, 0);
        text->SetSurfaceManager(fLayer);
        text->GetChainTextStorage()->SetAttributedString(AttributedString(QStringLiteral("Door")));
        return Add(text);
    }
    CQLShape* AddDimension(float top, float left)
    {
        auto* dimension = new CQLLineDim(65);
        dimension->fPoints[0] = DBPoint(CoordPoint(top, left), 129, 0);
        // Both ends share the same top, so the measured points lie 50 apart on a horizontal line.
        dimension->fPoints[1] = DBPoint(CoordPoint(top, left + 50), 129, 0);
        return Add(dimension);
    }
    void Select(std::initializer_list<CQLShape*> shapes)
    {
        // The list replaces the selection instead of adding to it; an empty list leaves nothing
        // selected.
        fLayer->DeselectAll();
        for (CQLShape* shape : shapes)
            fLayer->SelectShape(shape, true);
    }

    // The menu a right click opens at a point of the drawing view, closed again; its
    // actions, submenus' included, that nothing along the chain answers.
    QStringList UnreachedActionsOfTheMenuAt(
        QPoint at, QStringList* titles, const QString& trigger = {})
    {
        QStringList unreached;
        // A QPointer turns null if the menu is destroyed, so the check after the steps never reads
        // a dead menu.
        QPointer<QMenu> shown;
        Play({Move(fView, at),
            [this, at] { QTest::mousePress(fView, Qt::RightButton, {}, at); },
            [this, at] { QTest::mouseRelease(fView, Qt::RightButton, {}, at); },
            [&] { shown = qobject_cast<QMenu*>(QApplication::activePopupWidget()); }});
        EXPECT_FALSE(shown.isNull()) << "no contextual menu";
        // An ASSERT cannot be used in a function that returns a value, hence the EXPECT followed
        // by an early return.
        if (!shown)
            return unreached;
        // A std::function, because the lambda has to call itself for submenus.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->menu()) {
                    walk(action->menu());
                    continue;
                }
                // Separators and items without an action name have nothing to dispatch, so they
                // are left out of both lists.
                auto* item = dynamic_cast<MenuItem*>(action);
                if (!item || item->action().isEmpty())
                    continue;
                titles->append(item->text());
                if (!AppKitServices::actionDispatcher().targetForAction(item->action()))
                    unreached.append(item->action());
            }
        };
        walk(shown);
        if (!trigger.isEmpty()) {
            // Only the top level is searched here, unlike the walk above. A title that is not
            // found triggers nothing, so the caller has to check the effect.
            for (QAction* action : shown->actions())
                if (action->text() == trigger)
                    action->trigger();
        }
        // trigger() runs the action without a click in the menu, so the popup still has to be
        // closed here.
        shown->close();
        Settle();
        return unreached;
    }

};

TEST_F(ContextMenuJourneyTest, EveryItemOfEachMenuReachesAHandler)
{
    // The tops lie 50 apart and the rectangles and the text are 20 high, so the shapes do not
    // overlap.
    CQLShape* rectangle = AddRectangle(10, 10);
    CQLShape* other = AddRectangle(60, 10);
    CQLShape* text = AddText(110, 10);
    CQLShape* dimension = AddDimension(160, 10);
    struct Case {
        const char* name;
        std::vector<CQLShape*> selection;
        const char* firstSpecific; // a title only that menu has
    };
    const std::vector<Case> cases {
        {"empty canvas", {}, "Set Scale/Units..."},
        {"one shape", {rectangle}, "Show Area"},
        {"a text", {text}, "Create Outlines"},
        {"a dimension", {dimension}, "Show Area"},
        {"two shapes", {rectangle, other}, "Show Area"},
        {"a text and a shape", {rectangle, text}, "Flip Horizontal"},
    };
    // Every case clicks the same point, 40 pixels in from the bottom right corner, so only the
    // selection differs between them.
    const QPoint away = fView->rect().bottomRight() - QPoint(40, 40);
    for (const Case& c : cases) {
        fLayer->DeselectAll();
        for (CQLShape* shape : c.selection)
            fLayer->SelectShape(shape, true);
        // A fresh list for each case, or a title from an earlier menu could satisfy the check.
        QStringList titles;
        const QStringList unreached = UnreachedActionsOfTheMenuAt(away, &titles);
        EXPECT_TRUE(titles.contains(QString::fromLatin1(c.firstSpecific)))
            << c.name << ": " << titles.join(u',').toStdString();
        EXPECT_TRUE(unreached.isEmpty()) << c.name << ": " << unreached.join(u' ').toStdString();
    }
}

// An item chosen from the menu acts on the selection.
TEST_F(ContextMenuJourneyTest, DuplicateFromTheMenuDuplicatesTheSelection)
{
    CQLShape* rectangle = AddRectangle(10, 10);
    Select({rectangle});
    QStringList titles;
    UnreachedActionsOfTheMenuAt(
        fView->rect().bottomRight() - QPoint(40, 40), &titles, QStringLiteral("Duplicate"));
    // The rectangle and its copy make 2; had the item not run, the count would still be 1.
    EXPECT_EQ(Layer::CountShapes(fLayer), 2u);
}

// Copy Attributes on one shape, Apply Attributes on another, from the menus; Undo gives the
// second its own back.
TEST_F(ContextMenuJourneyTest, AttributesCopiedFromOneShapeGoOntoAnother)
{
    CQLShape* source = AddRectangle(10, 10);
    CQLShape* target = AddRectangle(60, 10);
    PenModel wide = source->GetPenModel();
    wide.SetWidth(6);
    source->SetPenModel(wide, fLayer);
    const float before = target->GetPenModel().GetWidth();
    // With equal widths from the start, the check after Apply Attributes would pass even if
    // nothing had been applied.
    ASSERT_NE(before, 6.0f);
    const QPoint away = fView->rect().bottomRight() - QPoint(40, 40);
    QStringList titles;

    QAction* undo = MenuAction(fWindow, QStringLiteral("undo:"));
    ASSERT_NE(undo, nullptr);
    // Kept to show at the end that a single Undo returns to this very step, so Copy Attributes
    // must not have added one of its own.
    const QString lastStep = undo->text();
    Select({source});
    UnreachedActionsOfTheMenuAt(away, &titles, QStringLiteral("Copy Attributes"));
    Select({target});
    UnreachedActionsOfTheMenuAt(away, &titles, QStringLiteral("Apply Attributes"));
    EXPECT_EQ(target->GetPenModel().GetWidth(), 6.0f);
    EXPECT_EQ(source->GetPenModel().GetWidth(), 6.0f);

    undo = MenuAction(fWindow, QStringLiteral("undo:"));
    EXPECT_EQ(undo->text().toStdString(), "Undo Apply Attributes");
    undo->trigger();
    EXPECT_EQ(target->GetPenModel().GetWidth(), before);
    EXPECT_EQ(MenuAction(fWindow, QStringLiteral("undo:"))->text(), lastStep);
}

} // namespace
