// The start-up windows, the template chooser and the Library window with the keyboard, run by
// the real modal runner: Escape is Cancel (or the close box), Return the default button, and
// the welcome window's tutorials link leaves it open. Whatever way the welcome window is left
// with no drawing open, the program keeps a drawing window.

#include "tests/shell/JourneySupport.h"

#include "platform/appkit/QtModalRunner.h"
#include "ui/controls/UrlOpener.h"
#include "ui/library/QLPLibraryPanelController.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

namespace {

using shell_test::JourneyTest;

class StartWindowsKeysJourneyTest : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        UrlOpener::setHandler([this](const QUrl& url) {
            fOpened.append(url);
            return true;
        });
        QFile manual(ResourcesFolder() + QStringLiteral("/Quillon Manual.pdf"));
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
        manual.write("%PDF-1.4\n");
    }
    void TearDown() override
    {
        UrlOpener::setHandler(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JourneyTest::TearDown();
    }

    // The shown top-level window of that name, or none.
    static QWidget* Shown(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        }
        return nullptr;
    }
    // Waits until the window is shown and in front, then sends it the key; records that it was
    // there.
    static Step KeyTo(const char* window, Qt::Key key, QStringList* seen)
    {
        return [window, key, seen] {
            QWidget* w = nullptr;
            (void)QTest::qWaitFor([&] { return InFront(w = Shown(window)); }, kWaitMs);
            ASSERT_NE(w, nullptr) << window;
            ASSERT_TRUE(InFront(w)) << window << " never came to the front";
            seen->append(QString::fromLatin1(window));
            QTest::keyClick(w, key);
        };
    }
    bool DrawingWindowShown()
    {
        const auto& documents = Shell().documents()->documents();
        return documents.size() == 1 && !documents.front()->windowControllers().empty()
            && documents.front()->windowControllers().front()->window()->isVisible();
    }

    QList<QUrl> fOpened;
    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

// The first launch: Return presses Continue, Escape closes; the chosen start-up drawing
// follows.
TEST_F(StartWindowsKeysJourneyTest, FirstRunWindowsTakeReturnAndEscape)
{
    StorePreferences({{QStringLiteral("fWindowAtStartup"), 2}}, {});
    QStringList seen;
    Play({
        [this] { Shell().launch({}); },
        KeyTo("QLSelectThemeWindowController", Qt::Key_Return, &seen),
        KeyTo("QLSelectDisplayOptionsWindowController", Qt::Key_Escape, &seen),
        KeyTo("QLWhatsNewWindowController", Qt::Key_Escape, &seen),
        [] {},
    });
    EXPECT_EQ(seen.size(), 3) << seen.join(u' ').toStdString();
    for (const char* name : {"QLSelectThemeWindowController",
             "QLSelectDisplayOptionsWindowController", "QLWhatsNewWindowController"})
        EXPECT_EQ(Shown(name), nullptr) << name;
    EXPECT_FALSE(fRunner.isRunningModal());
    ASSERT_SOON(DrawingWindowShown());
}

