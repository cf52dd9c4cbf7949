/*
 * Builds the library panel window on first request and joins the navigator, which picks the
 * libraries, to the browser, which shows their items. Toolbar, menu and shortcut actions are
 * forwarded to the browser, while the navigator reaches the same browser by calling back through
 * its delegate. An event filter on the window turns Qt show, hide, close and minimise events into
 * pane calls, saved geometry and visibility notifications. The pane controllers own their views
 * although the splitter parents them, so teardown must detach the panes before the window goes.
 */
#include "ui/library/QLPLibraryPanelController.h"

#include "ui/library/QLPLibraryPanelBrowser.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

void QLLibrarySidebarSplitViewItem::addTo(QSplitter* splitter, int index)
{
    // insertWidget gives the splitter the pane as a child, so the collapsible flag can be set only
    // after it, by looking up the index the pane really got.
    splitter->insertWidget(index, m_view);
    splitter->setCollapsible(splitter->indexOf(m_view), false);
}

// Geometry and divider are stored under separate keys built from the same autosave name, so
// renaming kAutosaveName drops both saved values.
QString QLPLibraryPanelController::frameKey()
{
    return QStringLiteral("NSWindow Frame ") + QLatin1String(kAutosaveName);
}

QString QLPLibraryPanelController::dividerKey()
{
    return QStringLiteral("NSSplitView Subview Frames ") + QLatin1String(kAutosaveName);
}

std::unique_ptr<QLPLibraryPanelController> QLPLibraryPanelController::makeLibraryPanelController()
{
    // Relies on the factory that RegisterLibraryPanelController puts in the registry under the
    // same identifier. The caller owns the result.
    return ControllerRegistry::shared().make<QLPLibraryPanelController>(
        QString::fromLatin1(kIdentifier));
}

QLPLibraryPanelController::QLPLibraryPanelController(QLLibrary* manager)
    : m_navigator(std::make_unique<QLPLibraryPanelNavigator>(manager))
    , m_browser(std::make_unique<QLPLibraryPanelBrowser>(manager))
{
    // The selector text has to match the one validateMenuItem tests, so that the action and its
    // enabled state stay together.
    addAction(QStringLiteral("paste:"), [this](const ActionSender&) { paste(); });
}

QLPLibraryPanelController::~QLPLibraryPanelController()
{
    // Removed first, so that closing down the window cannot run eventFilter on a controller that
    // is half destroyed.
    if (m_window)
        m_window->removeEventFilter(this);
    AppKitServices::notificationCenter().removeObserver(this);
    // The panes belong to their controllers, not to the splitter.
    if (m_splitView) {
        // A QSplitter deletes its children. Without this step, destroying the window would delete
        // the views that the pane controllers delete again later. It must stay ahead of
        // m_window.reset().
        for (QWidget* pane : {m_navigator->view(), m_browser->view()})
            pane->setParent(nullptr);
    }
    m_window.reset();
}

QWidget* QLPLibraryPanelController::window()
{
    // windowDidLoad assigns m_window in its first statement, so a nested call to window() during
    // the build returns the unfinished window and does not start a second one.
    if (!m_window)
        windowDidLoad();
    return m_window.get();
}

