/*
 * Opens, saves and reopens small documents in a temporary folder to check how the controller keeps
 * its list of open documents and its list of recent files. An opening reports through a completion
 * handler, whose arguments the tests gather in a struct and then inspect. A successful opening
 * adds to both lists and a failed one to neither. Recent files are stored in the user defaults, so
 * the fixture installs a new defaults object before each test and removes it afterwards.
 */
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/appkit/DocumentFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// What the completion handler was given. The called flag tells a handler that never ran from one
// that ran with no document.
struct Opened {
    std::shared_ptr<PlatformDocument> document;
    bool wasOpen = false;
    PlatformDocumentError error;
    bool called = false;
};

class DocumentControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        // The numbering is static and carries over from earlier tests; without the reset, the
        // first untitled document here might not be named plain "Untitled".
        PlatformDocument::resetUntitledNumbering();
        controller.setDocumentFactory(
            [](const QString&) { return std::make_shared<BytesDocument>(); });
    }
    void TearDown() override { UserDefaults::setStandardUserDefaults(nullptr); }

    QString path(const QString& name) const { return folder.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    // Returns what the handler received. The handler writes to a local by reference, so this works
    // only if it runs before openDocumentWithContentsOfURL returns.
    Opened open(const QUrl& location)
    {
        Opened result;
        controller.openDocumentWithContentsOfURL(location, false,
            [&](std::shared_ptr<PlatformDocument> document, bool wasOpen,
                const PlatformDocumentError& error) {
                result = {std::move(document), wasOpen, error, true};
            });
        return result;
    }

    // Declared before the controller, so the folder is removed only after the controller has been
    // destroyed.
    QTemporaryDir folder;
    PlatformDocumentController controller;
};

TEST_F(DocumentControllerTest, OpensAFileOnceAndNotesIt)
{
    ASSERT_TRUE(writeFile(path("Plan.ql70"), "plan"));
    const Opened first = open(url("Plan.ql70"));
    ASSERT_TRUE(first.called);
    ASSERT_TRUE(first.document);
    EXPECT_TRUE(first.error.isNull());
    EXPECT_FALSE(first.wasOpen);
    EXPECT_EQ(first.document->fileType(), DocumentTypes::quillonDocument);
    EXPECT_EQ(first.document->fileURL(), url("Plan.ql70"));
    // The cast holds because the fixture's factory makes nothing but BytesDocument.
    EXPECT_EQ(static_cast<BytesDocument&>(*first.document).contents, "plan");
    EXPECT_FALSE(first.document->isDocumentEdited());
    EXPECT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.recentDocumentURLs(), QList<QUrl>({url("Plan.ql70")}));

    // Another spelling of the same path must find the open document, not load the file a second
    // time.
    const Opened again = open(QUrl::fromLocalFile(folder.path() + "/./Plan.ql70"));
    EXPECT_EQ(again.document, first.document);
    EXPECT_TRUE(again.wasOpen);
    EXPECT_EQ(controller.documents().size(), 1u);

    first.document->close();
    EXPECT_TRUE(controller.documents().empty());
}

TEST_F(DocumentControllerTest, FailedOpeningsGiveAnErrorThatNamesTheFile)
{
    ASSERT_TRUE(writeFile(path("Broken.ql70"), "bad"));
    ASSERT_TRUE(writeFile(path("notes.txt"), "text"));
    struct Case {
        QString file;
        int code;
        QString description;
        QString reason;
    };
    // Three ways to fail: contents that are refused, a type that can't be opened, and a file that
    // was never written. Only the first has a failure reason besides its description.
    const Case cases[] = {
        {"Broken.ql70", 256, "The document \"Broken.ql70\" couldn't be opened.", "damaged"},
        {"notes.txt", PlatformDocumentError::fileReadCorruptFileError,
            "The document \"notes.txt\" couldn't be opened because the program can't open files "
            "of this type.",
            ""},
        {"Gone.ql70", PlatformDocumentError::fileReadNoSuchFileError,
            "The file \"Gone.ql70\" couldn't be opened because there is no such file.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Opened result = open(url(c.file));
        ASSERT_TRUE(result.called);
        EXPECT_FALSE(result.document);
        EXPECT_EQ(result.error.code(), c.code);
        EXPECT_EQ(result.error.localizedDescription(), c.description);
        EXPECT_EQ(result.error.localizedFailureReason(), c.reason);
    }
    // A failed opening leaves no trace, neither an open document nor a recent entry.
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_TRUE(controller.recentDocumentURLs().isEmpty());
}

TEST_F(DocumentControllerTest, RecentDocumentsAreCappedAndHoldEachFileOnce)
{
    for (int i = 1; i <= 12; ++i)
        controller.noteNewRecentDocumentURL(url(QStringLiteral("d%1.ql70").arg(i)));
    // This path cleans up to that of d5, which is already listed, so the entry moves to the front
    // and no second one is added.
    controller.noteNewRecentDocumentURL(QUrl::fromLocalFile(folder.path() + "/x/../d5.ql70"));
    controller.noteNewRecentDocumentURL(QUrl("https://example.com/d.ql70")); // not a file

    // The newest comes first. Twelve files with room for ten leave d12 down to d3; noting d5 again
    // then gives d5, d12, d11 and so on down to d6, d4 and d3.
    const QList<QUrl> recent = controller.recentDocumentURLs();
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent[0], url("d5.ql70"));
    EXPECT_EQ(recent[1], url("d12.ql70"));
    EXPECT_EQ(recent[9], url("d3.ql70")); // d1 and d2 fell off the end
    EXPECT_EQ(recent.count(url("d5.ql70")), 1);

    // They live in the user defaults, and a damaged entry there is skipped.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    QStringList stored = defaults.stringArrayForKey(PlatformDocumentController::recentDocumentsKey);
    // Put between good entries, so that reading must go on after the bad one to give the same ten.
    stored.insert(1, QStringLiteral("not a url"));
    defaults.setObject(stored, PlatformDocumentController::recentDocumentsKey);
    EXPECT_EQ(controller.recentDocumentURLs(), recent);

    controller.clearRecentDocuments();
    EXPECT_TRUE(controller.recentDocumentURLs().isEmpty());
}

