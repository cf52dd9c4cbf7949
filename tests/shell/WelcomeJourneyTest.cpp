// The welcome window at start-up and from Help, and the New Document window on the way to a
// blank drawing, run by the real modal runner with real clicks and keys.

#include "tests/shell/JourneySupport.h"

#include "engine/document/CDocument.h"
#include "platform/appkit/QtModalRunner.h"
#include "ui/controls/QLTableView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

using shell_test::JourneyTest;

// Steps are built before the windows they act on exist, so each step looks its window up by object
// name when it runs. What a step sees is stored in a local captured by reference and checked once
// Play returns, since by then the window has closed again.
class WelcomeJourneyTest : public JourneyTest {
protected:
    void TearDown() override
    {
        // Objects released with deleteLater wait for a DeferredDelete event, which this call
        // delivers at once for every receiver. It comes before the base teardown, so those objects
        // are gone before the rest of the fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JourneyTest::TearDown();
    }

    // The shown top-level window of that name, or none.
    static QWidget* Shown(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Visibility counts as well as the name: a window that has been closed but not yet
            // deleted is still among the top-level widgets and must read as none, which the checks
            // after Play rely on.
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        }
        return nullptr;
    }
    static Step ClickIn(const char* window, const char* button)
    {
        // The lambda keeps the bare pointers, so pass string literals or text that outlives Play.
        // A failed ASSERT here leaves only this lambda, not the test body.
        return [window, button] {
            QWidget* w = Shown(window);
            ASSERT_NE(w, nullptr) << window;
            auto* b = w->findChild<QPushButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    // Switches the New Document window to metric units with the keyboard.
    static Step ChooseMetric()
    {
        return [] {
            QWidget* w = Shown("QLNewDocumentWindowController");
            ASSERT_NE(w, nullptr);
            auto* kind = w->findChild<QComboBox*>(QStringLiteral("unitTypePopUp"));
            ASSERT_NE(kind, nullptr);
            kind->setFocus();
            // One Down moves the choice by a single entry, so this reaches index 1 only if the
            // window opens with index 0 chosen.
            QTest::keyClick(kind, Qt::Key_Down);
            EXPECT_EQ(kind->currentIndex(), 1);
        };
    }
    static CDocument* EngineDocument(const std::shared_ptr<PlatformDocument>& document)
    {
        // Gives null for a document of another class or one without an engine document, so callers
        // assert on the result before using it.
        auto* drawing = dynamic_cast<QLDocument*>(document.get());
        return drawing && drawing->cDocument() ? drawing->cDocument()->document() : nullptr;
    }

    // Declared before its guard: members are destroyed in reverse order, so the runner outlives
    // the guard that refers to it.
    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

TEST_F(WelcomeJourneyTest, StartUpShowsTheWelcomeWindowAndItsNewDrawingTakesTheChosenUnits)
{
    StoreLaterLaunch(0);
    bool welcomeShown = false;
    Play({
        [this] { Shell().launch({}); },
        [&welcomeShown] { welcomeShown = Shown("QLWelcomeWindowController") != nullptr; },
        ClickIn("QLWelcomeWindowController", "createBlankDocumentButton"),
        ChooseMetric(),
        ClickIn("QLNewDocumentWindowController", "createButton"),
        [] {},
    });
    EXPECT_TRUE(welcomeShown);
    EXPECT_EQ(Shown("QLWelcomeWindowController"), nullptr);
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    const auto& document = Shell().documents()->documents().front();
    ASSERT_NE(EngineDocument(document), nullptr);
    // ChooseMetric changes the unit type only; the 0 is the metric unit the window had chosen by
    // itself.
    EXPECT_EQ(EngineDocument(document)->GetUnits(), 0); // millimetres
    ASSERT_FALSE(document->windowControllers().empty());
    EXPECT_TRUE(document->windowControllers().front()->window()->isVisible());
}

TEST_F(WelcomeJourneyTest, HelpWelcomeOpensTheWindowAndCancelClosesIt)
{
    QLDocument* document = LaunchWithDrawing();
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);
    window->show();
    bool welcomeShown = false;
    Play({
        [window] {
            QAction* welcome = MenuAction(window, QStringLiteral("showWelcomeToQuillon:"));
            ASSERT_NE(welcome, nullptr);
            ASSERT_TRUE(welcome->isEnabled());
            welcome->trigger();
        },
        [&welcomeShown] { welcomeShown = Shown("QLWelcomeWindowController") != nullptr; },
        ClickIn("QLWelcomeWindowController", "cancelButton"),
        [] {},
    });
    EXPECT_TRUE(welcomeShown);
    EXPECT_EQ(Shown("QLWelcomeWindowController"), nullptr);
    // The one document is the drawing from the launch; cancelling the welcome window adds none.
    EXPECT_EQ(Shell().documents()->documents().size(), 1u);
}

TEST_F(WelcomeJourneyTest, ARecentDrawingShowsItsPictureAndReturnOpensIt)
{
    QLDocument* document = LaunchWithDrawing();
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);
    window->show();
    // The canonical path has symbolic links resolved, so the URL can be compared with the opened
    // document's at the end. It is empty for a file that does not exist, hence the drawing is
    // written first.
    const QUrl site = QUrl::fromLocalFile(
        QFileInfo(WriteDrawing(Temp(QStringLiteral("Site.ql70")))).canonicalFilePath());
    // Noted before the welcome window opens, so that its table has the one row expected below.
    Shell().documents()->noteNewRecentDocumentURL(site);
    QSize picture;
    Play({
        [window] { MenuAction(window, QStringLiteral("showWelcomeToQuillon:"))->trigger(); },
        [&picture] {
            QWidget* welcome = Shown("QLWelcomeWindowController");
            ASSERT_NE(welcome, nullptr);
            auto* table = welcome->findChild<QLTableView*>(QStringLiteral("tableView"));
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(table->model()->rowCount(), 1);
            // The picture is made in the background; the row is made again when it arrives.
            QElapsedTimer clock;
            clock.start();
            // Events are handled in slices of up to 10 ms until a picture arrives. After 10
            // seconds the loop gives up with the size still empty, and the check after Play fails
            // instead of the test hanging.
            while (picture.isEmpty() && clock.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                // Fetched anew on each pass, because a remade row has a new cell widget and a
                // pointer kept from an earlier pass could dangle.
                auto* cell = table->indexWidget(table->model()->index(0, 0));
                auto* image = cell ? cell->findChild<QLabel*>(QStringLiteral("imageView")) : nullptr;
                if (image && !image->pixmap().isNull())
                    picture = image->pixmap().size();
            }
            // visualRect answers in viewport coordinates, so the click goes to the viewport, while
            // the Return key goes to the table itself.
            const QRect row = table->visualRect(table->model()->index(0, 0));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
            // In this step: a later step would run while this one waits for the picture.
            QTest::keyClick(table, Qt::Key_Return);
        },
        [] {},
    });
    EXPECT_FALSE(picture.isEmpty());
    // The longer side is what counts: 36 by 20 passes, 20 by 40 does not.
    EXPECT_LE(std::max(picture.width(), picture.height()), 36);
    EXPECT_EQ(Shown("QLWelcomeWindowController"), nullptr);
    ASSERT_EQ(Shell().documents()->documents().size(), 2u);
    // The launched drawing comes first in the list, so the one opened from the table is at the
    // back.
    EXPECT_EQ(Shell().documents()->documents().back()->fileURL(), site);
}

// File > New with the chooser setting runs the template chooser; Cancel makes nothing.
TEST_F(WelcomeJourneyTest, FileNewRunsTheTemplateChooser)
{
    QLDocument* first = LaunchWithDrawing({{QStringLiteral("fNewDocumentType"), 0}});
    ASSERT_NE(first, nullptr);
    QMainWindow* window = WindowOf(first);
    window->show();
    bool chooserShown = false;
    Play({
        [window] {
            QAction* make = MenuAction(window, QStringLiteral("newDocument:"));
            ASSERT_NE(make, nullptr);
            make->trigger();
        },
        [&chooserShown] {
            chooserShown = Shown("QLTemplateChooserWindowController") != nullptr;
        },
        ClickIn("QLTemplateChooserWindowController", "cancelButton"),
        [] {},
    });
    // Without this flag the two checks below would also pass if the chooser had never opened.
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(Shown("QLTemplateChooserWindowController"), nullptr);
    EXPECT_EQ(Shell().documents()->documents().size(), 1u);
}

} // namespace
