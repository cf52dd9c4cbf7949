/*
 * Each test shows the save-as-template dialog as a sheet over a temporary folder and checks how it
 * ends: 1 for saved, 0 for cancelled, and -1 while it is still up. Scripted services stand in for
 * the modal runner and the alerts, so a test queues an alert's answer first and then clicks Save.
 * Open builds a new dialog each time and resets the response.
 */
#include "ui/dialogs/QLSaveAsTemplateWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/controls/UrlOpener.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SaveAsTemplateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fData.isValid());
        fPreviousRunner = AppKitServices::setModalRunner(&fRunner);
        fPreviousAlerts = AppKitServices::setAlerts(&fAlerts);
        fRunner.setHoldsSheets(true);
    }
    void TearDown() override
    {
        // The dialog goes first, while the scripted services it was shown with are still
        // installed.
        fDialog.reset();
        AppKitServices::setAlerts(fPreviousAlerts);
        AppKitServices::setModalRunner(fPreviousRunner);
    }

    // Only a path: the fixture does not create the folder, so a test that needs files in it must
    // make it first.
    QString Folder() const { return fData.path() + QStringLiteral("/Templates"); }
    QLSaveAsTemplateWindowController& Open(const QString& name)
    {
        fDialog = std::make_unique<QLSaveAsTemplateWindowController>();
        fDialog->initWith(name, Folder());
        // Reset so that a response left by an earlier dialog in the same test cannot pass for this
        // one's.
        fResponse = -1;
        fRunner.beginSheet(fDialog->window(), &fParent, [this](int r) { fResponse = r; });
        return *fDialog;
    }
    // Makes an empty file, as only its name matters here. The folder must exist, because QFile
    // creates no directories.
    void Existing(const char* fileName)
    {
        QFile file(QDir(Folder()).filePath(QString::fromUtf8(fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir fData;
    ScriptedModalRunner fRunner;
    ScriptedAlertPresenter fAlerts;
    ModalRunner* fPreviousRunner = nullptr;
    AlertPresenter* fPreviousAlerts = nullptr;
    QWidget fParent;
    int fResponse = -1;
    // Declared last, so it is also destroyed before the parent widget and the runner if TearDown
    // has not released it.
    std::unique_ptr<QLSaveAsTemplateWindowController> fDialog;
};

TEST_F(SaveAsTemplateDialogTest, SaveFollowsTheName)
{
    QLSaveAsTemplateWindowController& dialog = Open(QStringLiteral("Plan"));
    EXPECT_EQ(dialog.templateNameTextField()->text(), QStringLiteral("Plan"));
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    dialog.templateNameTextField()->clear();
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    // Typed as key events, so the button has to follow the user's editing as well as the clear()
    // above.
    QTest::keyClicks(dialog.templateNameTextField(), QStringLiteral("S"));
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    dialog.saveButton()->click();
    EXPECT_EQ(fResponse, 1);
    EXPECT_EQ(dialog.templateName(), QStringLiteral("S"));
    EXPECT_EQ(fAlerts.count(), 0);
}

TEST_F(SaveAsTemplateDialogTest, AnExistingTemplateAsksBeforeItIsReplaced)
{
    QDir().mkpath(Folder());
    Existing("Site.qp70");
    Existing("Other.qp70");
    QLSaveAsTemplateWindowController& dialog = Open(QStringLiteral("Site"));
    // The answer must be queued before the click, because the alert is asked and answered inside
    // it.
    fAlerts.answer(QStringLiteral("Cancel"));
    dialog.saveButton()->click();
    ASSERT_EQ(fAlerts.count(), 1);
    const Alert& alert = fAlerts.last().alert;
    EXPECT_EQ(
        alert.messageText, QStringLiteral("\"Site\" already exists. Do you want to replace it?"));
    EXPECT_EQ(alert.buttons, (QStringList {QStringLiteral("Replace"), QStringLiteral("Cancel")}));
    EXPECT_EQ(alert.style, AlertStyle::Critical);
    EXPECT_EQ(fAlerts.last().window, dialog.window());
    EXPECT_EQ(fResponse, -1); // the dialog stays
    EXPECT_EQ(dialog.templateNameTextField()->text(), QStringLiteral("Site"));

    fAlerts.answer(QStringLiteral("Replace"));
    dialog.saveButton()->click();
    EXPECT_EQ(fResponse, 1);
    EXPECT_EQ(dialog.templateName(), QStringLiteral("Site"));

    // Names that only look alike are new.
    for (const char* name : {"Site.qp70", "Sit", "site"}) {
        // The alerts from the first part are still recorded; without this the count could not be
        // 0. The names tried are one with the extension typed out, a mere beginning of "Site", and
        // one that differs only in case.
        fAlerts.clear();
        QLSaveAsTemplateWindowController& other = Open(QString::fromLatin1(name));
        other.saveButton()->click();
        EXPECT_EQ(fAlerts.count(), 0) << name;
        EXPECT_EQ(fResponse, 1) << name;
    }
}

TEST_F(SaveAsTemplateDialogTest, ANameThatIsNoPlainFileNameStays)
{
    // Joined to the folder, this name would lead to its parent. It is refused with one alert and
    // the sheet stays up until it is cancelled.
    QLSaveAsTemplateWindowController& dialog = Open(QStringLiteral("../Escape"));
    dialog.saveButton()->click();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText, QStringLiteral("The template name is not valid."));
    EXPECT_EQ(fResponse, -1);
    dialog.cancel();
    EXPECT_EQ(fResponse, 0);
}

TEST_F(SaveAsTemplateDialogTest, OpensTheTemplatesFolder)
{
    QList<QUrl> opened;
    UrlOpener::setHandler([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    Open(QStringLiteral("Plan")).openTemplatesFolder();
    // The handler holds a reference to the local list, so it must be removed before the test
    // returns.
    UrlOpener::setHandler(nullptr);
    EXPECT_EQ(opened, QList<QUrl> {QUrl::fromLocalFile(Folder())});
    // Nothing in the test made the folder, so opening it must have created it.
    EXPECT_TRUE(QDir(Folder()).exists());
}

} // namespace
