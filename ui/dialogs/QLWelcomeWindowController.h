#pragma once

#include "ui/controls/QLTableView.h"
#include "ui/dialogs/QLPShellWindowController.h"
#include "ui/dialogs/QLRecentDocumentInfo.h"

#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLWelcomeTableCellView;
class QStandardItemModel;

// Where the welcome window's pictures come from. Both are called on worker threads.
struct WelcomePreviewSource {
    // A preview of the file within the size, or a null image.
    std::function<QImage(const QUrl& url, QSize size)> thumbnail;
    // The icon of a file type, or a null image.
    std::function<QImage(const QString& extension)> icon;
};

// The modal start-up window: the version, a start-up check box, the recent documents with
// small previews, and the ways on (a blank drawing through the New Document window, the
// template chooser, the Open panel, the tutorials page). runModal answers 1 when the user went
// on, 0 when cancelled.
class QLWelcomeWindowController : public QLPShellWindowController {
    Q_OBJECT

public:
    static constexpr int RecentDocumentThumbnailSize = 36;

    QLWelcomeWindowController();
    ~QLWelcomeWindowController() override;

    QString windowNibName() const override { return QStringLiteral("QLWelcomeWindowController"); }

    // The pictures of the recent documents; set before the window loads.
    void setPreviewSource(WelcomePreviewSource source) { m_previews = std::move(source); }
    // What new windows start with (none by default: rows without pictures); the program sets
    // the document previews.
    static WelcomePreviewSource defaultPreviewSource();
    static void setDefaultPreviewSource(WelcomePreviewSource source);
    // Runs the template chooser in place of a new QLTemplateChooserWindowController (its code:
    // 1 chosen, 0 cancelled); none restores that.
    static void setTemplateChooserRunner(std::function<int()> runner);

    int runModal();

    // --- Actions
    void onCreateBlankDocument();
    void onOpenTemplate();
    void onOpenExistingDrawing();
    void onOnlineTutorials();
    void onAlwaysShowOnStartUp();
    void onDoubleClickDocument();
    void onCancel();

    // A new untitled drawing with the New Document window's settings, shown; nothing when
    // none is made.
    static void openBlankDocument();
    // Opens the file with the document controller, which presents a failure.
    static void openDocumentAtURL(const QUrl& url);

    // Return opens the selected document; every other key is left to the window.
    bool keyDown(QKeyEvent* event);
    // Whether the key event's text, modifiers aside, is exactly the one character.
    static bool isEventSentWithKey(const QKeyEvent* event, char16_t key);

    // --- The list
    int numberOfRowsInTableView() const;
    QLWelcomeTableCellView* tableViewViewForRow(int row);
    // Makes the row's cell again (after its thumbnail arrived).
    void reloadDataForRow(int row);
    const std::vector<QLRecentDocumentInfo>& recentDocumentInfos();
    // Waits for the thumbnail tasks started so far and applies what they made (tests).
    void waitForThumbnails();
    // The icon cache by extension, and how often a task found its icon there.
    QHash<QString, QImage> fileIconsMap() const;
    int fileIconCacheHits() const;

    QLabel* versionLabel() const { return m_versionLabel; }
    QCheckBox* showOnStartUpButton() const { return m_showOnStartUpButton; }
    QLTableView* tableView() const { return m_tableView; }
    QLabel* noRecentsLabel() const { return m_noRecentsLabel; }
    // Whether the window is ordered out while another window of its run is up.
    bool isOrderedOut() const { return m_orderedOut; }

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct IconCache {
        QMutex mutex;
        QHash<QString, QImage> icons;
        int hits = 0;
    };

    void orderOut();
    void orderFront();
    void stopWithCode(int code);
    void startThumbnail(int row);

    WelcomePreviewSource m_previews;
    std::shared_ptr<IconCache> m_icons;
    std::vector<QLRecentDocumentInfo> m_recentDocumentInfos;
    bool m_recentsBuilt = false;
    std::vector<bool> m_pending;
    QThreadPool m_pool;
    QPointer<QLabel> m_versionLabel;
    QPointer<QCheckBox> m_showOnStartUpButton;
    QPointer<QLTableView> m_tableView;
    QPointer<QLabel> m_noRecentsLabel;
    QStandardItemModel* m_model = nullptr;
    bool m_orderedOut = false;
};
