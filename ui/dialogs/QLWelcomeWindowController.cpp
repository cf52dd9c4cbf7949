/*
 * Builds the start-up window, fills its list of recent documents and runs it modally until an
 * action stops the run. Actions that need another window hide this one first, then either bring it
 * back when the user cancelled or stop the run with code 1 and, where needed, open the document.
 * The recent list is read once; each row shows its texts at once, while its picture is made on a
 * pool thread and handed back through the event queue. Rows, pending flags and records are touched
 * on the main thread, and the icon cache is shared with the workers under its mutex.
 */
#include "ui/dialogs/QLWelcomeWindowController.h"

#include "app/view/QLDocument.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/undo/NewDocumentSetup.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/foundation/Bundle.h"
#include "ui/controls/QLTableView.h"
#include "ui/controls/QLURLStringConstants.h"
#include "ui/controls/UrlOpener.h"
#include "ui/dialogs/NewDocumentSheetSettings.h"
#include "ui/dialogs/QLNewDocumentWindowController.h"
#include "ui/dialogs/QLTemplateChooserWindowController.h"
#include "ui/dialogs/QLWelcomeTableCellView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QPixmap>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Row height in pixels; five rows also set the least height of the list, 5 * 46 = 230.
constexpr int kRowHeight = 46;

// A function-local static is built at the first call, so the source can be set from other start-up
// code whatever the order of static initialisation.
WelcomePreviewSource& DefaultPreviewSource()
{
    static WelcomePreviewSource source;
    return source;
}

std::function<int()>& TemplateChooserRunner()
{
    static std::function<int()> runner;
    return runner;
}

// Runs a new template chooser; 0 when it was cancelled.
int RunTemplateChooser()
{
    // Any code other than 1 counts as cancelled, for the installed runner as for the chooser
    // itself.
    if (const std::function<int()>& run = TemplateChooserRunner())
        return run() == 1 ? 1 : 0;
    return QLTemplateChooserWindowController().runModal() == 1 ? 1 : 0;
}

} // namespace

// The default source is copied here, so a later setDefaultPreviewSource reaches windows made
// afterwards but not this one.
QLWelcomeWindowController::QLWelcomeWindowController()
    : m_previews(defaultPreviewSource())
    , m_icons(std::make_shared<IconCache>())
{
}

QLWelcomeWindowController::~QLWelcomeWindowController()
{
    // Tasks still running finish into the shared cache; their results are dropped.
    m_pool.clear();
    // clear has dropped the tasks not yet started; this waits for the running ones, which hold a
    // plain pointer to this object. Calls they have queued by then are discarded with the object.
    m_pool.waitForDone();
}

void QLWelcomeWindowController::setTemplateChooserRunner(std::function<int()> runner)
{
    TemplateChooserRunner() = std::move(runner);
}

WelcomePreviewSource QLWelcomeWindowController::defaultPreviewSource()
{
    return DefaultPreviewSource();
}

void QLWelcomeWindowController::setDefaultPreviewSource(WelcomePreviewSource source)
{
    DefaultPreviewSource() = std::move(source);
}

