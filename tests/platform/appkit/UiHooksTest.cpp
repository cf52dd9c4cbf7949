/*
 * Tests the scripted alert presenter, modal runner and file chooser, and the Qt versions of the
 * first two. The scripted ones record each request and answer from a queue, or with a default once
 * it is empty. The Qt ones show real windows and block in runModal, so the tests set a zero timer
 * beforehand that acts on the window from inside the nested event loop. Sheets return at once and
 * report through a completion; the later runner tests check how often it runs and when a dialog it
 * owns is freed.
 */
#include "platform/appkit/QtAlertPresenter.h"
#include "platform/appkit/QtModalRunner.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Shared by the scripted and the Qt tests. Continue comes first and Cancel second, so Cancel means
// SecondButton wherever this alert is used.
Alert moveLinkedObjectsAlert()
{
    Alert alert;
    alert.messageText = QStringLiteral("Objects may change shape.");
    alert.informativeText = QStringLiteral("Some objects are linked to each other.");
    alert.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
    alert.showsSuppressionButton = true;
    return alert;
}

TEST(ScriptedAlertPresenterTest, RecordsTextsAndButtonsAndAnswersAsQueued)
{
    ScriptedAlertPresenter alerts;
    // Queued by title. The alert that takes the answer turns the title into a position, here the
    // second, and the flag ticks the suppression box.
    alerts.answer(QStringLiteral("Cancel"), true);
    const AlertResult cancelled = alerts.runModal(moveLinkedObjectsAlert());
    EXPECT_EQ(cancelled.response, AlertResponse::SecondButton);
    EXPECT_TRUE(cancelled.suppressed);

    // Nothing queued: the first button, box off.
    const AlertResult plain = alerts.runModal(
        QStringLiteral("Cannot perform the operation."), QStringLiteral("Linked."));
    EXPECT_EQ(plain.response, AlertResponse::FirstButton);
    EXPECT_FALSE(plain.suppressed);

    ASSERT_EQ(alerts.count(), 2);
    const Alert& first = alerts.alerts()[0].alert;
    EXPECT_EQ(first.messageText, QStringLiteral("Objects may change shape."));
    EXPECT_EQ(first.buttonTitles(), (QStringList {"Continue", "Cancel"}));
    // The alert set no title for its box, so this is the default one.
    EXPECT_EQ(first.suppressionTitle(), QStringLiteral("Do not show this message again"));
    // An alert without buttons of its own gets a single OK.
    EXPECT_EQ(alerts.last().alert.buttonTitles(), (QStringList {"OK"}));
    EXPECT_EQ(alerts.last().alert.informativeText, QStringLiteral("Linked."));

    // A suppression answer for an alert without the box stays off; an unknown title answers -1.
    alerts.answer(QStringLiteral("OK"), true);
    EXPECT_FALSE(alerts.runModal(QStringLiteral("x")).suppressed);
    alerts.answer(QStringLiteral("Delete"));
    // -1 is the position of no button, so a title that the alert does not have cannot pass for a
    // real answer.
    EXPECT_EQ(alerts.runModal(QStringLiteral("x")).response, -1);
}

TEST(ScriptedAlertPresenterTest, HeldSheetsCompleteLater)
{
    ScriptedAlertPresenter alerts;
    QWidget window;
    alerts.setHoldsSheets(true);
    // The answer is queued before the sheet begins, yet holding keeps it back: the completion runs
    // only in completeHeldSheets.
    alerts.answerResponse(AlertResponse::SecondButton);
    // Empty until the completion runs, which tells a held sheet from one answered at once.
    std::optional<AlertResult> result;
    alerts.beginSheet(moveLinkedObjectsAlert(), &window, [&](AlertResult r) { result = r; });
    EXPECT_FALSE(result);
    EXPECT_TRUE(alerts.last().sheet);
    EXPECT_EQ(alerts.last().window, &window);
    alerts.completeHeldSheets();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->response, AlertResponse::SecondButton);
}

