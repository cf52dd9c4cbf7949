/*
 * Checks how the shell's document controller opens, detaches, creates, lists and finds documents.
 * A document is attached when its file URL is set; a detached one has an empty file URL and keeps
 * its source in the viewed file URL instead. The tests drive the controller directly or through
 * stored preferences, then read back these URLs, the file type, the recent list and the recorded
 * alerts. Preferences must be stored before a new document is requested, since the expected result
 * depends on them.
 */
#include "tests/shell/ShellTestSupport.h"

#include "platform/appkit/DocumentTypes.h"

using namespace shell_test;

namespace {

class DocumentControllerTest : public ShellTest {
protected:
    // Builds a document in memory with the given location and type. Nothing is written to disk or
    // added to the controller, so a test that needs either does it itself.
    std::shared_ptr<QLDocument> AttachedDocument(const QString& path, const QString& type)
    {
        auto document = QLDocument::make();
        document->initWithType(QStringLiteral("Quillon Document"), nullptr);
        document->setFileURL(QUrl::fromLocalFile(path));
        document->setFileType(type);
        // Shared ownership here keeps the document alive while tests pass raw pointers to the
        // controller.
        fKept.push_back(document);
        return document;
    }
    void TearDown() override
    {
        // Runs even when a fatal assertion ends a test early, and closes the documents before the
        // base fixture is torn down.
        for (auto& document : fKept)
            document->close();
        fKept.clear();
        ShellTest::TearDown();
    }
    std::vector<std::shared_ptr<QLDocument>> fKept;
};

TEST_F(DocumentControllerTest, OpenedFilesDetachByTypeWordAndPrefix)
{
    struct Case {
        const char* identifier;
        bool detached;
        const char* fileType;
    };
    // The ending alone does not decide: "org.other.ql70" detaches although it ends like the two
    // identifiers that stay attached. Only the two full qp70 identifiers also change the type,
    // each to its own name; the qp60 ones detach and keep "Before". An empty identifier detaches
    // too.
    const Case cases[] = {
        {"com.harbrook.quillon.ql70", false, "Before"},
        {"com.lintel.quillon.ql70", false, "Before"},
        {"com.harbrook.quillon.qp70", true, "Quillon Document"},
        {"com.lintel.quillon.qp70", true, "Lintel Document"},
        {"com.harbrook.quillon.qp60", true, "Before"},
        {"com.lintel.quillon.qp60", true, "Before"},
        {"com.harbrook.quillon.ql60", true, "Before"},
        {"com.harbrook.quillon.pwk", true, "Before"},
        {"org.other.ql70", true, "Before"},
        {"", true, "Before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // The file name is the same in each case, so only the identifier can cause a different
        // result.
        const QString path = Temp(QStringLiteral("file.any"));
        auto document = AttachedDocument(path, QStringLiteral("Before"));
        QLDocumentController::prepareOpenedDocument(
            document.get(), QString::fromLatin1(c.identifier));
        // Exactly one of the two URLs is set: detaching moves the location from the first to the
        // second.
        EXPECT_EQ(document->fileURL().isEmpty(), c.detached);
        EXPECT_EQ(document->viewedFileURL().isEmpty(), !c.detached);
        if (c.detached) {
            EXPECT_EQ(document->viewedFileURL(), QUrl::fromLocalFile(path));
        }
        // "Before" is a marker type, so finding it here shows the type was left alone.
        EXPECT_EQ(document->fileType(), QString::fromLatin1(c.fileType));
    }
}

TEST_F(DocumentControllerTest, OpeningATemplateGivesAnUntitledDrawingListedByItsFile)
{
    const QString drawing = WriteDrawing(Temp(QStringLiteral("plan.ql70")));
    const QString userTemplate = WriteDrawing(Temp(QStringLiteral("mine.qp70")));
    // This file has the same ending as the user template and differs by lying in the resources
    // folder, which is what keeps it off the recent list.
    const QString bundled
        = WriteDrawing(ResourcesFolder() + QStringLiteral("/Templates/Basic.qp70"));
    QLDocumentController* documents = Shell().documents();
    documents->clearRecentDocuments();
    // Returns what the callback stored, so the open has to finish before the call returns. The
    // result is null if no document arrives or it is not a QLDocument.
    auto open = [documents](const QString& path) {
        std::shared_ptr<PlatformDocument> result;
        documents->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), false,
            [&result](std::shared_ptr<PlatformDocument> document, bool,
                const PlatformDocumentError& error) {
                EXPECT_TRUE(error.isNull());
                result = document;
            });
        return std::dynamic_pointer_cast<QLDocument>(result);
    };
    auto plan = open(drawing);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->fileURL(), QUrl::fromLocalFile(drawing));
    auto mine = open(userTemplate);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->fileURL().isEmpty());
    EXPECT_EQ(mine->viewedFileURL(), QUrl::fromLocalFile(userTemplate));
    EXPECT_EQ(mine->fileType(), QStringLiteral("Quillon Document"));
    auto basic = open(bundled);
    ASSERT_TRUE(basic);
    EXPECT_TRUE(basic->fileURL().isEmpty());
    // The built-in template is never a recent document.
    EXPECT_EQ(documents->recentDocumentURLs(),
        QList<QUrl>({QUrl::fromLocalFile(userTemplate), QUrl::fromLocalFile(drawing)}));

    // A detached document is noted again by the file it came from.
    documents->clearRecentDocuments();
    documents->noteNewRecentDocument(mine.get());
    documents->noteNewRecentDocument(basic.get());
    EXPECT_EQ(documents->recentDocumentURLs(), QList<QUrl> {QUrl::fromLocalFile(userTemplate)});
    for (const auto& d : {plan, mine, basic})
        d->close();
}

