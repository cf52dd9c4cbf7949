/*
 * Runs the welcome window against scripted services: a modal runner whose handler plays the user,
 * a file chooser with prepared answers, delayed calls on a fake clock and a document controller
 * that records requests. The tests check the exit code of a run, where 1 means that a document or
 * drawing was settled on and 0 that the user left, together with what was asked for on the way.
 * Preferences, the user defaults and several openers are static state, so the fixture or the test
 * itself puts them back at the end.
 */
#include "ui/dialogs/QLWelcomeWindowController.h"

#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/controls/QLURLStringConstants.h"
#include "ui/controls/UrlOpener.h"
#include "ui/dialogs/NewDocumentSheetSettings.h"
#include "ui/dialogs/QLWelcomeTableCellView.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records what it is asked to open instead of reading files.
class RecordingDocuments : public PlatformDocumentController {
public:
    void openDocumentWithContentsOfURL(const QUrl& url, bool, OpenCompletion) override
    {
        // The url is noted here and not moved up in the recent documents, so the rows keep their
        // order when a test opens one and goes on.
        opened.append(url);
    }
    std::shared_ptr<PlatformDocument> openUntitledDocumentAndDisplay(
        bool, PlatformDocumentError*) override
    {
        ++untitled;
        return nullptr;
    }
    QList<QUrl> opened;
    int untitled = 0;
};

class WelcomeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new store is in place before the settings are reset and the controller is made, so
        // values left by an earlier test are not there to be found.
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        ResetPreferences();
        ResetNewDocumentSheetSettings();
        ASSERT_TRUE(fFolder.isValid());
        fDocuments = std::make_unique<RecordingDocuments>();
    }
    void TearDown() override
    {
        // The controller goes while the test's store is still installed, and the preferences are
        // reset last, after the store is gone.
        fDocuments.reset();
        ResetNewDocumentSheetSettings();
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
    }

    // Files made in the folder and listed as recent, the first name the most recent.
    QList<QUrl> Recents(const QStringList& names)
    {
        QList<QUrl> urls;
        for (const QString& name : names) {
            QFile file(fFolder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
            // The canonical path exists only for a file that is there, so it is taken after open()
            // has created it. It also resolves links in the temporary folder's path, which keeps
            // later comparisons of urls exact.
            urls.append(QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath()));
        }
        // Each noted url goes to the front of the list, so they are noted from last to first: for
        // Plan and Site, Site is noted first and Plan then takes row 0.
        for (auto url = urls.crbegin(); url != urls.crend(); ++url)
            fDocuments->noteNewRecentDocumentURL(*url);
        return urls;
    }

    // Runs the window; the step acts in it while it runs.
    int Run(QLWelcomeWindowController& welcome, std::function<void(QWidget*)> step)
    {
        // Another modal window opened during the run calls the same handler; the check on the
        // window keeps the step from acting in it.
        fRunner.setHandler([&welcome, step](QWidget* window, ScriptedModalRunner&) {
            if (window == welcome.window())
                step(window);
        });
        return welcome.runModal();
    }

    static void Click(QWidget* window, const char* button)
    {
        // Buttons are found by object name. ASSERT_TRUE needs a function that returns void, and on
        // failure it leaves before the null pointer is used.
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        b->click();
    }

    QTemporaryDir fFolder;
    std::unique_ptr<RecordingDocuments> fDocuments;
    ScriptedModalRunner fRunner;
    // Each guard is declared after its object and so is destroyed before it, which keeps a service
    // from outliving what it points to.
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
    ScriptedFileChooser fChooser;
    ScopedService<FileChooser> fChooserGuard {&AppKitServices::setFileChooser, &fChooser};
    FakeClock fClock;
    ManualDelayedCalls fCalls {fClock};
    ScopedService<DelayedCalls> fCallsGuard {&AppKitServices::setDelayedCalls, &fCalls};
};

} // namespace

TEST_F(WelcomeWindowTest, CheckBoxShowsOnlyTheWelcomeSettingAndWritesZeroOrTwo)
{
    // 0 is the one stored value that shows the box checked; 1, 2 and 3 all leave it unchecked.
    for (const auto& [stored, checked] :
        std::vector<std::pair<int, bool>> {{0, true}, {1, false}, {2, false}, {3, false}}) {
        GetPreferences().SetWindowAtStartup(stored);
        QLWelcomeWindowController welcome;
        welcome.window();
        EXPECT_EQ(welcome.showOnStartUpButton()->isChecked(), checked) << stored;
    }
    GetPreferences().SetWindowAtStartup(1);
    QLWelcomeWindowController welcome;
    welcome.window();
    // The first click checks the box and writes 0. The second unchecks it and writes 2, not the 1
    // that was stored before, so the earlier choice is not brought back.
    welcome.showOnStartUpButton()->click();
    EXPECT_EQ(GetWindowAtStartupPreference(), 0);
    welcome.showOnStartUpButton()->click();
    EXPECT_EQ(GetWindowAtStartupPreference(), 2);
}