// Presses a button of the message box once it is up.
void pressWhenShown(const QString& title, bool checkSuppression)
{
    // To be set up before runModal, which blocks: the timer cannot fire until the alert's own
    // event loop runs, and by then the box is the active modal widget. The arguments are captured
    // by value because this function has returned long before.
    QTimer::singleShot(0, [title, checkSuppression] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        if (checkSuppression && box->checkBox())
            box->checkBox()->setChecked(true);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == title) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
        // Closes the box after the failure; otherwise the modal loop would go on waiting and the
        // test would hang.
        box->reject();
    });
}

TEST(QtAlertPresenterTest, AnswersByButtonOrderWhateverTheLayout)
{
    QtAlertPresenter alerts;
    pressWhenShown(QStringLiteral("Cancel"), true);
    const AlertResult result = alerts.runModal(moveLinkedObjectsAlert());
    EXPECT_EQ(result.response, AlertResponse::SecondButton);
    EXPECT_TRUE(result.suppressed);

    Alert three;
    three.messageText = QStringLiteral("Save changes?");
    three.buttons
        = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    // A message box may place its buttons by role and platform. The response must still follow the
    // list in the alert, where this title is third.
    pressWhenShown(QStringLiteral("Don't Save"), false);
    EXPECT_EQ(alerts.runModal(three).response, AlertResponse::ThirdButton);
    pressWhenShown(QStringLiteral("Save"), false);
    EXPECT_EQ(alerts.runModal(three).response, AlertResponse::FirstButton);
}

TEST(QtAlertPresenterTest, ShowsTheTextsPlainAndTheFirstButtonAsDefault)
{
    QtAlertPresenter alerts;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // As rich text the tags of the message would vanish and the word turn bold; plain text
        // shows them as typed.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QStringLiteral("<b>Objects</b>"));
        ASSERT_TRUE(box->defaultButton());
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Continue"));
        // Without an escape button the Escape key would have no answer to give; here it stands for
        // Cancel.
        ASSERT_TRUE(box->escapeButton());
        EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Cancel"));
        box->escapeButton()->click();
    });
    Alert alert = moveLinkedObjectsAlert();
    alert.messageText = QStringLiteral("<b>Objects</b>");
    EXPECT_EQ(alerts.runModal(alert).response, AlertResponse::SecondButton);
}

// A critical alert that reports carries the error icon, one that asks the caution icon.
TEST(QtAlertPresenterTest, ACriticalQuestionCarriesTheCautionIcon)
{
    // An empty button list makes an alert that only reports, two titles make one that asks.
    struct Case {
        AlertStyle style;
        QStringList buttons;
        QMessageBox::Icon icon;
    };
    // The style alone does not decide: Critical gives the Critical icon without buttons but
    // Warning with two. Informational keeps its icon even when it asks.
    const Case cases[] = {
        {AlertStyle::Critical, {}, QMessageBox::Critical},
        {AlertStyle::Critical, {QStringLiteral("Replace"), QStringLiteral("Cancel")},
            QMessageBox::Warning},
        {AlertStyle::Warning, {}, QMessageBox::Warning},
        {AlertStyle::Informational, {QStringLiteral("OK"), QStringLiteral("Cancel")},
            QMessageBox::Information},
    };
    for (const Case& c : cases) {
        Alert alert;
        alert.style = c.style;
        alert.messageText = QStringLiteral("\"Site\" already exists. Do you want to replace it?");
        alert.buttons = c.buttons;
        // Not among the expected icons, so a callback that never set it shows up as a failure.
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        // Holding a reference to the local works because runModal does not return before this
        // callback has closed the box.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            shown = box->icon();
            box->buttons().front()->click();
        });
        QtAlertPresenter().runModal(alert);
        EXPECT_EQ(shown, c.icon) << int(c.style) << " " << c.buttons.size();
    }
}

