/*
 * Drives documents as a user would, through windows, menu commands and the controller, with alerts
 * and file panels answered by scripts. A test opens a document in a window, queues the answers it
 * will need, triggers a close, save, revert or open, and then looks at the recorded requests, the
 * files and the document. Answers are queued before the action because the result is checked
 * directly after the call. Documents made by the controller's factory are also held by the
 * fixture, so they can be examined after the controller has let them go.
 */
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/DocumentVersions.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/appkit/DocumentFixtures.h"
#include "tests/platform/foundation/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// A menu item without a menu: it carries an action name, which is what validateMenuItem is asked
// about in these tests.
class MenuItemStub : public UserInterfaceItem {
public:
    explicit MenuItemStub(QString action)
        : action_(std::move(action))
    {
    }
    Kind itemKind() const override { return Kind::MenuItem; }
    QString action() const override { return action_; }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }

private:
    QString action_;
    bool enabled_ = true;
};

// A controller with one document shown in one window, and scripted alerts and panels.
class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Every test starts with defaults of its own, so a setting stored by one cannot reach the
        // next; TearDown takes them away again.
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        PlatformDocument::resetUntitledNumbering();
        // The factory keeps a second reference in made, since the tests need the concrete type to
        // set its contents. It ignores the requested type.
        controller.setDocumentFactory([this](const QString&) {
            auto document = std::make_shared<BytesDocument>();
            document->contents = "drawing";
            made = document;
            return document;
        });
    }
    void TearDown() override { UserDefaults::setStandardUserDefaults(nullptr); }

    // Opens a new document with a window of its own.
    std::shared_ptr<BytesDocument> openWithWindow()
    {
        // Opened without being displayed, so the window added below is the one the test works
        // with.
        controller.openUntitledDocumentAndDisplay(false, nullptr);
        // Copied because the next document made replaces the member.
        auto document = made;
        window = new QWidget;
        document->addWindowController(std::make_shared<PlatformWindowController>(window));
        window->show();
        return document;
    }
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder;
    ScriptedAlertPresenter alerts;
    ScriptedFileChooser chooser;
    // Both guards are given addresses of the members above and are declared after them, so they
    // are destroyed first and never outlast what they point to. The controller comes later still
    // and is gone before either guard.
    ScopedService<AlertPresenter> alertsGuard {&AppKitServices::setAlerts, &alerts};
    ScopedService<FileChooser> chooserGuard {&AppKitServices::setFileChooser, &chooser};
    PlatformDocumentController controller;
    std::shared_ptr<BytesDocument> made;
    // Refers to the window opened last, and becomes null by itself if that widget is deleted.
    QPointer<QWidget> window;
};

TEST_F(DocumentWindowTest, ClosingAnUneditedWindowClosesTheDocumentWithoutAsking)
{
    // This reference keeps the document alive after the controller drops it, so isClosed() can
    // still be asked.
    auto document = openWithWindow();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(document->isClosed());
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DocumentWindowTest, ClosingAnEditedWindowAsksToSave)
{
    // Each case pairs a button with what the save panel then returns. Save alone does not decide
    // whether the window closes: a cancelled panel must leave it open, or the changes would be
    // lost.
    struct Case {
        const char* answer;
        std::optional<QUrl> savedAs; // the save panel's answer
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", std::nullopt, false}, {"Don't Save", std::nullopt, true},
        {"Save", QUrl::fromLocalFile(path("Saved")), true},
        {"Save", std::nullopt, false}, // the save panel was cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cleared in each round, so that exactly one alert can be expected per close.
        alerts.clear();
        auto document = openWithWindow();
        document->updateChangeCount(ChangeDone);
        alerts.answer(QString::fromUtf8(c.answer));
        if (QString::fromUtf8(c.answer) == "Save")
            chooser.answerSave(c.savedAs);

        // Taken before closing, since a successful save renames the document to "Saved". It cannot
        // be a fixed text either, because untitled numbers go up from round to round.
        const QString name = document->displayName();
        EXPECT_EQ(window->close(), c.closes);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().alert.messageText,
            QStringLiteral("Do you want to save the changes made to the document \"%1\"?")
                .arg(name));
        EXPECT_EQ(alerts.last().alert.buttons,
            QStringList(
                {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}));
        // The question has to belong to the window being closed, not float on its own.
        EXPECT_EQ(alerts.last().window, window);
        EXPECT_EQ(document->isClosed(), c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (c.savedAs && c.closes) {
            // The panel answered "Saved" with no extension, so the save has to add the one of the
            // type.
            EXPECT_EQ(fileContents(path("Saved.ql70")), "drawing");
        }
        // Where the user kept the document open it is closed here directly, so that the controller
        // ends up with none.
        if (!c.closes)
            document->close();
    }
    EXPECT_TRUE(controller.documents().empty());
}