TEST_F(WelcomeWindowTest, ListsTheRecentDocumentsOrShowsThatThereAreNone)
{
    {
        QLWelcomeWindowController welcome;
        welcome.window();
        // isHidden() reports what was asked of the widget itself. isVisible() would be false for
        // both widgets here, as the window has not been shown.
        EXPECT_TRUE(welcome.tableView()->isHidden());
        EXPECT_FALSE(welcome.noRecentsLabel()->isHidden());
        EXPECT_TRUE(welcome.versionLabel()->text().startsWith(QStringLiteral("Version ")));
    }
    const QList<QUrl> urls = Recents({QStringLiteral("Plan.qp70"), QStringLiteral("Site.v2.pdf")});
    QLWelcomeWindowController welcome;
    welcome.window();
    EXPECT_FALSE(welcome.tableView()->isHidden());
    EXPECT_TRUE(welcome.noRecentsLabel()->isHidden());
    ASSERT_EQ(welcome.numberOfRowsInTableView(), 2);
    auto* cell = dynamic_cast<QLWelcomeTableCellView*>(
        welcome.tableView()->indexWidget(welcome.tableView()->model()->index(1, 0)));
    ASSERT_TRUE(cell);
    // Only the last extension is cut off, so "Site.v2.pdf" keeps its inner dot. Row 1 is the
    // second name given to Recents().
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Site.v2"));
    EXPECT_EQ(cell->subTitleLabel()->text(),
        QDir::toNativeSeparators(QFileInfo(urls[1].toLocalFile()).absolutePath()));
}

TEST_F(WelcomeWindowTest, ReturnOpensTheSelectedDocumentAndEnterDoesNothing)
{
    const QList<QUrl> urls = Recents({QStringLiteral("One.qp70"), QStringLiteral("Two.qp70")});
    struct Case {
        Qt::Key key;
        bool select;
        int code;
    };
    // Return opens the selected row and gives 1; without a selection it does nothing. Enter on the
    // keypad does nothing even with a selection. When the key does nothing, the handler simply
    // returns and the run gives 0.
    for (const Case& c : {Case {Qt::Key_Return, true, 1}, Case {Qt::Key_Return, false, 0},
             Case {Qt::Key_Enter, true, 0}}) {
        fDocuments->opened.clear();
        QLWelcomeWindowController welcome;
        const int code = Run(welcome, [&](QWidget*) {
            if (c.select)
                welcome.tableView()->selectRowIndexes({1}, false);
            QTest::keyClick(welcome.tableView(), c.key);
        });
        EXPECT_EQ(code, c.code) << c.key << c.select;
        EXPECT_EQ(fDocuments->opened, c.code ? QList<QUrl> {urls[1]} : QList<QUrl> {});
    }
}

TEST_F(WelcomeWindowTest, ACancelledWayOnBringsTheWindowBackAndAConfirmedOneEndsTheRun)
{
    // The runner below reads this variable by reference, so each case sets the answer of the
    // template chooser before its run.
    int chooserCode = 0;
    int chooserRuns = 0;
    QLWelcomeWindowController::setTemplateChooserRunner([&] {
        ++chooserRuns;
        return chooserCode;
    });
    // The file is not created; the controller records the url without opening it.
    const QUrl chosen = QUrl::fromLocalFile(fFolder.filePath(QStringLiteral("Chosen.qp70")));

    struct Case {
        const char* button;
        bool confirm;
    };
    for (const Case& c : {Case {"openExistingDrawingButton", false},
             Case {"openExistingDrawingButton", true}, Case {"createBlankDocumentButton", false},
             Case {"createBlankDocumentButton", true}, Case {"openTemplateButton", false},
             Case {"openTemplateButton", true}}) {
        SCOPED_TRACE(std::string(c.button) + (c.confirm ? " confirmed" : " cancelled"));
        fDocuments->opened.clear();
        fDocuments->untitled = 0;
        fChooser.answerOpen(c.confirm ? QList<QUrl> {chosen} : QList<QUrl> {});
        chooserCode = c.confirm ? 1 : 0;
        QLWelcomeWindowController welcome;
        bool orderedOutMeanwhile = false;
        bool backInFront = false;
        // The handler is entered again from within itself: the click on the blank document button
        // starts a second modal run for the New Document window before Click() returns. That inner
        // pass sets orderedOutMeanwhile and answers the window.
        fRunner.setHandler([&](QWidget* window, ScriptedModalRunner& runner) {
            if (window == welcome.window()) {
                Click(window, c.button);
                // Read after Click() has returned, when the inner window or chooser is done. It
                // starts as false, so a true value also proves that the click came back.
                backInFront = !welcome.isOrderedOut();
                return;
            }
            // The New Document window, run while the welcome window stepped back.
            orderedOutMeanwhile = welcome.isOrderedOut();
            runner.stopModal(c.confirm ? ModalResponse::OK : ModalResponse::Cancel);
        });
        const int code = welcome.runModal();
        EXPECT_EQ(code, c.confirm ? 1 : 0);
        EXPECT_TRUE(backInFront);
        if (std::string(c.button) == "createBlankDocumentButton") {
            EXPECT_TRUE(orderedOutMeanwhile);
            // The blank drawing is made before the window goes, so that a window stays; with
            // no drawing open a cancelled run leaves one too.
            EXPECT_EQ(fDocuments->untitled, 1);
        }
        if (std::string(c.button) == "openExistingDrawingButton") {
            EXPECT_EQ(fDocuments->opened, c.confirm ? QList<QUrl> {chosen} : QList<QUrl> {});
        }
        // Nothing in this test runs the delayed calls; they are cancelled before the next case
        // starts with a window of its own.
        fCalls.cancelPreviousPerformRequests(nullptr);
    }
    // One run for each of the two template cases; the other four do not touch the template
    // chooser.
    EXPECT_EQ(chooserRuns, 2);
    // The runner is static and refers to local variables of this test, so it must not stay behind.
    QLWelcomeWindowController::setTemplateChooserRunner({});
}