TEST_F(DocumentControllerTest, SavingNotesTheNewFile)
{
    std::shared_ptr<PlatformDocument> document
        = controller.openUntitledDocumentAndDisplay(false, nullptr);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->fileType(), DocumentTypes::quillonDocument);
    EXPECT_EQ(document->displayName(), "Untitled");
    static_cast<BytesDocument&>(*document).contents = "new";
    // Save To writes a copy elsewhere, which is not noted as recent; Save As, below, is.
    document->saveToURL(url("copy.qp70"), DocumentTypes::quillonTemplate, SaveToOperation, {});
    EXPECT_TRUE(controller.recentDocumentURLs().isEmpty());
    document->saveToURL(url("New.ql70"), DocumentTypes::quillonDocument, SaveAsOperation, {});
    EXPECT_EQ(controller.recentDocumentURLs(), QList<QUrl>({url("New.ql70")}));
}

TEST_F(DocumentControllerTest, ReopeningReadsOtherContentsUnderTheDocumentsFile)
{
    ASSERT_TRUE(writeFile(path("autosaved.ql70"), "later"));
    Opened result;
    // The first URL is the file the document stands for, the second the one its contents are read
    // from. Plan.ql70 itself is never written, so "later" can only come from the autosaved file.
    controller.reopenDocumentForURL(url("Plan.ql70"), url("autosaved.ql70"), false,
        [&](std::shared_ptr<PlatformDocument> document, bool wasOpen,
            const PlatformDocumentError& error) {
            result = {std::move(document), wasOpen, error, true};
        });
    ASSERT_TRUE(result.document);
    EXPECT_EQ(result.document->fileURL(), url("Plan.ql70"));
    EXPECT_EQ(static_cast<BytesDocument&>(*result.document).contents, "later");
    // Contents read from another file are not yet saved under the document's own, so it must count
    // as edited.
    EXPECT_TRUE(result.document->isDocumentEdited());
}

TEST_F(DocumentControllerTest, CurrentDocumentIsTheOneOfTheMainWindow)
{
    auto a = controller.openUntitledDocumentAndDisplay(false, nullptr);
    auto b = controller.openUntitledDocumentAndDisplay(false, nullptr);
    QWidget* windowB = new QWidget;
    auto child = new QWidget(windowB);
    b->addWindowController(std::make_shared<PlatformWindowController>(windowB));
    QWidget* main = nullptr;
    // The provider captures main by reference, so assigning to it later changes the main window
    // without another call here.
    controller.setMainWindowProvider([&] { return main; });
    // Two documents are open, but with no main window neither is current.
    EXPECT_EQ(controller.currentDocument(), nullptr);
    main = windowB;
    EXPECT_EQ(controller.currentDocument(), b);
    // A widget inside the window leads to the same document as the window itself.
    EXPECT_EQ(controller.documentForWindow(child), b);
    EXPECT_EQ(b->windowForSheet(), windowB);
    EXPECT_EQ(a->windowForSheet(), nullptr);
    // The second document is the first to need an untitled name.
    EXPECT_EQ(windowB->windowTitle(), "Untitled[*]");
    // Qt shows its modified mark at the [*] in the title when the window is flagged as modified,
    // so the edit has to reach the window.
    b->updateChangeCount(ChangeDone);
    EXPECT_TRUE(windowB->isWindowModified());
}

// Needs no fixture: the function is static and is handed the working directory, so the result
// doesn't depend on where the test runs.
TEST(DocumentController, CommandLineGivesAbsolutePathsOfTheFiles)
{
    // The first argument is the program's name and is left out. A file URL becomes a plain path
    // with %20 decoded to a space, and after "--" even a name that starts with a dash counts as a
    // file.
    const QStringList arguments = {"quillon", "plan.ql70", "-style", "fusion", "/abs/b.qp70",
        "file:///abs/c%20d.ql60", "--", "-dash.ql70"};
    // Options are skipped with the dash but not their values: Qt has taken its own already.
    EXPECT_EQ(PlatformDocumentController::documentPathsFromArguments(arguments, "/work/here"),
        QStringList({"/work/here/plan.ql70", "/work/here/fusion", "/abs/b.qp70", "/abs/c d.ql60",
            "/work/here/-dash.ql70"}));
    EXPECT_TRUE(PlatformDocumentController::documentPathsFromArguments({"quillon"}, "/").isEmpty());
}

} // namespace
