#include "platform/appkit/AutosavedCopy.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/appkit/DocumentFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Untitled documents and documents opened from files, with scripted alerts and panels and
// delayed calls on a fake clock; the autosave folder starts empty.
class AutosavedCopyTest : public ::testing::Test, protected ScriptedDocumentServices {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QDir(AutosavedCopy::folder()).removeRecursively();
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        PlatformDocument::resetUntitledNumbering();
        controller.setDocumentFactory([this](const QString&) {
            auto document = std::make_shared<BytesDocument>();
            document->autosaves = autosaves;
            return document;
        });
    }
    void TearDown() override
    {
        const auto documents = controller.documents();
        for (const auto& document : documents)
            document->close();
        UserDefaults::setStandardUserDefaults(nullptr);
        QDir(AutosavedCopy::folder()).removeRecursively();
    }

    // An untitled document in the controller with a window, edited and left to autosave.
    std::shared_ptr<BytesDocument> untitledAutosaved(const QByteArray& contents)
    {
        controller.openUntitledDocumentAndDisplay(false, nullptr);
        auto document = std::dynamic_pointer_cast<BytesDocument>(controller.documents().back());
        if (!document)
            return nullptr;
        document->addWindowController(std::make_shared<PlatformWindowController>(new QWidget));
        document->contents = contents;
        document->updateChangeCount(ChangeDone);
        calls.advance(PlatformDocument::autosaveDelay + 1);
        return document;
    }
    // The paths of the copies offered, let go of again.
    static QStringList offered()
    {
        QStringList paths;
        for (const auto& copy : AutosavedCopy::unclaimed())
            paths.append(copy->path());
        return paths;
    }
    static QStringList copiesOnDisk()
    {
        return QDir(AutosavedCopy::folder()).entryList(QDir::Files | QDir::Hidden);
    }
    bool autosaves = true;
};

// A drawing never saved is written to the autosave folder by automatic saving, and again with
// each later change; the copy goes with a Save to a file of its own, or a Don't Save on close.
TEST_F(AutosavedCopyTest, AnUntitledDocumentIsKeptUntilSavedOrClosedWithoutSaving)
{
    for (const char* ending : {"Save", "Don't Save"}) {
        SCOPED_TRACE(ending);
        auto document = untitledAutosaved("first lines");
        ASSERT_TRUE(document);
        const QUrl copy = document->autosavedContentsFileURL();
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(fileContents(copy.toLocalFile()), "first lines");
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_FALSE(document->hasUnautosavedChanges());
        // Held by this document: not offered as left by an ended run.
        EXPECT_TRUE(AutosavedCopy::unclaimed().empty());

        document->contents = "more lines";
        document->updateChangeCount(ChangeDone);
        calls.advance(PlatformDocument::autosaveDelay + 1);
        EXPECT_EQ(document->autosavedContentsFileURL(), copy);
        EXPECT_EQ(fileContents(copy.toLocalFile()), "more lines");

        const QString plan = path("plan.ql70");
        alerts.answer(QString::fromUtf8(ending));
        chooser.answerSave(QUrl::fromLocalFile(plan));
        bool closed = false;
        document->canCloseDocument([&](bool shouldClose) {
            closed = shouldClose;
            if (shouldClose)
                document->close();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(fileContents(plan), QByteArray(ending) == "Save" ? "more lines" : "<missing>");
        EXPECT_TRUE(copiesOnDisk().isEmpty()) << copiesOnDisk().join(u',').toStdString();
        QFile::remove(plan);
    }
}

TEST_F(AutosavedCopyTest, NothingIsKeptWithoutAutomaticSavingOrForADocumentWithAFile)
{
    autosaves = false;
    auto untitled = untitledAutosaved("lines");
    ASSERT_TRUE(untitled);
    EXPECT_TRUE(untitled->autosavedContentsFileURL().isEmpty());

    autosaves = true;
    ASSERT_TRUE(writeFile(path("a.ql70"), "opened"));
    auto opened = std::dynamic_pointer_cast<BytesDocument>(controller.makeDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path("a.ql70")), DocumentTypes::quillonDocument, nullptr));
    ASSERT_TRUE(opened);
    controller.addDocument(opened);
    opened->contents = "edited";
    opened->updateChangeCount(ChangeDone);
    calls.advance(PlatformDocument::autosaveDelay + 1);
    EXPECT_EQ(fileContents(path("a.ql70")), "edited");
    EXPECT_TRUE(opened->autosavedContentsFileURL().isEmpty());
    EXPECT_TRUE(copiesOnDisk().isEmpty()) << copiesOnDisk().join(u',').toStdString();
}