void QLWelcomeWindowController::windowDidLoad()
{
    QWidget* w = window();
    w->setWindowTitle(tr("Welcome to Quillon"));
    setMovableByWindowBackground();
    // The filter sees the window's key presses before the window does, which is how Return reaches
    // keyDown.
    w->installEventFilter(this);

    auto* columns = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    auto* title = new QLabel(tr("Welcome to Quillon"), w);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    left->addWidget(title);
    m_versionLabel = new QLabel(w);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    left->addWidget(m_versionLabel);
    left->addSpacing(12);

    auto button = [w, left](const char* name, const QString& text) {
        auto* b = new QPushButton(text, w);
        b->setObjectName(QString::fromLatin1(name));
        // In a QDialog an auto-default button would be pressed by Return, which here opens the
        // selected document.
        b->setAutoDefault(false);
        left->addWidget(b);
        return b;
    };
    QPushButton* blank = button("createBlankDocumentButton", tr("Create a New Drawing"));
    QPushButton* templ = button("openTemplateButton", tr("Start from a Template"));
    QPushButton* open = button("openExistingDrawingButton", tr("Open an Existing Drawing"));
    QPushButton* tutorials = button("onlineTutorialsButton", tr("Watch Video Tutorials"));
    left->addStretch(1);
    m_showOnStartUpButton = new QCheckBox(tr("Show this window when Quillon starts"), w);
    m_showOnStartUpButton->setObjectName(QStringLiteral("showOnStartUpButton"));
    left->addWidget(m_showOnStartUpButton);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* recents = new QLabel(tr("Recent Drawings"), w);
    recents->setObjectName(QStringLiteral("recentDocumentsLabel"));
    right->addWidget(recents);
    m_tableView = new QLTableView(w);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setMinimumSize(320, 5 * kRowHeight);
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rounded selection rows.
    m_tableView->setStyleSheet(QStringLiteral("QTableView::item { border-radius: 6px; }"));
    // The model supplies only the row count and indexes; what a row shows is the cell widget set
    // on its index.
    m_model = new QStandardItemModel(0, 1, m_tableView);
    m_tableView->setModel(m_model);
    right->addWidget(m_tableView, 1);
    m_noRecentsLabel = new QLabel(tr("No Recent Drawings"), w);
    m_noRecentsLabel->setObjectName(QStringLiteral("noRecentsLabel"));
    m_noRecentsLabel->setAlignment(Qt::AlignCenter);
    // Same least size as the table, so the column keeps its width whichever of the two is visible.
    m_noRecentsLabel->setMinimumSize(320, 5 * kRowHeight);
    right->addWidget(m_noRecentsLabel, 1);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), w);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    cancelRow->addWidget(cancel);
    right->addLayout(cancelRow);
    columns->addLayout(right, 1);

    const Bundle& bundle = Bundle::mainBundle();
    m_versionLabel->setText(QStringLiteral("%1 %2").arg(bundle.localizedString(
        QStringLiteral("Version")),
        bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString()));
    // Preference value 0 means the window is shown at start; any other value leaves the box
    // unchecked.
    m_showOnStartUpButton->setChecked(GetWindowAtStartupPreference() == 0);

    // The model's rows and the pending flags must both have their size before the rows are loaded:
    // reloadDataForRow ignores a row beyond the model, and startThumbnail one beyond the flags.
    const int rows = numberOfRowsInTableView();
    m_model->setRowCount(rows);
    m_pending.assign(size_t(rows), false);
    for (int row = 0; row < rows; ++row)
        reloadDataForRow(row);
    m_tableView->setVisible(rows > 0);
    m_noRecentsLabel->setVisible(rows == 0);

    connect(blank, &QPushButton::clicked, this, [this] { onCreateBlankDocument(); });
    connect(templ, &QPushButton::clicked, this, [this] { onOpenTemplate(); });
    connect(open, &QPushButton::clicked, this, [this] { onOpenExistingDrawing(); });
    connect(tutorials, &QPushButton::clicked, this, [this] { onOnlineTutorials(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(m_showOnStartUpButton, &QCheckBox::clicked, this, [this] { onAlwaysShowOnStartUp(); });
    // The cells are widgets laid over the table and do not follow its selection, so each change
    // goes through the rows and recolours them. The cast gives null for a row without a cell.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const std::set<int> selected = m_tableView->selectedRowIndexes();
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (auto* cell = dynamic_cast<QLWelcomeTableCellView*>(
                    m_tableView->indexWidget(m_model->index(row, 0))))
                cell->setSelected(selected.count(row) > 0);
        }
    });
    connect(m_tableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex&) { onDoubleClickDocument(); });
}

// Blocks until stopWithCode ends the run. A cancel with no document open still makes an untitled
// drawing, yet the answer stays 0.
int QLWelcomeWindowController::runModal()
{
    const int code = runModalForWindow();
    // Left with no drawing open, the program keeps a window: an untitled drawing, shown
    // before this one closes.
    PlatformDocumentController* documents = PlatformDocumentController::shared();
    if (code != ModalResponse::OK && documents && documents->documents().empty())
        openBlankDocument();
    close();
    return code == ModalResponse::OK ? 1 : 0;
}