// With no drawing open: the tutorials link opens the manual's section and the window stays;
// Escape, Cancel and the close box each leave an untitled drawing in its place.
TEST_F(StartWindowsKeysJourneyTest, WelcomeKeepsItsWindowForTheLinkAndLeavesADrawing)
{
    enum class Way { Escape, Cancel, CloseBox };
    for (Way way : {Way::Escape, Way::Cancel, Way::CloseBox}) {
        SCOPED_TRACE(int(way));
        fShell.reset();
        fOpened.clear();
        StoreLaterLaunch(0);
        bool stayed = false;
        Play({
            [this] { Shell().launch({}); },
            [] {
                QWidget* welcome = Shown("QLWelcomeWindowController");
                ASSERT_NE(welcome, nullptr);
                auto* link = welcome->findChild<QPushButton*>(QStringLiteral("onlineTutorialsButton"));
                ASSERT_NE(link, nullptr);
                QTest::mouseClick(link, Qt::LeftButton);
            },
            Until([] { return InFront(Shown("QLWelcomeWindowController")); },
                "the welcome window in front"),
            [&stayed, way] {
                QWidget* welcome = Shown("QLWelcomeWindowController");
                stayed = welcome != nullptr;
                ASSERT_NE(welcome, nullptr);
                switch (way) {
                case Way::Escape:
                    QTest::keyClick(welcome, Qt::Key_Escape);
                    break;
                case Way::Cancel:
                    QTest::mouseClick(
                        welcome->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                        Qt::LeftButton);
                    break;
                case Way::CloseBox:
                    welcome->close();
                    break;
                }
            },
            [] {},
        });
        EXPECT_TRUE(stayed);
        ASSERT_EQ(fOpened.size(), 1);
        EXPECT_TRUE(fOpened.front().isLocalFile());
        EXPECT_EQ(QFileInfo(fOpened.front().toLocalFile()).fileName(),
            QStringLiteral("Quillon Manual.pdf"));
        EXPECT_EQ(fOpened.front().fragment(), QStringLiteral("nameddest=tutorials"));
        EXPECT_FALSE(fOpened.front().toString().contains(QLatin1String(".example")));
        EXPECT_EQ(Shown("QLWelcomeWindowController"), nullptr);
        ASSERT_SOON(DrawingWindowShown());
        for (const auto& document : std::vector(Shell().documents()->documents()))
            document->close();
    }
}

// Online Support with no address set opens the manual at its support section.
TEST_F(StartWindowsKeysJourneyTest, OnlineSupportWithoutAnAddressOpensTheManual)
{
    QLDocument* document = LaunchWithDrawing();
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);
    window->show();
    QAction* support = MenuAction(window, QStringLiteral("showOnlineSupport:"));
    ASSERT_NE(support, nullptr);
    support->trigger();
    ASSERT_EQ(fOpened.size(), 1);
    EXPECT_EQ(QFileInfo(fOpened.front().toLocalFile()).fileName(),
        QStringLiteral("Quillon Manual.pdf"));
    EXPECT_EQ(fOpened.front().fragment(), QStringLiteral("nameddest=support"));
}

// Escape closes the template chooser as Cancel does, and the Library window as its close
// box does.
TEST_F(StartWindowsKeysJourneyTest, EscapeClosesTheTemplateChooserAndTheLibrary)
{
    QLDocument* document = LaunchWithDrawing({{QStringLiteral("fNewDocumentType"), 0}});
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);
    window->show();
    window->activateWindow();
    QStringList seen;
    QString saidOfTheGroup;
    Play({
        [window] {
            QAction* make = MenuAction(window, QStringLiteral("newDocument:"));
            ASSERT_NE(make, nullptr);
            make->trigger();
        },
        // No templates here: the group shown says it is empty.
        [&saidOfTheGroup] {
            QWidget* chooser = Shown("QLTemplateChooserWindowController");
            ASSERT_NE(chooser, nullptr);
            auto* empty = chooser->findChild<QLabel*>(QStringLiteral("emptyGroupLabel"));
            ASSERT_NE(empty, nullptr);
            if (empty->isVisible())
                saidOfTheGroup = empty->text();
        },
        KeyTo("QLTemplateChooserWindowController", Qt::Key_Escape, &seen),
        [] {},
    });
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(saidOfTheGroup.toStdString(), "This group is empty.");
    EXPECT_EQ(Shown("QLTemplateChooserWindowController"), nullptr);
    EXPECT_FALSE(fRunner.isRunningModal());
    EXPECT_EQ(Shell().documents()->documents().size(), 1u);

    QAction* library = MenuAction(window, QStringLiteral("toggleLibrary:"));
    ASSERT_NE(library, nullptr);
    Play({[library] { library->trigger(); }});
    QLPLibraryPanelController* panel = Shell().delegate()->libraryPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_SOON(panel->window()->isVisible());
    Play({KeyTo("QLLibraryPanel", Qt::Key_Escape, &seen), [] {}});
    ASSERT_SOON(!panel->window()->isVisible());
}

} // namespace