// A copy whose document went without closing (the program killed) is offered; one that a
// running program holds, in this process or another, is not, until that program ends.
TEST_F(AutosavedCopyTest, OnlyCopiesThatNoRunningProgramHoldsAreOffered)
{
    QString left;
    {
        auto document = std::make_shared<BytesDocument>();
        document->autosaves = true;
        document->initWithType(DocumentTypes::quillonDocument, nullptr);
        document->contents = "lines";
        document->updateChangeCount(ChangeDone);
        calls.advance(PlatformDocument::autosaveDelay + 1);
        left = document->autosavedContentsFileURL().toLocalFile();
        ASSERT_FALSE(left.isEmpty());
        EXPECT_TRUE(AutosavedCopy::unclaimed().empty());
    }
    EXPECT_EQ(offered(), QStringList({left}));
    EXPECT_EQ(fileContents(left), "lines");

    // Another program takes it and is killed while holding it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::unique_ptr<AutosavedCopy> held = AutosavedCopy::claim(left);
        const char answer = held ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        for (;;)
            pause();
    }
    char answer = 0;
    const bool told = read(ready[0], &answer, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    const bool heldElsewhere = AutosavedCopy::unclaimed().empty() && !AutosavedCopy::claim(left);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(told && answer == 'y');
    EXPECT_TRUE(heldElsewhere);
    {
        // Offered, it is held: another start at the same moment is not offered it too.
        const auto copies = AutosavedCopy::unclaimed();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies.front()->path(), left);
        EXPECT_TRUE(AutosavedCopy::unclaimed().empty());
        EXPECT_FALSE(AutosavedCopy::claim(left));
    }
    EXPECT_EQ(offered(), QStringList({left}));

    // Reopened from it, a document takes the copy over and removes it when it closes.
    PlatformDocumentError error;
    auto reopened = controller.makeDocumentForURL(
        QUrl(), QUrl::fromLocalFile(left), DocumentTypes::quillonDocument, &error);
    ASSERT_TRUE(reopened) << error.localizedDescription().toStdString();
    std::shared_ptr<AutosavedCopy> claimed = AutosavedCopy::claim(left);
    ASSERT_TRUE(claimed);
    reopened->adoptAutosavedCopy(claimed);
    EXPECT_TRUE(reopened->isDocumentEdited());
    EXPECT_EQ(reopened->autosavedContentsFileURL(), QUrl::fromLocalFile(left));
    EXPECT_TRUE(AutosavedCopy::unclaimed().empty());
    reopened->close();
    EXPECT_TRUE(copiesOnDisk().isEmpty()) << copiesOnDisk().join(u',').toStdString();

    // A lock left without its copy goes at the next look; a held one stays.
    const std::unique_ptr<AutosavedCopy> held = AutosavedCopy::create(QStringLiteral("ql70"));
    ASSERT_TRUE(held);
    ASSERT_TRUE(writeFile(left + QStringLiteral(".lock"), ""));
    EXPECT_TRUE(AutosavedCopy::unclaimed().empty());
    EXPECT_EQ(copiesOnDisk(), QStringList({QFileInfo(held->path()).fileName() + ".lock"}));
}

} // namespace