const std::vector<QLRecentDocumentInfo>& QLWelcomeWindowController::recentDocumentInfos()
{
    // Built at the first request and then kept, so a row number means the same document for the
    // life of the window. The flag is set even without a document controller, and the list then
    // stays empty.
    if (!m_recentsBuilt) {
        m_recentsBuilt = true;
        if (PlatformDocumentController* documents = PlatformDocumentController::shared()) {
            for (const QUrl& url : documents->recentDocumentURLs())
                m_recentDocumentInfos.push_back({url, QImage()});
        }
    }
    return m_recentDocumentInfos;
}

int QLWelcomeWindowController::numberOfRowsInTableView() const
{
    // The cast is needed because the first call may fill the list.
    return int(const_cast<QLWelcomeWindowController*>(this)->recentDocumentInfos().size());
}

// The new cell has no parent; the caller must take it, as reloadDataForRow does through
// setIndexWidget. A record without a picture starts its thumbnail task, so making a cell can have
// that side effect.
QLWelcomeTableCellView* QLWelcomeWindowController::tableViewViewForRow(int row)
{
    const auto& infos = recentDocumentInfos();
    if (row < 0 || row >= int(infos.size()))
        return nullptr;
    auto* cell = new QLWelcomeTableCellView;
    const QLRecentDocumentInfo& info = infos[size_t(row)];
    const QFileInfo file(info.url.toLocalFile());
    // Only the last suffix is cut: "plan.v2.abc" shows as "plan.v2".
    cell->titleLabel()->setText(file.completeBaseName());
    cell->subTitleLabel()->setText(QDir::toNativeSeparators(file.absolutePath()));
    cell->setToolTip(QDir::toNativeSeparators(file.absoluteFilePath()));
    if (!info.thumbnail.isNull())
        cell->imageView()->setPixmap(QPixmap::fromImage(info.thumbnail));
    else
        startThumbnail(row);
    return cell;
}

void QLWelcomeWindowController::reloadDataForRow(int row)
{
    if (!m_tableView || !m_model || row < 0 || row >= m_model->rowCount())
        return;
    if (QLWelcomeTableCellView* cell = tableViewViewForRow(row)) {
        cell->setSelected(m_tableView->selectedRowIndexes().count(row) > 0);
        // The table takes ownership of the cell and deletes the one it replaces. The new cell
        // starts unselected, hence the colours set just before.
        m_tableView->setIndexWidget(m_model->index(row, 0), cell);
    }
}

// Queues at most one task per row at a time; the flag is cleared when the result arrives on the
// main thread.
void QLWelcomeWindowController::startThumbnail(int row)
{
    if (size_t(row) >= m_pending.size() || m_pending[size_t(row)])
        return;
    m_pending[size_t(row)] = true;
    // The task works on its own copies, so the worker never reads the records or m_previews while
    // the main thread may use them.
    const QUrl url = m_recentDocumentInfos[size_t(row)].url;
    const WelcomePreviewSource previews = m_previews;
    const std::shared_ptr<IconCache> icons = m_icons;
    // The destructor waits for the pool, so the window outlives its tasks.
    QLWelcomeWindowController* self = this;
    m_pool.start([self, row, url, previews, icons] {
        const int side = RecentDocumentThumbnailSize;
        QImage image;
        if (previews.thumbnail)
            image = previews.thumbnail(url, QSize(side, side));
        // Without a preview the icon of the file type is used, looked up by the last suffix:
        // "a.tar.gz" asks for "gz".
        if (image.isNull()) {
            const QString extension = QFileInfo(url.path()).suffix();
            // The lock is held while the icon is made too, so two rows of one type cannot both
            // make it: the second waits and then finds it, counting a hit.
            QMutexLocker lock(&icons->mutex);
            const auto found = icons->icons.constFind(extension);
            if (found != icons->icons.cend()) {
                image = *found;
                ++icons->hits;
            } else if (previews.icon) {
                image = previews.icon(extension);
                // A null icon is not stored, so the next task for that extension asks the source
                // again.
                if (!image.isNull())
                    icons->icons.insert(extension, image);
            }
        }
        // Back on the main thread: the record takes the picture and the row shows it.
        QMetaObject::invokeMethod(
            self,
            [self, row, url, image] {
                if (size_t(row) >= self->m_recentDocumentInfos.size())
                    return;
                // Cleared before the checks below, so that a row whose picture failed can be tried
                // again by a later reload.
                self->m_pending[size_t(row)] = false;
                QLRecentDocumentInfo& info = self->m_recentDocumentInfos[size_t(row)];
                // A null image must not lead to a reload: the new cell would find no thumbnail,
                // start another task and so go on without end.
                if (image.isNull() || info.url != url)
                    return;
                info.thumbnail = image;
                self->reloadDataForRow(row);
            },
            Qt::QueuedConnection);
    });
}