// An alert naming a very long file keeps to a readable width: the name wraps, and never
// between the two halves of a character outside the BMP (an emoji in the name).
TEST(QtAlertPresenterTest, ALongNameWrapsInsteadOfWideningTheAlert)
{
    Alert alert;
    // 250 letters without a space give ordinary word wrapping no place to break.
    alert.messageText = QStringLiteral("The document \u201c%1.ql70\u201d could not be saved.")
                            .arg(QString(250, QLatin1Char('n')));
    // The emoji's second half is the 41st character of the run, where the break falls due.
    const QString emoji = QString::fromUcs4(U"\U0001F4D0");
    // QString counts UTF-16 units, and an emoji takes two. After 39 letters its halves are units
    // 40 and 41, so a break after every 40 units, made blindly, would cut it in two. The pair of
    // emojis further on tests the same with characters that follow each other directly.
    alert.informativeText = QString(39, QLatin1Char('i')) + emoji + QString(39, QLatin1Char('i'))
        + emoji + emoji + QString(120, QLatin1Char('i'));
    int width = 0;
    QString shown, shownInformative;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // The width the layout asks for, read while the box is up and its text has been set.
        width = box->sizeHint().width();
        shown = box->text();
        shownInformative = box->informativeText();
        box->buttons().front()->click();
    });
    QtAlertPresenter().runModal(alert);
    EXPECT_LT(width, 700);
    // U+200B is the zero-width space, which allows a line break without showing. With these taken
    // out the message must be the original again, so wrapping changes nothing else.
    EXPECT_EQ(shown.remove(QChar(0x200B)), alert.messageText);
    // A surrogate pair with a break between its halves is not valid UTF-16, so this fails if an
    // emoji was split.
    EXPECT_TRUE(shownInformative.isValidUtf16()) << qPrintable(shownInformative);
    // The run is 39 + 2 + 39 + 2 + 2 + 120 = 204 units long, which at about 40 units a piece needs
    // at least four breaks.
    EXPECT_GE(shownInformative.count(QChar(0x200B)), 4);
    // remove() edits the string in place, so this has to come after the two checks that need the
    // break marks.
    EXPECT_EQ(shownInformative.remove(QChar(0x200B)), alert.informativeText);
}

TEST(ScriptedModalRunnerTest, AHandlerFillsTheWindowAndStopsTheRun)
{
    ScriptedModalRunner runner;
    QLabel dialog;
    // The handler plays the user: it runs within runModal and gets the window as a plain QWidget.
    // The cast holds because this test only runs a QLabel.
    runner.setHandler([](QWidget* window, ScriptedModalRunner& r) {
        static_cast<QLabel*>(window)->setText(QStringLiteral("100"));
        r.stopModal(ModalResponse::OK);
    });
    EXPECT_EQ(runner.runModal(&dialog), ModalResponse::OK);
    EXPECT_EQ(dialog.text(), QStringLiteral("100"));
    EXPECT_FALSE(runner.isRunningModal());

    // With the handler gone the queue decides; left in place, it would stop the next run with OK.
    runner.setHandler(nullptr);
    runner.queueResponse(ModalResponse::Cancel);
    EXPECT_EQ(runner.runModal(&dialog), ModalResponse::Cancel);
    EXPECT_EQ(runner.runModal(&dialog), ModalResponse::Cancel); // nothing queued
    // Each run is recorded, whether a handler, the queue or the default answered it.
    EXPECT_EQ(runner.runs().size(), 3u);
}

TEST(ScriptedModalRunnerTest, SheetsStayAttachedUntilTheyEnd)
{
    ScriptedModalRunner runner;
    QWidget window;
    QWidget sheet;
    // While sheets are held, beginSheet returns with the sheet attached and unanswered. endSheet
    // then passes its code to the completion and detaches the sheet.
    runner.setHoldsSheets(true);
    int response = 99;
    runner.beginSheet(&sheet, &window, [&](int r) { response = r; });
    EXPECT_EQ(runner.attachedSheet(&window), &sheet);
    runner.endSheet(&sheet, ModalResponse::OK);
    EXPECT_EQ(response, ModalResponse::OK);
    EXPECT_EQ(runner.attachedSheet(&window), nullptr);

    runner.setHoldsSheets(false);
    runner.queueResponse(ModalResponse::Stop);
    // No longer held, the sheet takes the queued response and completes before beginSheet returns.
    runner.beginSheet(&sheet, &window, [&](int r) { response = r; });
    EXPECT_EQ(response, ModalResponse::Stop);
}

