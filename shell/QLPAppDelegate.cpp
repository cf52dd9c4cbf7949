/*
 * Takes the program through launching, opening and printing files, hiding and quitting, and
 * carries out the commands that do not depend on a document window. Requests that arrive before
 * m_didFinishCriticalLaunching is set are stored, and applicationDidFinishLaunching() runs them
 * through processQueue(); later ones start at once. Both ways lead to
 * openQueuedFilesSequentially(), which opens one file after another, and answers given after the
 * fact go out through reply(). The launch calls must come in the order finishLaunching() uses:
 * will finish, the requests, did finish.
 */
#include "shell/QLPAppDelegate.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/ScreenResolution.h"
#include "engine/document/Layer.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/undo/TextUndoSupport.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/AutosavedCopy.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/appkit/ViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/LibraryPanelToggling.h"
#include "shell/QLDocumentController.h"
#include "shell/QLMainMenu.h"
#include "ui/controls/AppearanceThemes.h"
#include "ui/controls/QLURLStringConstants.h"
#include "ui/controls/UrlOpener.h"
#include "ui/dialogs/QLLSPreferencesWindowController.h"
#include "ui/dialogs/QLPAboutWindowController.h"
#include "ui/dialogs/QLSelectDisplayOptionsWindowController.h"
#include "ui/dialogs/QLSelectThemeWindowController.h"
#include "ui/dialogs/QLTemplateChooserWindowController.h"
#include "ui/dialogs/QLWelcomeWindowController.h"
#include "ui/dialogs/QLWhatsNewWindowController.h"
#include "ui/library/QLPLibraryPanelController.h"
#include "ui/panels/QLPPalettesManager.h"

#include <QApplication>

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace {

// One run of the sequential opener, shared by the completions of its steps.
struct OpenRun {
    QStringList paths;
    bool withReplies = false;
    // Called for each file, including those that failed, so it has to cope with a null document.
    QLPAppDelegate::DocumentAction action;
    // Receives true when a file failed to open, not when the run succeeded.
    std::function<void(bool)> done;
    std::function<void(QLPAppDelegate::Reply)> reply;
    PlatformDocumentError lastError;
    // Once set it stays set, whatever the later files do.
    bool anyFailed = false;
};

// Opens file i and starts file i + 1 from its completion, so two files are not opened side by
// side. The completions share the run and so keep it alive until the last one is finished. The
// list must not be empty.
void RunStep(QLDocumentController* documents, const std::shared_ptr<OpenRun>& run, qsizetype i)
{
    const QUrl url = QUrl::fromLocalFile(run->paths[i]);
    documents->openDocumentWithContentsOfURL(url, true,
        [documents, run, i](
            std::shared_ptr<PlatformDocument> document, bool, const PlatformDocumentError& error) {
            if (run->action)
                run->action(document.get(), error);
            run->lastError = error;
            if (!error.isNull()) {
                run->anyFailed = true;
                // The user is told and the run goes on; one bad file does not stop those after it.
                documents->presentError(error);
            }
            // With three files, steps 0 and 1 start the next one and step 2 falls through to the
            // answer.
            if (i < run->paths.size() - 1) {
                RunStep(documents, run, i + 1);
                return;
            }
            // The last file has come back: one answer for the whole request.
            if (run->withReplies && run->reply)
                run->reply(run->anyFailed ? QLPAppDelegate::Reply::Failure
                                          : QLPAppDelegate::Reply::Success);
            if (run->done)
                run->done(run->anyFailed);
        });
}

} // namespace