// Call on the main thread. A task posts its result before it ends, so once the pool is done the
// results are in the queue and are delivered here directly, without running an event loop.
void QLWelcomeWindowController::waitForThumbnails()
{
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// Returns a copy taken under the lock, so the caller can read it while workers go on adding icons.
QHash<QString, QImage> QLWelcomeWindowController::fileIconsMap() const
{
    QMutexLocker lock(&m_icons->mutex);
    return m_icons->icons;
}

int QLWelcomeWindowController::fileIconCacheHits() const
{
    QMutexLocker lock(&m_icons->mutex);
    return m_icons->hits;
}

// Compares the typed text, not the key code: the text must be a single UTF-16 unit equal to key.
bool QLWelcomeWindowController::isEventSentWithKey(const QKeyEvent* event, char16_t key)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    // The keypad's Enter sends a carriage return as well; it is another key.
    if (event->key() == Qt::Key_Enter)
        return false;
    const QString text = event->text();
    return text.size() == 1 && text.at(0).unicode() == key;
}

// 13 is the carriage return that Return types. The key counts as handled even when no row is
// selected and nothing opens.
bool QLWelcomeWindowController::keyDown(QKeyEvent* event)
{
    if (!isEventSentWithKey(event, 13))
        return false;
    onDoubleClickDocument();
    return true;
}

bool QLWelcomeWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Asks whether the window is loaded before calling window(), since events may be filtered
    // while there is none to compare with.
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::KeyPress
        && keyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QLPShellWindowController::eventFilter(watched, event);
}

void QLWelcomeWindowController::orderOut()
{
    // Hidden, not ended: the modal run goes on while the other window runs.
    m_orderedOut = true;
    QWidget* w = window();
    // Set before hiding, and in orderFront removed after showing, so the window is never hidden
    // without the mark while it waits for the other window.
    w->setProperty(kModalOrderedOutProperty, true);
    w->hide();
}

void QLWelcomeWindowController::orderFront()
{
    m_orderedOut = false;
    QWidget* w = window();
    w->show();
    w->setProperty(kModalOrderedOutProperty, false);
    w->raise();
    w->activateWindow();
}

// Ends the modal run: 1 becomes OK, anything else Cancel. The mark goes first, though the window
// itself is not shown again, so an action that succeeded after orderOut does not flash it.
void QLWelcomeWindowController::stopWithCode(int code)
{
    m_orderedOut = false;
    window()->setProperty(kModalOrderedOutProperty, false);
    AppKitServices::modalRunner().stopModal(code == 1 ? ModalResponse::OK : ModalResponse::Cancel);
}

// The New Document window leaves its choices in the shared sheet settings, from which
// openBlankDocument reads them; only its code is used here.
void QLWelcomeWindowController::onCreateBlankDocument()
{
    orderOut();
    const int code = QLNewDocumentWindowController().runModal();
    if (code != 1) {
        orderFront();
        return;
    }
    stopWithCode(1);
    // Before this window goes: with no window left the program would end.
    openBlankDocument();
}

