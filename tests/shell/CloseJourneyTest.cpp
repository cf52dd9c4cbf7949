/*
 * Checks that closing one of two open drawing windows leaves the other document, its edit and its
 * ability to draw intact. The same test body runs once for each way of closing, which reaches it
 * through GetParam(). The order matters: the first drawing is edited before the second window is
 * activated and closed, so the later checks can show that the edit outlived the close. Shape
 * counts on the first drawing's active layer serve as the evidence throughout.
 */
#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/PreferencesStorage.h"

#include <QPointer>

using namespace shell_test;

namespace {

enum class CloseBy { CloseBox, FileClose, Shortcut };

class CloseJourneyTest : public JourneyTest, public ::testing::WithParamInterface<CloseBy> {
protected:
    // Waits up to 20 seconds because activation is asynchronous on most window systems, and focus
    // and shortcuts depend on the active window.
    static void Activate(QMainWindow* window)
    {
        window->show();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 20000));
    }
};

// Two drawings open; one is drawn in, the other (key, with its tool following the window)
// is closed: the program goes on and the first keeps its edit.
TEST_P(CloseJourneyTest, ClosingOneWindowKeepsTheOtherAndItsEdits)
{
    QLDocument* first = LaunchWithDrawing();
    ASSERT_NE(first, nullptr);
    GetPreferences().fNewDocumentType = 1; // New makes a blank drawing
    Shell().documents()->newDocument();
    ASSERT_EQ(Shell().documents()->documents().size(), 2u);
    QLDocument* second = dynamic_cast<QLDocument*>(Shell().documents()->documents().back().get());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);

    QMainWindow* firstWindow = WindowOf(first);
    QLDocumentScreenView* firstView = DrawingViewOf(first);
    ASSERT_NE(firstView, nullptr);
    Activate(firstWindow);
    firstView->setFocus();
    Layer* layer = first->cDocument()->document()->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    // Counts are compared with this baseline, so the test holds whatever shapes the launched
    // drawing already contains.
    const uint64_t before = Layer::CountShapes(layer);
    std::vector<Step> steps = DrawRectangle(firstView, QPoint(120, 120), QPoint(220, 180));
    Play(std::move(steps));
    ASSERT_EQ(Layer::CountShapes(layer), before + 1);
    ASSERT_TRUE(first->isDocumentEdited());

    // QPointer turns null when the window is destroyed, so it can still be tested after the close,
    // where a raw pointer would dangle.
    QPointer<QMainWindow> secondWindow = WindowOf(second);
    ASSERT_NE(secondWindow, nullptr);
    Activate(secondWindow);
    DrawingViewOf(second)->setFocus();
    Play({[&] {
        switch (GetParam()) {
        case CloseBy::CloseBox:
            secondWindow->close();
            break;
        case CloseBy::FileClose:
            // If the menu has no such action nothing is closed, and the check for one remaining
            // document then fails.
            if (QAction* close = MenuAction(secondWindow, QStringLiteral("performClose:")))
                close->trigger();
            break;
        case CloseBy::Shortcut:
            // File > Close's own key (Ctrl+W where the desktop's key scheme has it).
            if (QAction* close = MenuAction(secondWindow, QStringLiteral("performClose:"))) {
                // An empty shortcut would send no keys, so it is caught here; the assertion leaves
                // only the lambda, not the test.
                ASSERT_FALSE(close->shortcut().isEmpty());
                QTest::keySequence(secondWindow, close->shortcut());
            }
            break;
        }
    }});
    // Ordinary event processing may leave deleteLater() requests pending, so they are carried out
    // here and the checks below see the state after destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    EXPECT_EQ(Shell().documents()->documents().front().get(), first);
    // Closing may either destroy the window or merely hide it; both count as closed.
    EXPECT_TRUE(secondWindow.isNull() || !secondWindow->isVisible());
    EXPECT_EQ(Layer::CountShapes(layer), before + 1);
    EXPECT_TRUE(first->isDocumentEdited());

    // The remaining window still draws.
    Activate(firstWindow);
    firstView->setFocus();
    steps = DrawRectangle(firstView, QPoint(140, 200), QPoint(260, 260));
    Play(std::move(steps));
    EXPECT_EQ(Layer::CountShapes(layer), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseJourneyTest,
    ::testing::Values(CloseBy::CloseBox, CloseBy::FileClose, CloseBy::Shortcut),
    [](const ::testing::TestParamInfo<CloseBy>& info) {
        // The returned string becomes the end of the test's name, so it must be unique for each
        // value and hold only letters, digits or underscores.
        switch (info.param) {
        case CloseBy::CloseBox:
            return std::string("CloseBox");
        case CloseBy::FileClose:
            return std::string("FileClose");
        case CloseBy::Shortcut:
            return std::string("Shortcut");
        }
        return std::string();
    });

} // namespace