QLPAppDelegate::QLPAppDelegate(QLDocumentController* documents)
    : m_documents(documents)
{
    // Ties a selector to a method without arguments; the sender is dropped.
    auto command = [this](const char* selector, void (QLPAppDelegate::*method)()) {
        addAction(QString::fromLatin1(selector),
            [this, method](const ActionSender&) { (this->*method)(); });
    };
    command("showAboutWindow:", &QLPAppDelegate::showAboutWindow);
    command("showPreferences:", &QLPAppDelegate::showPreferences);
    command("showWhatsNew:", &QLPAppDelegate::showWhatsNew);
    command("showTemplateChooser:", &QLPAppDelegate::showTemplateChooser);
    command("showWelcomeToQuillon:", &QLPAppDelegate::showWelcomeToQuillon);
    command("showManual:", &QLPAppDelegate::showManual);
    command("showKeyboardShortcuts:", &QLPAppDelegate::showKeyboardShortcuts);
    command("showOnlineSupport:", &QLPAppDelegate::showOnlineSupport);
    command("terminate:", &QLPAppDelegate::terminate);
    // The menu's Library command and the document window's toolbar button.
    for (const char* library : {"toggleLibrary:", "showHideLibrary:"})
        addAction(QString::fromLatin1(library), [this](const ActionSender&) {
            // Asked at the moment of the command as well as in validation, so a command that
            // arrives without being validated is held to the same condition.
            if (libraryToggling().canToggleLibrary())
                libraryToggling().toggleLibrary();
        });
    // The floating palettes, shown or hidden together.
    addAction(QStringLiteral("togglePalettes:"), [](const ActionSender&) {
        DocumentPalettesManager* palettes = DocumentPalettesManager::shared();
        if (!palettes || !palettes->palettesDisplay())
            return;
        // One visible palette is enough for the command to hide them; they are shown just when
        // none is visible. validateMenuItem() picks the title by the same test.
        if (palettes->visiblePaletteIdentifiers().isEmpty())
            palettes->showPalettes();
        else
            palettes->hideAllPalettes();
    });
    // The shared font panel, for every window.
    addAction(QStringLiteral("orderFrontFontPanel:"), [this](const ActionSender&) {
        // With nothing selected the panel shows the drawing's font for new text.
        if (auto* document = dynamic_cast<QLDocument*>(m_documents->currentDocument().get()))
            if (Layer* layer
                = document->cDocument() ? document->cDocument()->activeLayer() : nullptr;
                layer && !layer->HasSelection())
                UpdateFontManagerFromSelection(layer);
        // Comes after the font update, so the panel opens with the right font already set. When
        // shapes are selected, the update is skipped.
        FontPanel::shared().orderFront();
    });
    addAction(QStringLiteral("hide:"), [this](const ActionSender&) { hide(); });
    QLURLStringConstants::setManualOpener(
        [this](const QString& section) { showManualSection(section); });
    // Document windows show their library button pressed while the panel is visible.
    QLPDocumentWindowController::setLibraryVisibilityProvider([this] {
        // Uses libraryPanel() and not libraryToggling(), because a question about the button's
        // look should not create the helper.
        const QLPLibraryPanelController* panel = libraryPanel();
        return panel && panel->isWindowVisible();
    });
    // Without an application object qApp is null and there is nothing to connect to.
    if (QCoreApplication::instance())
        connect(
            qApp, &QCoreApplication::aboutToQuit, this, &QLPAppDelegate::applicationWillTerminate);
}

QLPAppDelegate::~QLPAppDelegate()
{
    // Both hooks captured this object and are set through static functions, so they would outlive
    // it; left in place, they would call into a destroyed delegate.
    QLURLStringConstants::setManualOpener({});
    QLPDocumentWindowController::setLibraryVisibilityProvider({});
}

LibraryPanelToggling& QLPAppDelegate::libraryToggling()
{
    if (!m_library) {
        LibraryPanelToggling::Services services;
        services.tracker = &AppKitServices::windowTracker();
        services.center = &AppKitServices::notificationCenter();
        // Reads the member at each call, so a helper created during launching notices when the
        // flag changes.
        services.didFinishCriticalLaunching = [this] { return m_didFinishCriticalLaunching; };
        services.isFloatingPalette = [](const QWidget* window) {
            // The cast gives null when there is no shared manager or it is of another class; no
            // window then counts as a floating palette.
            auto* palettes = dynamic_cast<QLPPalettesManager*>(DocumentPalettesManager::shared());
            if (!palettes || !palettes->palettesDisplay())
                return false;
            const QList<QLPPanel*> open = palettes->palettes();
            return std::any_of(open.begin(), open.end(),
                [window](const QLPPanel* palette) { return palette == window; });
        };
        m_library = std::make_unique<LibraryPanelToggling>(std::move(services));
    }
    return *m_library;
}

