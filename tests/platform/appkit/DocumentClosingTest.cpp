#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/appkit/DocumentFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// A document whose files in one folder live on a volume that takes no writes: opening one to
// write fails there, and the volume says it is read-only.
class ReadOnlyVolumeDocument : public BytesDocument {
public:
    std::unique_ptr<QSaveFile> createSaveFile(const QString& path) const override
    {
        if (QFileInfo(path).absolutePath() != readOnlyFolder)
            return BytesDocument::createSaveFile(path);
        return std::make_unique<QSaveFile>(readOnlyFolder + QStringLiteral("/no folder/x"));
    }
    bool isReadOnlyVolume(const QString& folder) const override
    {
        return QFileInfo(folder).absoluteFilePath() == readOnlyFolder;
    }
    QString readOnlyFolder;
};

class DocumentClosingTest : public ::testing::Test, protected ScriptedDocumentServices {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath(QStringLiteral("read-only"));
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        PlatformDocument::resetUntitledNumbering();
        controller.setDocumentFactory([this](const QString&) {
            auto document = std::make_shared<ReadOnlyVolumeDocument>();
            document->autosaves = true;
            document->readOnlyFolder = QFileInfo(path("read-only")).absoluteFilePath();
            return document;
        });
    }
    void TearDown() override
    {
        const auto documents = controller.documents();
        for (const auto& document : documents)
            document->close();
        UserDefaults::setStandardUserDefaults(nullptr);
    }

    std::shared_ptr<BytesDocument> open(const QString& file)
    {
        PlatformDocumentError error;
        auto document
            = std::dynamic_pointer_cast<BytesDocument>(controller.makeDocumentWithContentsOfURL(
                QUrl::fromLocalFile(file), DocumentTypes::quillonDocument, &error));
        EXPECT_TRUE(document) << error.localizedDescription().toStdString();
        if (document)
            controller.addDocument(document);
        return document;
    }
};

// An edited drawing whose automatic save cannot write its file (another program's change the
// user chose not to write over, or a read-only volume) keeps its changes in the autosave
// folder and is not held open: closing it asks, and the user can save it elsewhere, let the
// changes go, or keep it open.
TEST_F(DocumentClosingTest, ACloseWhoseAutomaticSaveCannotGoAheadAsks)
{
    enum class Cause { DeclinedChange, ReadOnlyVolume };
    struct Case {
        Cause cause;
        const char* answer;
        bool closes;
        QByteArray elsewhere; // what Save… wrote to the other place
    };
    const Case cases[] = {
        {Cause::DeclinedChange, "Don't Save", true, "<missing>"},
        {Cause::DeclinedChange, "Save…", true, "mine"},
        {Cause::DeclinedChange, "Cancel", false, "<missing>"},
        {Cause::ReadOnlyVolume, "Don't Save", true, "<missing>"},
        {Cause::ReadOnlyVolume, "Save…", true, "mine"},
        {Cause::ReadOnlyVolume, "Cancel", false, "<missing>"},
    };
    for (const Case& c : cases) {
        const bool readOnly = c.cause == Cause::ReadOnlyVolume;
        SCOPED_TRACE(std::string(readOnly ? "read-only volume, " : "declined change, ") + c.answer);
        const QString plan = readOnly ? path("read-only/Plan.ql70") : path("Plan.ql70");
        const QString other = path("Other place.ql70");
        QFile::remove(other);
        ASSERT_TRUE(writeFile(plan, "opened"));
        alerts.clear();
        auto document = open(plan);
        ASSERT_TRUE(document);
        if (!readOnly) {
            // Another program replaces the file; its change is not written over.
            QFile::remove(plan + QStringLiteral(".old"));
            ASSERT_TRUE(writeFile(plan + QStringLiteral(".new"), "theirs"));
            ASSERT_TRUE(QFile::rename(plan, plan + QStringLiteral(".old")));
            ASSERT_TRUE(QFile::rename(plan + QStringLiteral(".new"), plan));
            alerts.answer(QStringLiteral("Cancel"));
        }
        document->contents = "mine";
        document->updateChangeCount(ChangeDone);
        calls.advance(PlatformDocument::autosaveDelay + 1);
        const int before = alerts.count();
        // Meanwhile the changes are kept in the autosave folder.
        const QString copy = document->autosavedContentsFileURL().toLocalFile();
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(fileContents(copy), "mine");

        alerts.answer(QString::fromUtf8(c.answer));
        chooser.answerSave(QUrl::fromLocalFile(other));
        std::optional<bool> closes;
        document->canCloseDocument([&](bool shouldClose) { closes = shouldClose; });
        ASSERT_TRUE(closes.has_value()) << "the close never answered";
        EXPECT_EQ(*closes, c.closes);
        ASSERT_EQ(alerts.count(), before + 1);
        const Alert& asked = alerts.alerts()[size_t(before)].alert;
        EXPECT_EQ(asked.messageText,
            QStringLiteral("Do you want to save the changes made to the document \"Plan\"?"));
        EXPECT_EQ(asked.buttons,
            QStringList(
                {QStringLiteral("Save…"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}));
        if (readOnly) {
            // The reason is the volume, not a permission.
            EXPECT_TRUE(asked.informativeText.contains(QStringLiteral("read-only")))
                << asked.informativeText.toStdString();
            EXPECT_FALSE(asked.informativeText.contains(QStringLiteral("permission")))
                << asked.informativeText.toStdString();
        }
        EXPECT_EQ(fileContents(plan), readOnly ? "opened" : "theirs");
        EXPECT_EQ(fileContents(other), c.elsewhere);
        EXPECT_EQ(document->isDocumentEdited(), QByteArray(c.answer) != "Save…");
        // Saved to a file of its own, or closed, it keeps no copy.
        EXPECT_EQ(QFileInfo::exists(copy), QByteArray(c.answer) != "Save…");
        document->close();
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
}

TEST_F(DocumentClosingTest, AReadOnlyVolumeIsTheReasonASaveThereFails)
{
    ASSERT_TRUE(writeFile(path("read-only/Plan.ql70"), "opened"));
    auto document = open(path("read-only/Plan.ql70"));
    ASSERT_TRUE(document);
    document->contents = "mine";
    PlatformDocumentError error;
    EXPECT_FALSE(document->writeToURL(
        document->fileURL(), DocumentTypes::quillonDocument, SaveOperation, &error));
    EXPECT_EQ(error.code(), PlatformDocumentError::fileWriteVolumeReadOnlyError);
    EXPECT_EQ(error.localizedDescription(),
        QStringLiteral("The file \"Plan.ql70\" couldn't be saved because the volume that holds "
                       "the folder \"read-only\" is read-only."));
    EXPECT_EQ(fileContents(path("read-only/Plan.ql70")), "opened");
}

} // namespace
