// Undo and Redo through the menu's own items and the keyboard, after shapes drawn with the mouse.

#include "tests/shell/JourneySupport.h"

#include "engine/document/Layer.h"

namespace {

using shell_test::WindowJourneyTest;

class UndoJourneyTest : public WindowJourneyTest {
protected:
    static uint64_t ShapeCount(QLDocument* document)
    {
        QLCDocument* engine = document ? document->cDocument() : nullptr;
        return engine ? Layer::CountShapes(engine->activeLayer()) : 0;
    }

    // The title of the menu item sending the action, validated.
    static std::string Title(QMainWindow* window, const char* action)
    {
        QAction* item = MenuAction(window, QString::fromLatin1(action));
        return item ? item->text().toStdString() : std::string();
    }

    // The menus close, as they do after a look: their items take shortcuts again.
    static void CloseMenus(QMainWindow* window)
    {
        for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
            emit menu->aboutToHide();
    }

};

TEST_F(UndoJourneyTest, TheMenuStepsBackAndForthThroughTheShapesDrawn)
{
    QLDocument* document = fDocument;
    QMainWindow* window = fWindow;
    QLDocumentScreenView* view = fView;

    QAction* undo = MenuAction(window, QStringLiteral("undo:"));
    QAction* redo = MenuAction(window, QStringLiteral("redo:"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(window->isWindowModified());

    std::vector<Step> steps;
    for (int i = 0; i < 3; ++i) {
        for (Step& step :
            DrawRectangle(view, QPoint(160 + 70 * i, 160), QPoint(210 + 70 * i, 200 + 10 * i)))
            steps.push_back(std::move(step));
    }
    Play(steps);
    ASSERT_EQ(ShapeCount(document), 3u);
    EXPECT_TRUE(window->isWindowModified());

    // Back through every step, each named, then forward again.
    for (uint64_t left = 3; left > 0; --left) {
        undo = MenuAction(window, QStringLiteral("undo:"));
        ASSERT_TRUE(undo->isEnabled()) << left;
        EXPECT_EQ(undo->text().toStdString(), "Undo Create");
        undo->trigger();
        Settle();
        EXPECT_EQ(ShapeCount(document), left - 1);
    }
    EXPECT_FALSE(MenuAction(window, QStringLiteral("undo:"))->isEnabled());
    EXPECT_FALSE(window->isWindowModified());
    for (uint64_t done = 1; done <= 3; ++done) {
        redo = MenuAction(window, QStringLiteral("redo:"));
        ASSERT_TRUE(redo->isEnabled()) << done;
        EXPECT_EQ(redo->text().toStdString(), "Redo Create");
        redo->trigger();
        Settle();
        EXPECT_EQ(ShapeCount(document), done);
    }
    EXPECT_FALSE(MenuAction(window, QStringLiteral("redo:"))->isEnabled());
    EXPECT_TRUE(window->isWindowModified());

    // A move and a delete with the arrow tool are named after what they did.
    CloseMenus(window);
    std::vector<Step> edit {Letter(view, 'v')};
    for (Step& step : Drag(view, QPoint(312, 160), QPoint(332, 200)))
        edit.push_back(std::move(step));
    Play(edit);
    EXPECT_EQ(Title(window, "undo:"), "Undo Move");
    CloseMenus(window);
    Play({Key(view, Qt::Key_Delete)});
    EXPECT_EQ(ShapeCount(document), 2u);
    undo = MenuAction(window, QStringLiteral("undo:"));
    EXPECT_EQ(undo->text().toStdString(), "Undo Delete");
    undo->trigger();
    EXPECT_EQ(ShapeCount(document), 3u);
    EXPECT_EQ(Title(window, "undo:"), "Undo Move");

    // The keys step on from the drawing, once the menu has closed.
    CloseMenus(window);
    // Back over the move and the last rectangle, then the rectangle again.
    Play({Key(view, Qt::Key_Z, Qt::ControlModifier), Key(view, Qt::Key_Z, Qt::ControlModifier)});
    EXPECT_EQ(ShapeCount(document), 2u);
    Play({Key(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)});
    EXPECT_EQ(ShapeCount(document), 3u);
    EXPECT_EQ(Title(window, "redo:"), "Redo Move");
}

} // namespace