QLPLibraryPanelController* QLPAppDelegate::libraryPanel() const
{
    // Null until something has called libraryToggling(); asking does not create the panel.
    return m_library ? m_library->libraryPanel() : nullptr;
}

void QLPAppDelegate::applicationWillFinishLaunching()
{
    // The theme is applied here, ahead of the windows that applicationDidFinishLaunching() may
    // show.
    AppearanceThemes::applyUserSelectedTheme(AppearanceThemes::storedUserSelectedTheme());
    InitScreenResolutionUnits(AppKitServices::screens());
}

void QLPAppDelegate::applicationDidFinishLaunching()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The key becomes true once the introductory windows have been shown, so false means they are
    // still due.
    if (!defaults.boolForKey(QString::fromLatin1(kFirstLaunchKey))) {
        {
            // The inner blocks destroy each controller before the next window comes up.
            QLSelectThemeWindowController theme;
            if (theme.window())
                theme.runModalForWindow();
        }
        {
            QLSelectDisplayOptionsWindowController display;
            if (display.window())
                display.runModalForWindow();
        }
        QLWhatsNewWindowController().runModal();
        // Written after the last window has closed. If the program ends before that, the next
        // start shows the windows again.
        defaults.setBool(true, QString::fromLatin1(kFirstLaunchKey));
    }
    // A start for printing returns early, so it neither asks about autosaved drawings nor opens a
    // startup window.
    if (m_filesToPrintPending && m_settingsToPrintFilesPending) {
        // Set before the queue runs, so a request arriving meanwhile starts directly instead of
        // being stored.
        m_didFinishCriticalLaunching = true;
        processQueue();
        return;
    }
    // Comes before the queued files, so autosaved drawings are offered even when the program was
    // started with files to open.
    m_reopenedAutosavedDocuments = reopenAutosavedDocuments();
    if (m_filesToOpenPending && !m_filesToOpenPending->isEmpty()) {
        m_didFinishCriticalLaunching = true;
        processQueue();
        return;
    }
    // Shown just when nothing else came up: no file was queued and no autosaved drawing was
    // reopened.
    if (!m_reopenedAutosavedDocuments)
        openStartupWindow();
    m_didFinishCriticalLaunching = true;
}

void QLPAppDelegate::applicationWillTerminate()
{
    // The preferences have to be saved before synchronize(), which would otherwise run without
    // them.
    SavePreferences();
    UserDefaults::standardUserDefaults().synchronize();
}

bool QLPAppDelegate::applicationShouldOpenUntitledFile() const
{
    return GetWindowAtStartupPreference() == 2;
}

bool QLPAppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (!hasVisibleWindows)
        openStartupWindow();
    return true;
}

void QLPAppDelegate::openStartupWindow()
{
    // Value 2, an untitled drawing, lands in the default branch: finishLaunching() and
    // handleHandover() open it after asking applicationShouldOpenUntitledFile().
    switch (GetWindowAtStartupPreference()) {
    case 3:
        m_documents->openDocument();
        break;
    case 0:
        showWelcomeToQuillon();
        break;
    case 1:
        performAction(QStringLiteral("showTemplateChooser:"), ActionSender());
        break;
    default:
        break;
    }
}