// The tutorials are a link: the run goes on. With no address in the bundle the manual opens
// at its tutorials section; Cancel then ends the run.
TEST_F(WelcomeWindowTest, TutorialsOpenTheirPageAndTheWindowStays)
{
    QList<QUrl> shown;
    // Both ways to the tutorials are caught: a web address would land in shown, a section of the
    // manual in sections.
    UrlOpener::setHandler([&shown](const QUrl& url) {
        shown.append(url);
        return true;
    });
    QStringList sections;
    QLURLStringConstants::setManualOpener(
        [&sections](const QString& section) { sections.append(section); });
    // The link does not end the run as an opened document would (with 1).
    QLWelcomeWindowController welcome;
    EXPECT_EQ(Run(welcome, [](QWidget* w) { Click(w, "onlineTutorialsButton"); }), 0);
    QLWelcomeWindowController cancelled;
    EXPECT_EQ(Run(cancelled, [](QWidget* w) { Click(w, "cancelButton"); }), 0);
    // Both handlers are static and refer to the two local lists, so they are taken out before
    // those go.
    UrlOpener::setHandler({});
    QLURLStringConstants::setManualOpener({});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(sections, QStringList {QStringLiteral("tutorials")});
}

TEST_F(WelcomeWindowTest, FilesWithoutPreviewsShareTheIconOfTheirType)
{
    Recents({QStringLiteral("a.qp70"), QStringLiteral("b.qp70"), QStringLiteral("c.pdf"),
        QStringLiteral("d.qp60")});
    // Shared and atomic, as the source may be called from the loading tasks that
    // waitForThumbnails() waits for.
    auto iconRequests = std::make_shared<QAtomicInt>(0);
    WelcomePreviewSource source;
    source.thumbnail = [](const QUrl& url, QSize size) {
        // Only d has a preview of its own.
        if (!url.path().endsWith(QStringLiteral("d.qp60")))
            return QImage();
        // Half as high as asked for, so the size tells later whether the picture was kept in its
        // own proportions.
        QImage image(size.width(), size.height() / 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    };
    source.icon = [iconRequests](const QString& extension) {
        iconRequests->ref();
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(extension == QLatin1String("pdf") ? Qt::blue : Qt::green);
        return image;
    };
    QLWelcomeWindowController welcome;
    welcome.setPreviewSource(source);
    welcome.window();
    welcome.waitForThumbnails();

    // a, b and c have no preview. The icon for qp70 is requested for one of a and b and found in
    // the cache for the other, and pdf needs its own: two requests, one hit, two icons kept. d
    // needs none.
    EXPECT_EQ(iconRequests->loadRelaxed(), 2);
    EXPECT_EQ(welcome.fileIconCacheHits(), 1);
    EXPECT_EQ(welcome.fileIconsMap().keys().size(), 2);
    const auto& infos = welcome.recentDocumentInfos();
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[1].thumbnail.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(infos[2].thumbnail.pixelColor(0, 0), QColor(Qt::blue));
    // A request of 36 by 36 came back as 36 by 18 and is kept so, neither stretched nor filled up
    // to a square.
    EXPECT_EQ(infos[3].thumbnail.size(), QSize(36, 18));
    // The reloaded rows show what arrived.
    for (int row = 0; row < 4; ++row) {
        auto* cell = dynamic_cast<QLWelcomeTableCellView*>(
            welcome.tableView()->indexWidget(welcome.tableView()->model()->index(row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->imageView()->pixmap().isNull()) << row;
    }
}