TEST(QtModalRunnerTest, RunsUntilStoppedAndAbortsWhenTheWindowGoesAway)
{
    QtModalRunner runner;
    QWidget dialog;
    // Fires inside runModal, the only time at which the runner reports that it is running. The
    // test never shows the dialog itself: runModal does, and hides it again on the way out.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(runner.isRunningModal());
        EXPECT_TRUE(dialog.isVisible());
        runner.stopModal(ModalResponse::OK);
    });
    EXPECT_EQ(runner.runModal(&dialog), ModalResponse::OK);
    EXPECT_FALSE(dialog.isVisible());

    // Nobody calls stopModal in this run or the next. The runner has to notice by itself that its
    // window was closed or deleted, or runModal would not return.
    QTimer::singleShot(0, [&] { dialog.close(); });
    EXPECT_EQ(runner.runModal(&dialog), ModalResponse::Abort);

    // On the heap, so that the window can be destroyed while its own modal run is still going on.
    auto* doomed = new QWidget;
    QTimer::singleShot(0, [&] { delete doomed; });
    EXPECT_EQ(runner.runModal(doomed), ModalResponse::Abort);
}

TEST(QtModalRunnerTest, ASheetEndsOnceWithItsCode)
{
    QtModalRunner runner;
    QWidget window;
    window.show();
    auto* sheet = new QWidget;
    std::vector<int> responses;
    runner.beginSheet(sheet, &window, [&](int r) { responses.push_back(r); });
    EXPECT_EQ(runner.attachedSheet(&window), sheet);
    EXPECT_TRUE(sheet->isVisible());
    runner.endSheet(sheet, ModalResponse::OK);
    // The sheet has already ended, so this second code is dropped: a completion runs once for each
    // beginSheet.
    runner.endSheet(sheet, ModalResponse::Cancel);
    EXPECT_EQ(responses, (std::vector<int> {ModalResponse::OK}));
    EXPECT_FALSE(sheet->isVisible());

    // An ended sheet can begin again, with a new completion.
    runner.beginSheet(sheet, &window, [&](int r) { responses.push_back(r); });
    // Deleting a sheet that is still up counts as ending it, with Abort. The OK before it in the
    // list is from the first round.
    delete sheet;
    EXPECT_EQ(responses, (std::vector<int> {ModalResponse::OK, ModalResponse::Abort}));
}

TEST(QtModalRunnerTest, ASheetThatEndsInsideItsOwnHideIsFreedOnlyAfterwards)
{
    QWidget window;
    window.show();
    QtModalRunner runner;
    // The completion owns the dialog, as the document window's sheets do.
    auto owned = std::make_shared<std::unique_ptr<QDialog>>(std::make_unique<QDialog>());
    // A QPointer turns null when its object is destroyed, which lets the test see the moment at
    // which the dialog is freed.
    QPointer<QDialog> sheet = owned->get();
    std::vector<int> responses;
    runner.beginSheet(sheet, &window, [&responses, owned](int r) { responses.push_back(r); });
    // The lambda holds a copy of the shared pointer. From here on the completion is the sole
    // owner, and the dialog goes when the completion does.
    owned.reset();
    ASSERT_TRUE(sheet->isVisible());
    // Escape: the dialog hides itself, and goes on working on itself after the hide.
    QTest::keyClick(sheet, Qt::Key_Escape);
    // Nobody called endSheet, so hiding the sheet is answered with Abort.
    EXPECT_EQ(responses, (std::vector<int> {ModalResponse::Abort}));
    // The completion has run, but the dialog must still exist here: the key press returns through
    // the dialog's own code, which would otherwise go on in freed memory.
    ASSERT_FALSE(sheet.isNull());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(runner.attachedSheet(&window), nullptr);
    // Deferred deletes wait for an event loop, and none runs here, so the test sends them itself.
    // Only after that may the dialog be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
}