bool QLPAppDelegate::reopenAutosavedDocuments()
{
    // Held from here on, so that another start does not offer them too.
    std::vector<std::unique_ptr<AutosavedCopy>> copies = AutosavedCopy::unclaimed();
    if (copies.empty())
        return false;
    Alert alert;
    if (copies.size() == 1) {
        alert.messageText = tr("Do you want to reopen the drawing that was not saved when "
                               "Quillon last ended?");
        alert.informativeText = tr("Its changes were kept automatically. Not Now keeps them "
                                   "for the next start; Delete removes them.");
    } else {
        alert.messageText = tr("Do you want to reopen the %1 drawings that were not saved when "
                               "Quillon last ended?")
                                .arg(int(copies.size()));
        alert.informativeText = tr("Their changes were kept automatically. Not Now keeps them "
                                   "for the next start; Delete removes them.");
    }
    alert.buttons = {tr("Reopen"), tr("Not Now"), tr("Delete")};
    const AlertResult answer = AppKitServices::alerts().runModal(alert);
    // Any other response counts as Not Now. The held copies are then let go without remove(), so
    // they stay for the next start.
    if (answer.response != AlertResponse::FirstButton
        && answer.response != AlertResponse::ThirdButton)
        return false;
    bool reopened = false;
    for (std::unique_ptr<AutosavedCopy>& held : copies) {
        if (answer.response == AlertResponse::ThirdButton) {
            // Leaves reopened false, so the usual startup window still follows.
            held->remove();
            continue;
        }
        // Shared because the completion is stored in a std::function, which needs copyable
        // captures, and because the document takes the copy over as well.
        const std::shared_ptr<AutosavedCopy> copy = std::move(held);
        // The document is opened, or not, before this returns.
        m_documents->reopenDocumentForURL(QUrl(), QUrl::fromLocalFile(copy->path()), true,
            [this, copy, &reopened](std::shared_ptr<PlatformDocument> document, bool,
                const PlatformDocumentError& error) {
                if (document) {
                    document->adoptAutosavedCopy(copy);
                    reopened = true;
                } else if (!error.isNull()) {
                    // The copy stays for a later start.
                    m_documents->presentError(error);
                }
            });
    }
    // True when at least one drawing came back. If each one failed, the caller goes on to the
    // startup window.
    return reopened;
}

void QLPAppDelegate::openFiles(const QStringList& paths)
{
    if (paths.isEmpty()) {
        reply(Reply::Failure);
        return;
    }
    if (m_didFinishCriticalLaunching) {
        // With replies on, the answer is sent after the last file and covers the whole list.
        openQueuedFilesSequentially(paths, true);
        return;
    }
    m_filesToOpenPending = paths;
    // The request is answered now, so processQueue() later opens these files with replies off and
    // does not answer twice.
    reply(Reply::Cancel);
}

QLPAppDelegate::PrintReply QLPAppDelegate::printFiles(
    const QStringList& paths, const QVariantMap& settings, bool showPrintPanels)
{
    if (!m_didFinishCriticalLaunching) {
        m_filesToPrintPending = paths;
        // Stored together with the paths, because processQueue() needs both to be present. Its
        // reply() delivers the answer promised by ReplyLater.
        m_settingsToPrintFilesPending = settings;
        m_showPrintPanelsOnPrintFilesPending = showPrintPanels;
        return PrintReply::ReplyLater;
    }
    // Has to be caught here: the sequential opener returns on an empty list without calling done,
    // so the caller would wait for an answer that never comes.
    if (paths.isEmpty())
        return PrintReply::Success;
    // The files may come back before this method returns or after it. The two flags record which
    // happened first, so the result goes out once, either as the return value or through reply().
    struct PrintRun {
        bool returned = false;
        bool done = false;
        bool failed = false;
    };
    // Shared, because the completions can outlive this call.
    auto state = std::make_shared<PrintRun>();
    openQueuedFilesSequentially(
        paths, false,
        [settings, showPrintPanels, state](
            PlatformDocument* document, const PlatformDocumentError& error) {
            if (!document || !error.isNull()) {
                state->failed = true;
                return;
            }
            document->printDocumentWithSettings(settings, showPrintPanels, [state](bool printed) {
                if (!printed)
                    state->failed = true;
            });
        },
        [this, state](bool) {
            // The argument is ignored because the action above has already noted files that failed
            // to open.
            state->done = true;
            // A run that ends after the call returned answers then.
            if (state->returned)
                reply(state->failed ? Reply::Failure : Reply::Success);
        });
    // If both of two files are back by now, done is true and the result is returned directly. If
    // the second is still outstanding, the caller gets ReplyLater and the completion replies.
    state->returned = true;
    if (!state->done)
        return PrintReply::ReplyLater;
    return state->failed ? PrintReply::Failure : PrintReply::Success;
}