// Nothing is opened here after a choice, because the chooser has already handed the entry to the
// document controller.
void QLWelcomeWindowController::onOpenTemplate()
{
    orderOut();
    if (RunTemplateChooser() != 1) {
        orderFront();
        return;
    }
    stopWithCode(1);
}

void QLWelcomeWindowController::onOpenExistingDrawing()
{
    PlatformDocumentController* documents = PlatformDocumentController::shared();
    if (!documents)
        return;
    orderOut();
    // An empty list means that nothing was picked, and the window comes back. Of several files
    // only the first is opened.
    const QList<QUrl> urls = documents->URLsFromRunningOpenPanel();
    if (urls.isEmpty()) {
        orderFront();
        return;
    }
    stopWithCode(1);
    openDocumentAtURL(urls.front());
}

void QLWelcomeWindowController::onOnlineTutorials()
{
    // A link: the window stays.
    QLURLStringConstants::openAddressOrManual(
        QLURLStringConstants::harbrookVideoTutorialsURLString(), QStringLiteral("tutorials"));
}

void QLWelcomeWindowController::onAlwaysShowOnStartUp()
{
    if (!m_showOnStartUpButton)
        return;
    // Checked is stored as 0 and unchecked as 2, matching the test for 0 when the window loads.
    GetPreferences().SetWindowAtStartup(m_showOnStartUpButton->isChecked() ? 0 : 2);
}

// Reached by a double click and by Return. It goes by the selected row rather than the clicked
// index, and does nothing when no row is selected.
void QLWelcomeWindowController::onDoubleClickDocument()
{
    if (!m_tableView)
        return;
    const int row = m_tableView->selectedRow();
    const auto& infos = recentDocumentInfos();
    if (row < 0 || row >= int(infos.size()))
        return;
    const QUrl url = infos[size_t(row)].url;
    stopWithCode(1);
    openDocumentAtURL(url);
}

void QLWelcomeWindowController::onCancel()
{
    stopWithCode(0);
}

void QLWelcomeWindowController::openBlankDocument()
{
    PlatformDocumentController* documents = PlatformDocumentController::shared();
    if (!documents)
        return;
    PlatformDocumentError error;
    // Made without being displayed, so that the settings are in place before its windows are
    // created and shown at the end.
    std::shared_ptr<PlatformDocument> document
        = documents->openUntitledDocumentAndDisplay(false, &error);
    if (!document)
        return;
    auto* drawing = dynamic_cast<QLDocument*>(document.get());
    if (drawing && drawing->cDocument()) {
        const NewDocumentSheetSettings& settings = GetNewDocumentSheetSettings();
        ApplyNewDocumentSettings(MakeNewDocumentChoices(settings), drawing->cDocument()->document());
        // The page the sheet names; a blank drawing so set up has nothing to save yet.
        if (settings.fPrintInfo.isValid()) {
            // Setting the print info may mark the drawing as edited. The mark is cleared only if
            // it was not there before, so an earlier change is not lost.
            const bool edited = drawing->isDocumentEdited();
            DocumentPrintInfo info = drawing->printInfo();
            info.pageFormat = settings.fPrintInfo;
            drawing->setPrintInfo(info);
            if (!edited)
                drawing->updateChangeCount(ChangeCleared);
        }
    }
    document->makeWindowControllers();
    document->showWindows();
}

void QLWelcomeWindowController::openDocumentAtURL(const QUrl& url)
{
    PlatformDocumentController* documents = PlatformDocumentController::shared();
    if (url.isEmpty() || !documents)
        return;
    // The outcome arrives in the callback, which may outlast this call; it captures the controller
    // pointer and nothing of the welcome window.
    documents->openDocumentWithContentsOfURL(url, true,
        [documents](std::shared_ptr<PlatformDocument>, bool, const PlatformDocumentError& error) {
            if (!error.isNull())
                documents->presentError(error);
        });
}