void QLPLibraryPanelController::windowDidLoad()
{
    // Floating above the document windows.
    m_window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    m_window->setObjectName(QStringLiteral("QLLibraryPanel"));
    m_window->setWindowTitle(tr("Library"));
    // The unique_ptr owns the window, so closing may only hide it. With delete-on-close Qt would
    // free it behind the pointer.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    setResponderWidget(m_window.get());
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QToolBar(m_window.get());
    toolbar->setObjectName(QStringLiteral("toolbar"));
    auto* slider = new QSlider(Qt::Horizontal, toolbar);
    slider->setObjectName(QStringLiteral("zoomSlider"));
    slider->setRange(0, 100);
    slider->setMaximumWidth(120);
    slider->setToolTip(tr("Tile Size"));
    // Set before valueChanged is connected, so showing the stored zoom neither writes the defaults
    // nor reloads tiles. A factor of 0.375 becomes 37.5 and rounds to 38.
    slider->setValue(int(std::lround(double(m_browser->zoomFactor()) * 100)));
    // Slider steps are whole percent: position 45 is stored and applied as 0.45.
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        const float zoom = float(value) / 100.0f;
        UserDefaults::standardUserDefaults().setDouble(
            double(zoom), QLPLibraryPanelBrowser::sliderValueKey());
        onChangeZoom(zoom);
    });
    toolbar->addWidget(slider);
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    auto* search = new QLineEdit(toolbar);
    search->setObjectName(QStringLiteral("Search Field"));
    search->setPlaceholderText(tr("Search"));
    search->setClearButtonEnabled(true);
    search->setMaximumWidth(200);
    connect(search, &QLineEdit::textChanged, this, &QLPLibraryPanelController::searchTextDidChange);
    toolbar->addWidget(search);
    layout->addWidget(toolbar);
    // Held as QPointers because the window owns these widgets; they read null once it is
    // destroyed.
    m_zoomSlider = slider;
    m_searchField = search;

    auto* split = new QSplitter(Qt::Horizontal, m_window.get());
    split->setObjectName(QStringLiteral("splitView"));
    split->setChildrenCollapsible(false);
    m_sidebar = QLLibrarySidebarSplitViewItem(m_navigator->view());
    m_sidebar.addTo(split, 0);
    split->addWidget(m_browser->view());
    split->setStretchFactor(1, 1);
    // The widths add up to the 640 of the default window size below. A saved divider state
    // replaces them.
    split->setSizes({200, 440});
    layout->addWidget(split, 1);
    m_splitView = split;
    // From here on the navigator can reach the browser; until a delegate is set, its selections
    // change no tiles.
    m_navigator->setDelegate(this);
    if (QListView* grid = m_browser->collectionView()) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QListView::customContextMenuRequested, this,
            &QLPLibraryPanelController::showContextMenu);
    }

    // Ctrl+V pastes copied shapes as an item; a field being typed in takes its own.
    auto* paste = new QAction(tr("Paste"), m_window.get());
    paste->setObjectName(QStringLiteral("pasteItem"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WindowShortcut);
    // The local action hides the method of the same name, hence the explicit this.
    connect(paste, &QAction::triggered, this, [this] { this->paste(); });
    m_window->addAction(paste);

    // The default size comes first, so that it stays in force when no geometry was saved and is
    // overridden when one was.
    m_window->resize(640, 420);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QByteArray frame = defaults.dataForKey(frameKey());
    if (!frame.isEmpty())
        m_window->restoreGeometry(frame);
    const QByteArray divider = defaults.dataForKey(dividerKey());
    if (!divider.isEmpty())
        split->restoreState(divider);
    // Installed last, so the resizing and restoring above are not seen by eventFilter.
    m_window->installEventFilter(this);
}

QLPLibraryPanelBrowser* QLPLibraryPanelController::browser()
{
    return m_browser.get();
}

// Shows, fits and raises the panel, then lets the navigator restore its selection. That last step
// has to follow show(), because the navigator ignores selection changes while its window is not
// visible.
void QLPLibraryPanelController::showWindow()
{
    QWidget* panel = window();
    panel->show();
    // A frame saved on a larger screen, or first placed below the bottom edge, comes inside
    // the screen's available area (once shown, with the frame the desktop gives it).
    const QRect frame = panel->frameGeometry();
    // With no screen found for the frame, the panel stays where it is.
    if (const std::optional<QRect> screen = AppKitServices::screens().visibleFrameForRect(frame)) {
        const QRect kept = ConstrainFrameToScreen(frame, *screen);
        if (kept != frame) {
            // The kept size includes the window border but resize() does not, so only the
            // difference is taken off. With a frame of 660 by 460 kept at 660 by 400, a content
            // size of 640 by 430 becomes 640 by 370.
            panel->resize(panel->size() - (frame.size() - kept.size()));
            panel->move(kept.topLeft());
        }
    }
    panel->raise();
    m_navigator->viewDidAppear();
}

// Hiding sends no Close event, so m_isOpened keeps its value and no visibility notification is
// posted. The Hide event still saves the frame.
void QLPLibraryPanelController::orderOut()
{
    if (m_window)
        m_window->hide();
}

void QLPLibraryPanelController::close()
{
    if (m_window)
        m_window->close();
}

void QLPLibraryPanelController::saveFrame() const
{
    // Without a window there is nothing to save, and the values stored earlier stay as they are.
    if (!m_window)
        return;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(m_window->saveGeometry(), frameKey());
    if (m_splitView)
        defaults.setObject(m_splitView->saveState(), dividerKey());
}

void QLPLibraryPanelController::postVisibilityDidChange()
{
    AppKitServices::notificationCenter().post(QString::fromLatin1(kVisibilityDidChange), this);
}

// Runs from the Close event, while the window is still on screen. The timer has this controller as
// its context, so the post is dropped if the controller is destroyed first.
void QLPLibraryPanelController::windowWillClose()
{
    m_isOpened = false;
    saveFrame();
    // Observers read the window's visibility: tell them once it is gone.
    QTimer::singleShot(0, this, [this] { postVisibilityDidChange(); });
}

void QLPLibraryPanelController::windowDidMiniaturize()
{
    postVisibilityDidChange();
}