void QLPAppDelegate::processQueue()
{
    if (m_filesToOpenPending && !m_filesToOpenPending->isEmpty()) {
        const QStringList paths = *m_filesToOpenPending;
        // Emptied before the files are opened, so a nested call would not find the same list
        // again.
        m_filesToOpenPending.reset();
        openQueuedFilesSequentially(paths, false);
        return;
    }
    if (!m_filesToPrintPending || !m_settingsToPrintFilesPending)
        return;
    const QStringList paths = *m_filesToPrintPending;
    const QVariantMap settings = *m_settingsToPrintFilesPending;
    const bool panels = m_showPrintPanelsOnPrintFilesPending;
    m_filesToPrintPending.reset();
    m_settingsToPrintFilesPending.reset();
    m_showPrintPanelsOnPrintFilesPending = false;
    // The opener would drop an empty list without a word, so the promised answer is given here.
    if (paths.isEmpty()) {
        reply(Reply::Success);
        return;
    }
    // One flag for the whole list, shared by the print completions and the final answer.
    auto printFailed = std::make_shared<bool>(false);
    openQueuedFilesSequentially(
        paths, false,
        [settings, panels, printFailed](
            PlatformDocument* document, const PlatformDocumentError& error) {
            if (!document || !error.isNull()) {
                *printFailed = true;
                return;
            }
            document->printDocumentWithSettings(settings, panels, [printFailed](bool printed) {
                if (!printed)
                    *printFailed = true;
            });
        },
        [this, printFailed](bool anyFailed) {
            // anyFailed covers files that did not open; printFailed adds those that opened but did
            // not print.
            reply(anyFailed || *printFailed ? Reply::Failure : Reply::Success);
        });
}

void QLPAppDelegate::openQueuedFilesSequentially(const QStringList& paths, bool withReplies,
    DocumentAction action, std::function<void(bool)> done)
{
    // Nothing is called for an empty list, neither action nor done nor reply. Callers that owe an
    // answer must test for it first.
    if (paths.isEmpty())
        return;
    auto run = std::make_shared<OpenRun>();
    run->paths = paths;
    run->withReplies = withReplies;
    run->action = std::move(action);
    run->done = std::move(done);
    run->reply = [this](Reply answer) { reply(answer); };
    RunStep(m_documents, run, 0);
}

void QLPAppDelegate::finishLaunching(
    const QStringList& openPaths, const QStringList& printPaths, bool print)
{
    applicationWillFinishLaunching();
    // The launching flag is normally still false here, so the request is just stored for the next
    // call to pick up. When print is set, openPaths is ignored.
    if (print)
        printFiles(printPaths, QVariantMap(), false);
    else if (!openPaths.isEmpty())
        openFiles(openPaths);
    applicationDidFinishLaunching();
    // An untitled drawing is for a plain start: no files, no printing, nothing reopened, and the
    // preference set to it.
    if (!print && openPaths.isEmpty() && !m_reopenedAutosavedDocuments
        && applicationShouldOpenUntitledFile()) {
        PlatformDocumentError error;
        if (!m_documents->openUntitledDocumentAndDisplay(true, &error))
            m_documents->presentError(error);
    }
}

void QLPAppDelegate::hide()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window that is already minimized is not recorded, so unhide() leaves it as it is.
        if (window->isVisible() && !window->isMinimized()) {
            // The window that has the keyboard comes back in front.
            if (window == QApplication::activeWindow())
                m_hiddenWindows.insert(m_hiddenWindows.begin(), window);
            else
                m_hiddenWindows.push_back(window);
            window->showMinimized();
        }
    }
}