// The runner goes while a sheet is still up, its dialog owned by the completion: the dialog
// goes with it, unanswered.
TEST(QtModalRunnerTest, ARunnerThatGoesWithASheetUpFreesItsDialog)
{
    QWidget window;
    window.show();
    auto owned = std::make_shared<std::unique_ptr<QDialog>>(std::make_unique<QDialog>());
    QPointer<QDialog> sheet = owned->get();
    int answers = 0;
    {
        // The inner scope destroys the runner while the window lives on, so the dialog cannot have
        // gone along with the window.
        QtModalRunner runner;
        runner.beginSheet(sheet, &window, [&answers, owned](int) { ++answers; });
        // Now only the completion that the runner holds keeps the dialog alive.
        owned.reset();
        ASSERT_TRUE(sheet->isVisible());
    }
    EXPECT_TRUE(sheet.isNull());
    // The completion was destroyed without a call, so code that waits for an answer gets none in
    // this case.
    EXPECT_EQ(answers, 0);
}

TEST(ScriptedFileChooserTest, AnswersOnlyWhatThePanelWouldLetTheUserChoose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Made as real folders, because the options below allow directories and the chooser has to
    // judge this one by its extension.
    QDir(dir.path()).mkdir(QStringLiteral("Shapes.brooklibrary"));
    QDir(dir.path()).mkdir(QStringLiteral("plain folder"));
    const QUrl library = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Shapes.brooklibrary")));
    const QUrl folder = QUrl::fromLocalFile(dir.filePath(QStringLiteral("plain folder")));
    const QUrl refused = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Refused.brooklibrary")));
    QDir(dir.path()).mkdir(QStringLiteral("Refused.brooklibrary"));
    // Only a URL; the file is never created.
    const QUrl drawing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("plan.ql70")));

    ScriptedFileChooser chooser;
    OpenPanelOptions options;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    options.allowedFileTypes = {QStringLiteral("brooklibrary")};
    options.shouldEnableURL = [refused](const QUrl& url) { return url != refused; };
    // Of the four, the plain folder lacks the allowed extension, the refused library is turned
    // down by shouldEnableURL and the drawing has another type, which leaves the one library.
    chooser.answerOpen({library, folder, refused, drawing});
    EXPECT_EQ(chooser.runOpenPanel(options), (QList<QUrl> {library}));
    EXPECT_TRUE(chooser.runOpenPanel(options).isEmpty()); // nothing queued: cancelled
    ASSERT_EQ(chooser.openRequests().size(), 2u);
    EXPECT_EQ(chooser.openRequests()[0].allowedFileTypes, (QStringList {"brooklibrary"}));

    SavePanelOptions save;
    save.allowedFileTypes = {QStringLiteral("pdf")};
    save.nameFieldStringValue = QStringLiteral("Untitled");
    // The allowed extension is added to a name without one, so Untitled becomes Untitled.pdf. The
    // next answer already ends in PDF, and since case does not matter, it is left as it is.
    chooser.answerSave(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Untitled"))));
    chooser.answerSave(QUrl::fromLocalFile(dir.filePath(QStringLiteral("plan.PDF"))));
    // An empty answer stands for a cancelled panel, as does an empty list for the open panel.
    chooser.answerSave(std::nullopt);
    EXPECT_EQ(chooser.runSavePanel(save),
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("Untitled.pdf"))));
    EXPECT_EQ(
        chooser.runSavePanel(save), QUrl::fromLocalFile(dir.filePath(QStringLiteral("plan.PDF"))));
    EXPECT_FALSE(chooser.runSavePanel(save));
    // The request keeps the name as the caller gave it, without the extension that the answer
    // gained.
    EXPECT_EQ(chooser.saveRequests()[0].nameFieldStringValue, QStringLiteral("Untitled"));
}

} // namespace