void QLPLibraryPanelController::windowDidDeminiaturize()
{
    postVisibilityDidChange();
}

// Watches the panel window and swallows only a plain Escape; other events go on to the window
// after their side effects here.
bool QLPLibraryPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // Escape that no control took closes the window, as its close box does.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                // This sends a Close event back through this same filter, so Escape also runs
                // windowWillClose.
                m_window->close();
                return true;
            }
            break;
        }
        case QEvent::Close:
            windowWillClose();
            break;
        // The first show asks for no reload, as m_appeared is still false. Later shows need one,
        // because viewWillDisappear stopped the panes from following changes.
        case QEvent::Show:
            m_navigator->viewWillAppear();
            m_browser->viewWillAppear();
            // Item changes while hidden were not followed.
            if (m_appeared)
                m_browser->reloadItems();
            m_appeared = true;
            break;
        // Reached by orderOut as well as by closing, so the frame is saved on both paths.
        case QEvent::Hide:
            saveFrame();
            // The panes follow the libraries only while they are on screen.
            m_navigator->viewWillDisappear();
            m_browser->viewWillDisappear();
            break;
        case QEvent::WindowStateChange: {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            // Old and new states are compared because this event also reports maximising and
            // activation; only a change of the minimised bit may post.
            const bool was = change->oldState() & Qt::WindowMinimized;
            const bool now = m_window->windowState() & Qt::WindowMinimized;
            if (!was && now)
                windowDidMiniaturize();
            else if (was && !now)
                windowDidDeminiaturize();
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void QLPLibraryPanelController::searchTextDidChange(const QString& text)
{
    if (QLPLibraryPanelBrowser* shown = browser()) {
        // The criteria must be in place before the reload that applies them.
        shown->setSearchCriteria(text);
        shown->reloadItems();
    }
}

void QLPLibraryPanelController::onChangeZoom(float value)
{
    if (QLPLibraryPanelBrowser* shown = browser()) {
        shown->setZoomFactor(value);
        // A new tile size leaves the set of items alone, so only the visible ones are reloaded,
        // unlike after a search.
        shown->reloadVisibleItems();
    }
}

void QLPLibraryPanelController::onRename()
{
    if (QLPLibraryPanelBrowser* shown = browser())
        shown->beginRenamingSelectedItem();
}

bool QLPLibraryPanelController::canRename()
{
    QLPLibraryPanelBrowser* shown = browser();
    return shown && shown->canRenameSelectedItem();
}

// Rename and Paste depend on the browser's selection and the pasteboard; any other action that
// gets here is reported as enabled.
std::optional<bool> QLPLibraryPanelController::validateMenuItem(UserInterfaceItem& item)
{
    if (item.action() == QLatin1String("onRename:"))
        return canRename();
    if (item.action() == QLatin1String("paste:"))
        return canPaste();
    return true;
}

bool QLPLibraryPanelController::canPaste()
{
    QLPLibraryPanelBrowser* shown = browser();
    return shown && shown->canPasteItem(*Pasteboard::general());
}

void QLPLibraryPanelController::paste()
{
    if (QLPLibraryPanelBrowser* shown = browser())
        shown->pasteItem(*Pasteboard::general());
}

void QLPLibraryPanelController::showContextMenu(const QPoint& at)
{
    QListView* grid = m_browser->collectionView();
    if (!grid)
        return;
    auto* menu = new QMenu(grid);
    menu->setObjectName(QStringLiteral("browserMenu"));
    // popup() returns at once, so the menu cannot be deleted here and frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* rename = menu->addAction(tr("Rename"), this, [this] { onRename(); });
    rename->setObjectName(QStringLiteral("onRename:"));
    rename->setEnabled(canRename());
    // The browser is the context object, so the connection ends with it.
    QAction* remove = menu->addAction(
        tr("Delete"), m_browser.get(), [this] { m_browser->deleteSelectedItems(); });
    remove->setObjectName(QStringLiteral("deleteBackward:"));
    QAction* paste = menu->addAction(tr("Paste"), this, [this] { this->paste(); });
    paste->setObjectName(QStringLiteral("paste:"));
    paste->setEnabled(canPaste());
    // The point arrives in the coordinates of the grid's viewport, not of the grid itself.
    menu->popup(grid->viewport()->mapToGlobal(at));
}

void RegisterLibraryPanelController()
{
    // Controllers made this way get no manager, so their navigator uses QLLibrary::shared(). The
    // cast is needed because the class has several bases and the factory returns a QObject
    // pointer.
    ControllerRegistry::shared().registerFactory(
        QString::fromLatin1(QLPLibraryPanelController::kIdentifier),
        [] { return static_cast<QObject*>(new QLPLibraryPanelController()); });
}
