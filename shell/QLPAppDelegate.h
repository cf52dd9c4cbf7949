#pragma once

#include "platform/appkit/PlatformDocumentError.h"
#include "platform/appkit/Responder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LibraryPanelToggling;
class PlatformDocument;
class QLDocumentController;
class QLPLibraryPanelController;
class QLLSPreferencesWindowController;
class QLPAboutWindowController;

// The application's delegate: the launch sequence, the requests to open and print files
// (queued while launching), reopening, writing the preferences at the end, its own commands
// and their validation, and the about and preferences windows, made once on first use.
class QLPAppDelegate : public QObject, public Responder {
    Q_OBJECT

public:
    enum class Reply { Success, Cancel, Failure };
    enum class PrintReply { Success, Cancel, Failure, ReplyLater };
    using DocumentAction
        = std::function<void(PlatformDocument* document, const PlatformDocumentError& error)>;

    static constexpr const char* kFirstLaunchKey = "FirstLaunch";

    explicit QLPAppDelegate(QLDocumentController* documents);
    ~QLPAppDelegate() override;

    QLDocumentController* documentController() const { return m_documents; }

    // Where the answers to open and print requests go (the program's exit status for --print).
    void setReplyHandler(std::function<void(Reply)> handler) { m_reply = std::move(handler); }
    // A folder searched for the help documents after the bundle.
    void setHelpDocumentsFolder(const QString& folder) { m_helpFolder = folder; }

    // --- Platform callbacks
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    bool applicationShouldOpenUntitledFile() const;
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    void openFiles(const QStringList& paths);
    PrintReply printFiles(
        const QStringList& paths, const QVariantMap& settings, bool showPrintPanels);

    // The platform's side of launching: will finish, the queued request, did finish, then an
    // untitled drawing when no file was asked for and the start-up preference wants one.
    void finishLaunching(
        const QStringList& openPaths, const QStringList& printPaths = {}, bool print = false);
    // Another launch handed these paths over; none is the reopen request. Either shows again
    // the windows that Hide put away.
    void handleHandover(const QStringList& paths, bool hasVisibleWindows);
    // Hide: every shown window goes to the taskbar; unhide brings those back, the first in
    // front.
    void hide();
    void unhide();

    bool applicationDidFinishCriticalLaunching() const { return m_didFinishCriticalLaunching; }
    const std::optional<QStringList>& filesToOpenPending() const { return m_filesToOpenPending; }
    const std::optional<QStringList>& filesToPrintPending() const { return m_filesToPrintPending; }

    // Opens the paths one after another, the next from the previous one's completion. With
    // replies, one reply follows the last completion: failure when any file failed.
    void openQueuedFilesSequentially(const QStringList& paths, bool withReplies,
        DocumentAction action = {}, std::function<void(bool anyFailed)> done = {});

    // --- Commands
    void showAboutWindow();
    void showPreferences();
    void showWhatsNew();
    void showTemplateChooser();
    void showWelcomeToQuillon();
    void showManual();
    void showKeyboardShortcuts();
    void showOnlineSupport();
    // The manual at a named section, where a page of the maker has no address.
    void showManualSection(const QString& section);
    void terminate();

    QLPAboutWindowController* aboutWindowController() const { return m_about.get(); }
    QLLSPreferencesWindowController* preferencesWindowController() const
    {
        return m_preferences.get();
    }

    // The Library command's panel, none before the first command.
    QLPLibraryPanelController* libraryPanel() const;
    LibraryPanelToggling& libraryToggling();

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;
    std::optional<bool> validateToolbarItem(UserInterfaceItem& item) override;

    // Whether Quit may run now: not while a modal window runs.
    static bool isTerminateEnabled();
    static bool isModalWindowRunning();

private:
    void openStartupWindow();
    // Offers the drawings that automatic saving kept when an earlier run ended without closing
    // them, and reopens them as the user chooses; whether any was reopened.
    bool reopenAutosavedDocuments();
    void processQueue();
    QString helpDocumentPath(const QString& name) const;
    // Opens the help document in the desktop's viewer, or tells where it is when none opens.
    // The document in the desktop's viewer, at a named section when one is given.
    void showHelpDocument(const QString& path, const QString& section = {});
    void reply(Reply reply);

    QLDocumentController* m_documents;
    bool m_didFinishCriticalLaunching = false;
    bool m_reopenedAutosavedDocuments = false;
    std::optional<QStringList> m_filesToOpenPending;
    std::optional<QStringList> m_filesToPrintPending;
    std::optional<QVariantMap> m_settingsToPrintFilesPending;
    bool m_showPrintPanelsOnPrintFilesPending = false;
    std::unique_ptr<QLPAboutWindowController> m_about;
    std::unique_ptr<QLLSPreferencesWindowController> m_preferences;
    std::unique_ptr<LibraryPanelToggling> m_library;
    std::function<void(Reply)> m_reply;
    QString m_helpFolder;
    std::vector<QPointer<QWidget>> m_hiddenWindows;
};