TEST_F(DocumentControllerTest, NewFollowsTheNewDocumentType)
{
    // 1: a blank drawing; 2 with a template in a subfolder of the user templates: that file.
    StorePreferences({}, {{QStringLiteral("fNewDocumentType"), 1}});
    Shell().documents()->newDocument();
    EXPECT_EQ(OpenedFiles(), QStringList {QStringLiteral("untitled")});

    const QString nested = WriteDrawing(UserTemplates() + QStringLiteral("/Plans/Site Plan.qp70"));
    // The template is selected by bare name, without "Plans" or the extension, so the search has
    // to descend into subfolders.
    StorePreferences({},
        {{QStringLiteral("fNewDocumentType"), 2},
            {QStringLiteral("fSelectedTemplateName"), QStringLiteral("Site Plan")}});
    Shell().documents()->newDocument();
    EXPECT_EQ(fAlerts.count(), 0);
    // The untitled drawing from the first step is still open, so the new document is the second
    // entry and the last in the controller's list.
    EXPECT_EQ(
        OpenedFiles(), QStringList({QStringLiteral("untitled"), QStringLiteral("Site Plan.qp70")}));
    auto* opened = dynamic_cast<QLDocument*>(Shell().documents()->documents().back().get());
    EXPECT_EQ(opened->viewedFileURL(), QUrl::fromLocalFile(nested));
    EXPECT_TRUE(opened->fileURL().isEmpty());
}

TEST_F(DocumentControllerTest, MissingSelectedTemplateSaysSo)
{
    struct Case {
        QVariantMap document;
        const char* message;
    };
    // The second case stores no name and expects empty quotes, so "Gone" from the first case must
    // not carry over.
    const Case cases[] = {
        {{{QStringLiteral("fNewDocumentType"), 2},
             {QStringLiteral("fSelectedTemplateName"), QStringLiteral("Gone")}},
            "Cannot open template \"Gone\"."},
        {{{QStringLiteral("fNewDocumentType"), 2}}, "Cannot open template \"\"."},
    };
    for (const Case& c : cases) {
        StorePreferences({}, c.document);
        // Alerts add up across cases; clearing them makes the count of one apply to this case
        // alone.
        fAlerts.clear();
        Shell().documents()->newDocument();
        ASSERT_EQ(fAlerts.count(), 1);
        EXPECT_EQ(fAlerts.last().alert.messageText, QString::fromUtf8(c.message));
        EXPECT_EQ(fAlerts.last().alert.informativeText,
            QStringLiteral("The template you are trying to open may have been moved or deleted. "
                           "Please choose another template"));
        // A missing template does not fall back to a blank drawing.
        EXPECT_TRUE(Shell().documents()->documents().empty());
    }
}

} // namespace

namespace {

// An open document is found by its file however the location names it: through a link to the
// file or to its folder, with "." and "..", and a file not written yet by its cleaned location.
TEST_F(DocumentControllerTest, OpenDocumentsAreFoundByTheirFileWithLinksResolved)
{
    const QString path = WriteDrawing(Temp(QStringLiteral("plans/site.ql70")));
    ASSERT_TRUE(QFile::link(path, Temp(QStringLiteral("site link.ql70"))));
    ASSERT_TRUE(QFile::link(Temp(QStringLiteral("plans")), Temp(QStringLiteral("folder link"))));
    QLDocumentController* documents = Shell().documents();
    auto site = AttachedDocument(path, QStringLiteral("Quillon Document"));
    // Only the folder exists for this one; the file itself is never written.
    auto unsaved = AttachedDocument(
        Temp(QStringLiteral("plans/new.ql70")), QStringLiteral("Quillon Document"));
    documents->addDocument(site);
    documents->addDocument(unsaved);
    // "plans/x/../new.ql70" passes through a folder that is never created, so it matches only once
    // the text is cleaned to "plans/new.ql70". The last location belongs to no open document and
    // gives null.
    const struct {
        QString location;
        std::shared_ptr<QLDocument> found;
    } cases[] = {
        {path, site},
        {Temp(QStringLiteral("site link.ql70")), site},
        {Temp(QStringLiteral("folder link/site.ql70")), site},
        {Temp(QStringLiteral("plans/./../plans/site.ql70")), site},
        {Temp(QStringLiteral("plans/x/../new.ql70")), unsaved},
        {Temp(QStringLiteral("plans/other.ql70")), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        EXPECT_EQ(documents->documentForURL(QUrl::fromLocalFile(c.location)),
            std::static_pointer_cast<PlatformDocument>(c.found));
    }
    // The controller gives up both documents before TearDown closes them.
    documents->removeDocument(site.get());
    documents->removeDocument(unsaved.get());
}

} // namespace
