/*
 * Drives the shell through real windows in two journeys. The first writes a drawing whose saved
 * frame is off the screen, opens it through the shell's documents object, then makes a second
 * drawing and compares both window frames with the screen. The second opens the preferences window
 * from its menu action and sends it Escape. Both start from LaunchWithDrawing and show a window
 * before they measure it or act on it.
 */
#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "ui/dialogs/QLLSPreferencesWindowController.h"
#include "engine/fileio/PreferencesStorage.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

using namespace shell_test;

namespace {

class WindowsJourneyTest : public JourneyTest {
protected:
    // A drawing whose stored window frame lies far off every screen.
    QString WriteDrawingStoredOffScreen(const QString& path)
    {
        auto document = QLDocument::make();
        document->initWithType(QStringLiteral("Quillon Document"), nullptr);
        // Points into the document's own frame array, so the four writes below change what
        // dataOfType then stores.
        int16_t* frame
            = document->cDocument()->document()->fWindowFrame; // top, left, bottom, right
        // The size stays ordinary although the place is far away: -2200 - (-2600) is 400 high and
        // -2400 - (-3000) is 600 wide, the 600 by 400 that the test expects after opening.
        frame[0] = -2600;
        frame[1] = -3000;
        frame[2] = -2200;
        frame[3] = -2400;
        const QByteArray bytes = document->dataOfType(QStringLiteral("Quillon Document"), nullptr);
        document->close();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// A drawing stored with its window off the screen opens on the screen, and the next drawing's
// window does not sit exactly on it.
TEST_F(WindowsJourneyTest, StoredFramesOpenOnTheScreenAndWindowsCascade)
{
    ASSERT_NE(LaunchWithDrawing(), nullptr);
    // The loop runs over a copy of the list, so a close that shortens the list itself cannot upset
    // the iteration.
    for (const auto& document : std::vector(Shell().documents()->documents()))
        document->close();
    const QString path = WriteDrawingStoredOffScreen(Temp(QStringLiteral("away.ql70")));
    std::shared_ptr<PlatformDocument> opened;
    Shell().documents()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
        [&opened](std::shared_ptr<PlatformDocument> document, bool, const PlatformDocumentError&) {
            opened = document;
        });
    // Nothing waits for events between the call and this check, so the callback must have run
    // before the open call returned.
    ASSERT_TRUE(opened);
    QMainWindow* first = WindowOf(opened.get());
    ASSERT_NE(first, nullptr);
    first->show();
    Settle();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(first->frameGeometry()))
        << first->frameGeometry().x() << "," << first->frameGeometry().y();
    EXPECT_EQ(first->size(), QSize(600, 400));

    GetPreferences().fNewDocumentType = 1; // New makes a blank drawing
    Shell().documents()->newDocument();
    QMainWindow* second = WindowOf(Shell().documents()->documents().back().get());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    second->show();
    Settle();
    EXPECT_TRUE(screen.contains(second->frameGeometry()));
    EXPECT_NE(second->frameGeometry().topLeft(), first->frameGeometry().topLeft());
}

// Preferences opened from its menu item closes with Escape.
TEST_F(WindowsJourneyTest, PreferencesCloseWithEscape)
{
    QLDocument* document = LaunchWithDrawing();
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);
    window->show();
    QAction* preferences = MenuAction(window, QStringLiteral("showPreferences:"));
    ASSERT_NE(preferences, nullptr);
    preferences->trigger();
    QLLSPreferencesWindowController* controller = Shell().delegate()->preferencesWindowController();
    ASSERT_NE(controller, nullptr);
    // The QPointer turns null if the panel is deleted, so the last check demands a panel that
    // still exists and is merely hidden.
    QPointer<QWidget> panel = controller->window();
    ASSERT_TRUE(panel && panel->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel, 20000));
    Play({[panel] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == panel ? focus : panel.data(), Qt::Key_Escape);
    }});
    EXPECT_TRUE(panel && !panel->isVisible());
}

} // namespace