void QLPAppDelegate::unhide()
{
    std::vector<QPointer<QWidget>> windows;
    // Swapping empties the member, so a second call finds nothing to restore.
    windows.swap(m_hiddenWindows);
    QWidget* front = nullptr;
    for (const QPointer<QWidget>& window : windows) {
        // Skips windows that were destroyed in the meantime and those the user has already brought
        // back.
        if (!window || !window->isMinimized())
            continue;
        // Clears just the minimized bit, so a maximized window comes back maximized; showNormal()
        // would lose that.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        // hide() puts the active window at the head of the list, so the first one restored is the
        // one to receive the keyboard.
        if (!front)
            front = window;
    }
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

void QLPAppDelegate::handleHandover(const QStringList& paths, bool hasVisibleWindows)
{
    // Done first, for requests with files too, so hidden windows are back before anything opens.
    // hasVisibleWindows is used as passed in and not measured again.
    unhide();
    if (!paths.isEmpty()) {
        openFiles(paths);
        return;
    }
    if (applicationShouldHandleReopen(hasVisibleWindows) && !hasVisibleWindows
        && applicationShouldOpenUntitledFile()) {
        PlatformDocumentError error;
        if (!m_documents->openUntitledDocumentAndDisplay(true, &error))
            m_documents->presentError(error);
    }
}

void QLPAppDelegate::reply(Reply answer)
{
    // Without a handler the answer is dropped.
    if (m_reply)
        m_reply(answer);
}

void QLPAppDelegate::showAboutWindow()
{
    // Created on first use and kept, so later commands show the same window again.
    if (!m_about)
        m_about = std::make_unique<QLPAboutWindowController>();
    m_about->showWindow();
}

void QLPAppDelegate::showPreferences()
{
    if (!m_preferences)
        m_preferences = std::make_unique<QLLSPreferencesWindowController>();
    if (!m_preferences->window())
        return;
    m_preferences->showWindow();
}

void QLPAppDelegate::showWhatsNew()
{
    // The controller is a temporary that lives until runModal() returns. The template chooser and
    // the welcome window work the same way.
    QLWhatsNewWindowController().runModal();
}

void QLPAppDelegate::showTemplateChooser()
{
    QLTemplateChooserWindowController().runModal();
}

void QLPAppDelegate::showWelcomeToQuillon()
{
    QLWelcomeWindowController().runModal();
}

// Looks in the bundle first and in the help folder second. An empty result means that neither has
// the file.
QString QLPAppDelegate::helpDocumentPath(const QString& name) const
{
    QString path = Bundle::mainBundle().pathForResource(name, QStringLiteral("pdf"));
    // Compiled-in resources cannot be handed to a viewer.
    if (path.startsWith(QLatin1Char(':')))
        path.clear();
    if (path.isEmpty() && !m_helpFolder.isEmpty()) {
        const QString candidate = QDir(m_helpFolder).filePath(name + QStringLiteral(".pdf"));
        if (QFileInfo(candidate).isFile())
            path = candidate;
    }
    return path;
}

void QLPAppDelegate::showHelpDocument(const QString& path, const QString& section)
{
    QUrl url = QUrl::fromLocalFile(path);
    // Viewers that know named destinations open the PDF there: section "support" ends the URL with
    // #nameddest=support.
    if (!section.isEmpty())
        url.setFragment(QStringLiteral("nameddest=") + section);
    // Without a viewer the user can still open the document by hand.
    UrlOpener::open(url, [path] {
        Alert alert;
        alert.style = AlertStyle::Informational;
        alert.messageText
            = tr("No program was found to open \"%1\".").arg(QFileInfo(path).fileName());
        alert.informativeText = tr("The document is at %1").arg(QDir::toNativeSeparators(path));
        AppKitServices::alerts().runModal(alert);
    });
}

void QLPAppDelegate::showManual()
{
    const QString path = helpDocumentPath(QStringLiteral("Quillon Manual"));
    if (path.isEmpty()) {
        // The user sees no message; just the log tells that the manual is missing.
        qWarning("Failed to load User Guide");
        return;
    }
    showHelpDocument(path);
}

void QLPAppDelegate::showKeyboardShortcuts()
{
    const QString path = helpDocumentPath(QStringLiteral("Keyboard Shortcuts"));
    // A missing file is passed over silently, without the warning the manual gives.
    if (!path.isEmpty())
        showHelpDocument(path);
}

void QLPAppDelegate::showManualSection(const QString& section)
{
    const QString path = helpDocumentPath(QStringLiteral("Quillon Manual"));
    if (path.isEmpty()) {
        qWarning("Failed to load User Guide");
        return;
    }
    showHelpDocument(path, section);
}

void QLPAppDelegate::showOnlineSupport()
{
    const QString address = QLURLStringConstants::harbrookHelpAndSupportURLString();
    const QUrl url(address, QUrl::StrictMode);
    // An empty address is let through, since openAddressOrManual() is given a manual section as
    // well. Text without a scheme, such as "support", parses as a relative URL and has to be
    // refused by the second test.
    if (!address.isEmpty() && (!url.isValid() || url.scheme().isEmpty())) {
        qWarning("Failed to create URL to Harbrook Support web page");
        return;
    }
    QLURLStringConstants::openAddressOrManual(address, QStringLiteral("support"));
}

void QLPAppDelegate::terminate()
{
    if (!isTerminateEnabled())
        return;
    m_documents->closeAllDocuments([](bool allClosed) {
        // A drawing that stays open cancels quitting, and the palettes have not been touched yet.
        if (!allClosed)
            return;
        // Quitting closes every window; the palettes go first, through their manager, so
        // that they are not recorded as closed by the user and the next start shows them.
        if (DocumentPalettesManager* palettes = DocumentPalettesManager::shared())
            palettes->dismissPalettesWithDelay(0);
        // Leads to aboutToQuit, and with it to applicationWillTerminate(), which saves the
        // preferences after the palettes have been dismissed.
        QCoreApplication::quit();
    });
}

bool QLPAppDelegate::isModalWindowRunning()
{
    // Both are asked because a session of the modal runner need not show up as Qt's active modal
    // widget.
    return QApplication::activeModalWidget() || AppKitServices::modalRunner().isRunningModal();
}

bool QLPAppDelegate::isTerminateEnabled()
{
    return !isModalWindowRunning();
}

std::optional<bool> QLPAppDelegate::validateMenuItem(UserInterfaceItem& item)
{
    const QString action = item.action();
    if (action == QLatin1String("togglePalettes:")) {
        DocumentPalettesManager* palettes = DocumentPalettesManager::shared();
        const bool floating = palettes && palettes->palettesDisplay();
        // The title is set even when the item ends up disabled. It names what the command would do
        // next.
        item.setTitle(floating && !palettes->visiblePaletteIdentifiers().isEmpty()
                ? tr("Hide Palettes")
                : tr("Show Palettes"));
        // floating is true just when palettes is not null, so the right-hand side is reached with
        // a valid pointer.
        return floating && palettes->globalContext();
    }
    if (action == QLatin1String("terminate:"))
        return isTerminateEnabled();
    if (action == QLatin1String("showPreferences:") || action == QLatin1String("showAboutWindow:")
        || action == QLatin1String("showWhatsNew:")
        || action == QLatin1String("showTemplateChooser:")
        || action == QLatin1String("showWelcomeToQuillon:"))
        return m_didFinishCriticalLaunching && !isModalWindowRunning();
    if (action == QLatin1String("toggleLibrary:") || action == QLatin1String("showHideLibrary:")) {
        // The check mark follows the panel's actual visibility, even while the command is
        // disabled.
        item.setState(
            libraryToggling().isPanelWindowVisible() ? ControlState::On : ControlState::Off);
        return libraryToggling().canToggleLibrary();
    }
    // No value means that this object does not judge the action, which differs from false, a
    // disabled item.
    return std::nullopt;
}

std::optional<bool> QLPAppDelegate::validateToolbarItem(UserInterfaceItem& item)
{
    // The same condition as for the menu item, but no state is set here.
    if (item.action() == QLatin1String("toggleLibrary:")
        || item.action() == QLatin1String("showHideLibrary:"))
        return libraryToggling().canToggleLibrary();
    return std::nullopt;
}