TEST_F(DocumentWindowTest, AnEditedDocumentThatAutosavesInPlaceIsSavedOnClosing)
{
    ASSERT_TRUE(writeFile(path("Plan.ql70"), "old"));
    auto document = openWithWindow();
    document->autosaves = true;
    document->setFileURL(QUrl::fromLocalFile(path("Plan.ql70")));
    document->updateChangeCount(ChangeDone);
    // No answer is queued and no alert may appear: with automatic saving the close itself writes
    // the changes.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(fileContents(path("Plan.ql70")), "drawing");
    EXPECT_TRUE(document->isClosed());
    // What was opened is kept first.
    const std::optional<DocumentVersions::Version> kept
        = DocumentVersions::newest(path("Plan.ql70"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(fileContents(kept->path), "old");
}

TEST_F(DocumentWindowTest, WithoutAKeptCopyClosingAsksInsteadOfSavingOverTheFile)
{
    ASSERT_TRUE(writeFile(path("Plan.ql70"), "old"));
    // The user data folder lies under a plain file: nothing can be kept there.
    ASSERT_TRUE(writeFile(path("blocked"), "file"));
    EnvironmentOverride data(
        "QUILLON_USER_DATA", QFile::encodeName(path("blocked") + QStringLiteral("/user")));
    auto document = openWithWindow();
    document->autosaves = true;
    document->setFileURL(QUrl::fromLocalFile(path("Plan.ql70")));
    document->updateChangeCount(ChangeDone);

    PlatformDocumentError result;
    // Writing over the file would lose the only copy of "old", so the autosave has to fail and
    // leave the file alone.
    document->autosave([&](const PlatformDocumentError& error) { result = error; });
    EXPECT_FALSE(result.isNull());
    EXPECT_EQ(fileContents(path("Plan.ql70")), "old");

    alerts.answer(QStringLiteral("Cancel"));
    EXPECT_FALSE(window->close());
    // The failed save must lead to the usual question, recognised by its Don't Save button, so the
    // user can still decide.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.alerts()[0].alert.buttons.contains(QStringLiteral("Don't Save")));
    EXPECT_EQ(fileContents(path("Plan.ql70")), "old");
    EXPECT_FALSE(document->isClosed());
    // The user may still save on purpose.
    document->saveDocument();
    // A missing copy stops automatic saving only. The explicit save goes through although nothing
    // could be kept.
    EXPECT_EQ(fileContents(path("Plan.ql70")), "drawing");
}

TEST_F(DocumentWindowTest, AutosavingKeepsTheOpenedFileOnceAndRevertOffersIt)
{
    ASSERT_TRUE(writeFile(path("Plan.ql70"), "opened"));
    auto document = openWithWindow();
    document->autosaves = true;
    document->setFileType(DocumentTypes::quillonDocument);
    document->setFileURL(QUrl::fromLocalFile(path("Plan.ql70")));
    MenuItemStub revert(QStringLiteral("revertDocumentToSaved:"));
    // Unedited and with no kept version, there is nothing to go back to.
    EXPECT_EQ(document->validateMenuItem(revert), false);
    // Two rounds are needed. The first autosave must keep "opened" before writing "first"; the
    // second must not keep "first" as well, which the count of one version below confirms.
    for (const char* edit : {"first", "second"}) {
        document->contents = edit;
        document->updateChangeCount(ChangeDone);
        document->autosave({});
        EXPECT_EQ(fileContents(path("Plan.ql70")), edit);
    }
    const std::optional<DocumentVersions::Version> kept
        = DocumentVersions::newest(path("Plan.ql70"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(fileContents(kept->path), "opened");
    EXPECT_EQ(QDir(QFileInfo(kept->path).absolutePath())
                  .entryList({QStringLiteral("*.ql70")}, QDir::Files)
                  .size(),
        1);
    // Saved and unedited, Revert still offers what was opened.
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->validateMenuItem(revert), true);

    // Edited: back to the file as saved, or to the drawing as opened.
    struct Case {
        const char* answer;
        QByteArray contents;
        bool edited;
    } cases[] = {{"Cancel", "third", true}, {"Revert to Saved", "second", false},
        {"Revert to Opened Version", "opened", true}};
    // Each round starts with "third" in memory, "second" in the file and "opened" as the kept
    // version. Going back to the file leaves the document unedited. Going back to the opened
    // version leaves it edited, because the file still differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        document->contents = "third";
        document->updateChangeCount(ChangeDone);
        alerts.answer(QString::fromLatin1(c.answer));
        document->revertDocumentToSaved();
        // The last alert is the one of this round, since they are not cleared in between.
        EXPECT_EQ(alerts.alerts().back().alert.buttons,
            QStringList({QStringLiteral("Revert to Opened Version"), QStringLiteral("Cancel"),
                QStringLiteral("Revert to Saved")}));
        EXPECT_EQ(document->contents, c.contents);
        EXPECT_EQ(document->isDocumentEdited(), c.edited);
        // Cancel and the opened version leave the document edited, so the state is reset before
        // the next round.
        document->updateChangeCount(ChangeCleared);
    }
    // The file is untouched until the reverted drawing is saved.
    EXPECT_EQ(fileContents(path("Plan.ql70")), "second");
}

// Without automatic saving too, the drawing as opened and each state saved on purpose are
// kept, and Revert offers the drawing as opened once the file was saved over.
TEST_F(DocumentWindowTest, ExplicitSavesWithoutAutosavingKeepTheOpenedAndEachSavedState)
{
    ASSERT_TRUE(writeFile(path("Plan.ql70"), "opened"));
    auto document = openWithWindow();
    document->setFileType(DocumentTypes::quillonDocument);
    document->setFileURL(QUrl::fromLocalFile(path("Plan.ql70")));
    MenuItemStub revert(QStringLiteral("revertDocumentToSaved:"));
    for (const char* state : {"first", "second"}) {
        SCOPED_TRACE(state);
        document->contents = state;
        document->updateChangeCount(ChangeDone);
        // Nothing is written over yet: Revert goes back to the file as saved.
        if (QByteArray(state) == "first") {
            EXPECT_TRUE(document->keptVersionURL().isEmpty());
        }
        // What is about to be overwritten is kept first: "opened" in the first round, "first" in
        // the second. "second" exists only as the file itself, which is why the newest version
        // below is "first".
        document->saveDocument();
        EXPECT_EQ(fileContents(path("Plan.ql70")), state);
    }
    const std::optional<DocumentVersions::Version> newest
        = DocumentVersions::newest(path("Plan.ql70"));
    ASSERT_TRUE(newest);
    EXPECT_EQ(fileContents(newest->path), "first");
    QStringList kept;
    const QDir versions = QFileInfo(newest->path).absoluteDir();
    // The listing is sorted by name, so the names given to versions have to sort from oldest to
    // newest for the order expected below.
    for (const QString& name : versions.entryList({QStringLiteral("*.ql70")}, QDir::Files))
        kept.append(QString::fromLatin1(fileContents(versions.filePath(name))));
    EXPECT_EQ(kept, QStringList({QStringLiteral("opened"), QStringLiteral("first")}));
    ASSERT_FALSE(document->keptVersionURL().isEmpty());
    // Although "first" was kept later, Revert has to lead to the drawing as opened, not to the
    // newest version.
    EXPECT_EQ(fileContents(document->keptVersionURL().toLocalFile()), "opened");
    EXPECT_EQ(document->validateMenuItem(revert), true);
}

TEST_F(DocumentWindowTest, ClosingAllStopsAtTheFirstDocumentTheUserKeeps)
{
    auto plain = openWithWindow();
    auto edited = openWithWindow();
    auto last = openWithWindow();
    // Only the middle one is edited. The one before it closes without a question, and the
    // cancelled question then ends the run before the third is reached.
    edited->updateChangeCount(ChangeDone);
    EXPECT_TRUE(controller.hasEditedDocuments());
    alerts.answer(QStringLiteral("Cancel"));
    // Empty until the callback runs, so a callback that never came is not mistaken for the answer
    // false.
    std::optional<bool> allClosed;
    controller.closeAllDocuments([&](bool closed) { allClosed = closed; });
    EXPECT_EQ(allClosed, false);
    EXPECT_TRUE(plain->isClosed());
    EXPECT_FALSE(edited->isClosed());
    EXPECT_FALSE(last->isClosed());

    // Two documents remain and one answer is enough, because the unedited one is not asked about.
    alerts.answer(QStringLiteral("Don't Save"));
    controller.closeAllDocuments([&](bool closed) { allClosed = closed; });
    EXPECT_EQ(allClosed, true);
    EXPECT_TRUE(controller.documents().empty());
}

TEST_F(DocumentWindowTest, SaveAsOffersTheWritableKindAndTheDocumentsName)
{
    auto document = openWithWindow();
    document->setFileType(DocumentTypes::quillon6Document); // read, never written
    chooser.answerSave(QUrl::fromLocalFile(path("New")));
    PlatformDocumentError result(QStringLiteral("not called"), -1);
    // The document has no file yet, so a plain save has to go through the panel.
    document->saveDocument([&](const PlatformDocumentError& error) { result = error; });
    EXPECT_TRUE(result.isNull());
    ASSERT_EQ(chooser.saveRequests().size(), 1u);
    // The present type cannot be written, so the panel offers the extension of the type it falls
    // back to.
    EXPECT_EQ(chooser.saveRequests()[0].allowedFileTypes, QStringList({QStringLiteral("ql70")}));
    EXPECT_EQ(chooser.saveRequests()[0].nameFieldStringValue, "Untitled");
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(path("New.ql70")));
    EXPECT_EQ(document->fileType(), DocumentTypes::quillonDocument);
    // "[*]" is Qt's placeholder in a window title; it shows the modified mark while the window is
    // flagged as modified.
    EXPECT_EQ(window->windowTitle(), "New[*]");

    // Save now writes to that file without a panel.
    document->contents = "second";
    document->saveDocument();
    // Still the one request from before: with a file of its own, the document is saved without
    // asking for a place.
    EXPECT_EQ(chooser.saveRequests().size(), 1u);
    EXPECT_EQ(fileContents(path("New.ql70")), "second");
}

TEST_F(DocumentWindowTest, CommandsTravelFromTheWindowToTheDocument)
{
    ASSERT_TRUE(writeFile(path("Plan.ql70"), "on disk"));
    auto document = openWithWindow();
    document->setFileURL(QUrl::fromLocalFile(path("Plan.ql70")));
    // A child widget stands for where the focus would be, so the search has to climb through the
    // window. The window owns it as its parent.
    Responder* first = Responder::responderForWidget(new QWidget(window));
    ASSERT_NE(first, nullptr);

    MenuItemStub revert(QStringLiteral("revertDocumentToSaved:"));
    Responder* target = first;
    // Walks the chain as a command does, up to the first responder that knows the action. That
    // must be the document, which no widget refers to directly.
    while (target && !target->respondsToAction(revert.action()))
        target = target->nextResponder();
    ASSERT_EQ(target, document.get());
    EXPECT_EQ(document->validateMenuItem(revert), false); // nothing to revert
    document->updateChangeCount(ChangeDone);
    EXPECT_EQ(document->validateMenuItem(revert), true);

    // Nothing was kept for this file, so the button is plain "Revert", without the choice between
    // saved and opened versions.
    alerts.answer(QStringLiteral("Revert"));
    // Sent to the child and not to the document, so it works only if the chain passes it on.
    EXPECT_TRUE(first->tryToPerform(QStringLiteral("revertDocumentToSaved:"), {}));
    EXPECT_EQ(document->contents, "on disk");
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentWindowTest, OpenCommandPresentsWhatFailed)
{
    ASSERT_TRUE(writeFile(path("Broken.ql70"), "bad"));
    ASSERT_TRUE(writeFile(path("Good.ql70"), "good"));
    // The unreadable file comes first, to show that one failure does not keep the rest of the
    // selection from opening.
    chooser.answerOpen(
        {QUrl::fromLocalFile(path("Broken.ql70")), QUrl::fromLocalFile(path("Good.ql70"))});
    EXPECT_TRUE(controller.tryToPerform(QStringLiteral("openDocument:"), {}));

    ASSERT_EQ(chooser.openRequests().size(), 1u);
    EXPECT_TRUE(chooser.openRequests()[0].allowsMultipleSelection);
    // Kinds that can only be read are offered here, unlike in the save panel.
    EXPECT_TRUE(chooser.openRequests()[0].allowedFileTypes.contains(QStringLiteral("qp60")));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().alert.messageText, "The document \"Broken.ql70\" couldn't be opened.");
    EXPECT_EQ(alerts.last().alert.informativeText, "damaged");
    // Just the good file is open: the failed one must not stay behind in the controller as an
    // empty document.
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documents()[0]->displayName(), "Good");
    for (const auto& document : controller.documents())
        document->close();
}

} // namespace
