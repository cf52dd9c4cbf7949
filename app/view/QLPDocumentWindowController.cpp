/*
 * Builds and runs the window around one drawing: the splitter with the left pane and the drawing,
 * the toolbar, the menu bar and the title. The constructor assembles the widgets, and
 * setDocument() then attaches the drawing's view, fills the zoom field and subscribes to the
 * engine's notifications, which from then on keep title, zoom and toggle buttons current. Window
 * placement is worked out on outer frames, with a later correction once the real frame is known.
 * Keyboard focus that is left with the menu bar or with nobody returns to the drawing.
 * windowWillClose() undoes the subscriptions and detaches the drawing, once per document.
 */
#include "app/view/QLPDocumentWindowController.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/FrameNotifications.h"
#include "app/view/PanelFactories.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLPContextualMenuManager.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "app/view/QLPToolbarItem.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/WindowNotifications.h"
#include "platform/appkit/WindowTracker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr char kShowSizeDidChange[] = "ShowSizeDidChange";
constexpr char kLibraryVisibilityDidChange[] = "QLLibraryVisibilityDidChange";
// This is 6.25 percent, the same factor at which the list in buildZoomList() starts.
constexpr double kMinimumZoom = 0.0625;

std::function<QMenuBar*()>& MenuBarMaker()
{
    // The constructor reads the maker once, so it has to be set before a window controller is
    // created.
    static std::function<QMenuBar*()> maker;
    return maker;
}

std::function<bool()>& LibraryVisibility()
{
    static std::function<bool()> provider;
    return provider;
}

// The outlet doubles as the button's object name and as the key that toggleState() compares, so a
// new row also needs a branch there.
struct ToggleRow {
    const char* outlet;
    const char* label;
    const char* action;
    const char* notification; // engine notification that refreshes it, none for the others
};

// The table gives the toolbar its buttons and their order, and processNotification() looks up in
// it which button to refresh. The two rows without an engine notification are refreshed by the
// observers that subscribe() adds.
const ToggleRow kToggleRows[] = {
    {"gridLinesButton", "Grid", "showHideGridLines:", kDocumentShowGridLinesDidChange},
    {"pageBreakButton", "Page Breaks", "showHidePageBreaks:", kDocumentShowPageBreakDidChange},
    {"guideLinesButton", "Guides", "onShowHideGuideLines:", kDocumentShowGuideLinesDidChange},
    {"snapToObjectButton", "Snap to Objects", "toggleSnapToObjects:",
        kDocumentSnapToObjectsDidChange},
    {"snapToGuidesButton", "Snap to Guides", "toggleSnapToGuides:",
        kDocumentSnapToGuidesDidChange},
    {"smartSnapButton", "Smart Snap", "toggleSmartSnap:", kDocumentSmartSnapDidChange},
    {"crossCursorButton", "Cross Cursor", "crossCursor:", kFrameUseCrossCursorDidChange},
    {"showSizeButton", "Show Size", "showSize:", nullptr},
    {"rulersButton", "Rulers", "onRulers:", kFrameShowRulersDidChange},
    {"libraryButton", "Library", "showHideLibrary:", nullptr},
};

} // namespace

// --- Zoom formatter

ZoomNumberFormatter::ZoomNumberFormatter(QLocale locale)
    : m_locale(std::move(locale))
{
    // Large zooms are written without a thousands separator, as in "3200.0%".
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

QString ZoomNumberFormatter::stringFromNumber(double percent) const
{
    if (!std::isfinite(percent))
        return QString();
    // Two decimals are written, then a final zero is dropped: 100 gives "100.0%", 12.5 gives
    // "12.5%" and 6.25 stays "6.25%".
    QString text = m_locale.toString(percent, 'f', 2);
    // At least one fraction digit, at most two.
    if (text.endsWith(m_locale.zeroDigit()))
        text.chop(m_locale.zeroDigit().size());
    return text + m_locale.percent();
}

std::optional<double> ZoomNumberFormatter::numberFromString(const QString& text) const
{
    QString number = text.trimmed();
    // The percent sign is required here; onZoom() handles a bare number itself. Space before the
    // sign is accepted, so "50 %" reads as 50.
    if (!number.endsWith(m_locale.percent()))
        return std::nullopt;
    number.chop(m_locale.percent().size());
    bool ok = false;
    const double value = m_locale.toDouble(number.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// --- Window placement

QRect CascadeFrame(QRect frame, const QList<QRect>& others, const QRect& available, int step)
{
    // A place is taken only if both corner distances are below the step. With a step of 20, a
    // frame at (100, 100) collides with one at (110, 105) but not with one at (100, 120).
    const auto taken = [&](const QRect& f) {
        for (const QRect& other : others) {
            if (std::abs(other.left() - f.left()) < step && std::abs(other.top() - f.top()) < step)
                return true;
        }
        return false;
    };
    // Clipping at the screen's edge may shrink the window to half its original size, and no
    // further.
    const QSize smallest(std::max(frame.width() / 2, 1), std::max(frame.height() / 2, 1));
    const QSize size = frame.size();
    bool restarted = false;
    // The number of tries is bounded, so the loop ends even on a full screen: with two other
    // windows there are at most 12. The last frame tried is then used, even if it overlaps
    // another.
    for (int tries = 0; tries < 4 * (int(others.size()) + 1) && taken(frame); ++tries) {
        // The top left corner moves while the right and bottom edges are clipped below, so near
        // the screen's edge the window gets smaller instead of hanging over.
        QRect next = frame.translated(step, step);
        if (!available.isEmpty()) {
            next.setRight(std::min(next.right(), available.right()));
            next.setBottom(std::min(next.bottom(), available.bottom()));
            if (next.width() < smallest.width() || next.height() < smallest.height()) {
                // On the second time without room the search stops and keeps the last frame that
                // was large enough.
                if (restarted)
                    break;
                // No room further down: start again at the top left.
                restarted = true;
                // The restart uses the original size, not the one clipped on the way down.
                next = ConstrainFrameToScreen(QRect(available.topLeft(), size), available);
            }
        }
        frame = next;
    }
    return frame;
}

namespace {

QMargins MarginsOf(const QWidget* w)
{
    // Both rectangles are equal until the window manager has framed the window, so null margins
    // mean that the frame is not known yet.
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
        outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The last frame a drawing window was seen with: a window opened while none is shown is
// framed as that one was.
QMargins& LastSeenMargins()
{
    static QMargins margins;
    return margins;
}

// The window manager's frame around a window's content, as far as a shown window tells.
QMargins FrameMargins(const QWidget* window)
{
    const auto seen = [](const QWidget* w) {
        const QMargins margins = MarginsOf(w);
        // Null margins are not remembered, since they would overwrite a useful measurement with an
        // unknown one.
        if (!margins.isNull())
            LastSeenMargins() = margins;
        return margins;
    };
    // The window's own frame is the best source, then that of another visible document window,
    // then the last one remembered.
    if (window->isVisible())
        return seen(window);
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && qobject_cast<QLPDocumentWindow*>(other))
            return seen(other);
    }
    return LastSeenMargins();
}

} // namespace

void QLPDocumentWindowController::placeWindow(std::optional<QRect> storedFrame)
{
    QWidget* w = window();
    if (!w)
        return;
    // The calculations below use outer frames, because that is what the user sees overlap. The
    // margins convert between the content and the outer frame.
    const QMargins margins = FrameMargins(w);
    // A stored rectangle is the window's content, as it was saved.
    const bool stored = storedFrame && storedFrame->width() > 0 && storedFrame->height() > 0;
    QRect frame;
    if (stored) {
        frame = storedFrame->marginsAdded(margins);
    } else {
        // A window that has not been shown has no frame of its own yet, so its size is enlarged by
        // the expected margins.
        frame = w->frameGeometry();
        frame.setSize(w->size().grownBy(margins));
    }
    ScreenProvider& screens = AppKitServices::screens();
    const std::optional<QRect> screen = screens.visibleFrameForRect(frame);
    // Without a screen to fit into, the window is placed as requested, with neither constraint nor
    // cascade.
    if (!screen) {
        if (stored) {
            w->setGeometry(*storedFrame);
            return;
        }
        w->resize(frame.size().shrunkBy(margins));
        w->move(frame.topLeft());
        return;
    }
    if (!stored) {
        // A new window starts at the top left, at most of the screen's size.
        if (!w->testAttribute(Qt::WA_Moved))
            frame.moveTopLeft(screen->topLeft());
        // A window smaller than the screen in both directions gets a share of it: on a screen of
        // 1920 by 1080 the outer frame becomes 1497 by 1026. A larger one keeps its size and is
        // left to the constraint below.
        if (w->width() < screen->width() && w->height() < screen->height())
            frame.setSize(QSize(int(screen->width() * 0.78), int(screen->height() * 0.95)));
    }
    QList<QRect> others;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != w && other->isVisible() && qobject_cast<QLPDocumentWindow*>(other))
            others.append(other->frameGeometry());
    }
    // The frame is brought onto the screen before the cascade, because the cascade itself only
    // clips the right and bottom edges.
    frame = CascadeFrame(ConstrainFrameToScreen(frame, *screen), others, *screen);
    if (stored) {
        // The content goes where it was; the window manager frames it around that. Once the
        // frame is known, a window it pushes past the screen's edge is brought back.
        w->setGeometry(frame.marginsRemoved(margins));
        // Null margins mean the frame was a guess of zero, so the position has to be checked again
        // once the real frame appears.
        m_keepOnScreen = margins.isNull();
        return;
    }
    // resize() takes the content's size, so the margins come off again.
    w->resize(frame.size().shrunkBy(margins));
    // A move places the outer frame, title bar included.
    w->move(frame.topLeft());
}

void QLPDocumentWindowController::awaitFrame(int tries)
{
    // The window manager tells its frame some time after the window shows, and the window
    // hears of it by no event of its own: it is looked for a little while.
    keepFramedWindowOnScreen();
    // The polling ends as soon as the flag is cleared. Started with 40 tries at 50 ms each, it
    // lasts about two seconds at most.
    if (m_keepOnScreen && tries > 0)
        QTimer::singleShot(50, this, [this, tries] { awaitFrame(tries - 1); });
}

void QLPDocumentWindowController::keepFramedWindowOnScreen()
{
    QWidget* w = window();
    if (!m_keepOnScreen || !w || !w->isVisible())
        return;
    const QMargins margins = MarginsOf(w);
    // The frame is still unknown, so the flag stays set and a later event or try comes back here.
    if (margins.isNull())
        return;
    // The flag is cleared before setGeometry(), whose move and resize events lead back into this
    // method through eventFilter().
    m_keepOnScreen = false;
    LastSeenMargins() = margins;
    const QRect frame = w->frameGeometry();
    const std::optional<QRect> screen = AppKitServices::screens().visibleFrameForRect(frame);
    if (!screen || screen->contains(frame))
        return;
    const QRect inside = ConstrainFrameToScreen(frame, *screen);
    // setGeometry() places the content, so the frame that was fitted to the screen loses its
    // margins first.
    w->setGeometry(inside.marginsRemoved(margins));
}

// --- Window controller

QLPDocumentWindowController::QLPDocumentWindowController()
{
    auto* window = new QLPDocumentWindow();
    window->setObjectName(QStringLiteral("documentWindow"));
    // The window holds a plain pointer to this controller; the destructor takes it back.
    window->setDocumentWindowDelegate(this);
    window->resize(1000, 700);

    // Both panes' controllers become children of this one, whose view is the splitter. The
    // document view controller finds its left pane by going through this parent.
    auto* split = new ViewController(this);
    split->setObjectName(QStringLiteral("splitViewController"));
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("splitView"));
    split->setView(splitter);
    m_split = split;

    auto* left = new QLPLeftPanelContainerViewController(split);
    auto* leftView = new QWidget();
    leftView->setObjectName(QStringLiteral("leftPanelContainerView"));
    leftView->setLayout(new QVBoxLayout());
    leftView->layout()->setContentsMargins(0, 0, 0, 0);
    left->setView(leftView);
    // The left pane has to be added first: index 0 stands for it wherever the splitter is asked
    // for a pane or told whether it may collapse.
    splitter->addWidget(leftView);

    auto* viewController = new QLPDocumentViewController(split);
    m_viewController = viewController;
    splitter->addWidget(viewController->view());
    // Extra width goes to the drawing, not to the left pane.
    splitter->setStretchFactor(1, 1);

    window->setCentralWidget(splitter);
    // A control that lets the keyboard go to nobody (a name edit that ends, a field that
    // clears its focus) gives it back to the drawing, as the menus' closing does: the chain
    // that menus and tool buttons reach starts there again.
    m_focusWatch
        = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
              QWidget* w = this->window();
              // The new widget is also null when the whole application loses focus. The window
              // then still has its focusWidget(), and returnFocus() leaves that alone.
              if (!now && old && w && old->window() == w)
                  returnFocusLater();
          });
    buildToolbar();
    window->addToolBar(m_toolbar);
    // Without a maker the window simply gets no menu bar, and a maker may also return null.
    if (MenuBarMaker()) {
        QMenuBar* bar = MenuBarMaker()();
        window->setMenuBar(bar);
        if (bar)
            watchMenuBarFocus(bar);
        // The grid steps of the drawing, listed as the menu opens.
        if (auto* grid = bar ? bar->findChild<QMenu*>(QStringLiteral("setGridMenu")) : nullptr) {
            // The menu is filled at each opening because its entries depend on the document shown
            // at that moment. Validation follows, since the new items have no state before it.
            connect(grid, &QMenu::aboutToShow, this, [this, grid] {
                QLPDocumentViewController* controller = documentViewController();
                if (!controller || !controller->engineDocument())
                    return;
                FillGridMenu(controller->engineDocument(), grid);
                AppKitServices::actionDispatcher().validateMenu(grid);
            });
        }
    }
    setWindow(window);
    AppKitServices::windowTracker().addWindow(window);
    // This runs at the end because it shows or removes panels and therefore needs the splitter and
    // both panes in place.
    windowDidLoad();
}

QLPDocumentWindowController::~QLPDocumentWindowController()
{
    // The focus watch is cut first, so focus changes during the teardown do not queue another
    // returnFocus().
    disconnect(m_focusWatch);
    // The tool stops following the window before the window tracker lets the window go.
    windowWillClose();
    // When the window was already closed, windowWillClose() returns early, so the subscriptions
    // are dropped here regardless. The next line also takes off observers that dropSubscriptions()
    // leaves, such as the one for becoming the main window.
    dropSubscriptions();
    AppKitServices::notificationCenter().removeObserver(this);
    // The window goes later and may still see an event or two.
    if (QLPDocumentWindow* w = documentWindow())
        w->setDocumentWindowDelegate(nullptr);
    if (QWidget* w = window())
        AppKitServices::windowTracker().removeWindow(w);
}

void QLPDocumentWindowController::buildToolbar()
{
    auto* toolbar = new QToolBar();
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar = toolbar;

    auto* zoom = new QLPToolbarItem(
        QString::fromLatin1(kZoomItemIdentifier), tr("Zoom"), QStringLiteral("onZoom:"), toolbar);
    zoom->setObjectName(QStringLiteral("zoomItem"));
    auto* zoomView = new QWidget();
    zoomView->setObjectName(QStringLiteral("zoomView"));
    auto* zoomLayout = new QHBoxLayout(zoomView);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    auto* combo = new QComboBox(zoomView);
    combo->setObjectName(QStringLiteral("zoomField"));
    combo->setEditable(true);
    // Typed zoom values must not become entries of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(7);
    // zoomField() finds the combo box as the first direct child of this view, so nothing may be
    // placed before it.
    zoomLayout->addWidget(combo);
    zoom->setView(zoomView);
    toolbar->addWidget(zoomView);
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this,
        [this, combo] { onZoom(combo->currentText()); });
    // This signal reports a choice by the user and not a change made by code, so refreshing the
    // field does not set the zoom again.
    connect(combo, &QComboBox::activated, this,
        [this, combo](int index) { onZoom(combo->itemText(index)); });
    m_zoomItem = zoom;
    toolbar->addSeparator();

    for (const ToggleRow& row : kToggleRows) {
        auto* item = new QLPToggleToolbarItem(QString::fromLatin1(row.outlet),
            tr(row.label), QString::fromLatin1(row.action), toolbar);
        // toggleItem() and toggleState() both find the button by this name.
        item->setObjectName(QString::fromLatin1(row.outlet));
        item->awakeFromNib();
        toolbar->addAction(item);
        m_toggles.append(item);
    }
    AppKitServices::actionDispatcher().attachToolbar(toolbar);
}

void QLPDocumentWindowController::windowDidLoad()
{
    QLPDocumentViewController* controller = documentViewController();
    if (!controller)
        return;
    DocumentPalettesManager* palettes = DocumentPalettesManager::shared();
    // The mode is the one palettesDisplayDidChange() follows later; here it is applied once for
    // the new window, and with no manager the panels are docked.
    const bool floating = palettes && palettes->palettesDisplay();
    if (floating)
        controller->removePanels(false);
    else
        controller->showPanels(false);
    if (auto* splitter = qobject_cast<QSplitter*>(m_split ? m_split->view() : nullptr))
        splitter->setCollapsible(0, !floating);
}

QLPDocumentWindow* QLPDocumentWindowController::documentWindow() const
{
    return qobject_cast<QLPDocumentWindow*>(window());
}

QLPToggleToolbarItem* QLPDocumentWindowController::toggleItem(const QString& outletName) const
{
    for (const auto& item : m_toggles) {
        if (item && item->objectName() == outletName)
            return item;
    }
    return nullptr;
}

QComboBox* QLPDocumentWindowController::zoomField() const
{
    // A null result also covers a missing zoom item, so code that has received a field may use
    // m_zoomItem.
    QWidget* view = m_zoomItem ? m_zoomItem->view() : nullptr;
    if (!view)
        return nullptr;
    const QList<QWidget*> subviews = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return subviews.isEmpty() ? nullptr : qobject_cast<QComboBox*>(subviews.first());
}

QLPDocumentViewController* QLPDocumentWindowController::documentViewController() const
{
    return m_viewController.data();
}

QLDocumentScreenView* QLPDocumentWindowController::drawingView() const
{
    QLPDocumentViewController* controller = documentViewController();
    return controller ? controller->documentView() : nullptr;
}

void QLPDocumentWindowController::setDocument(PlatformDocument* document)
{
    if (!document) {
        // The document lets the window go: its tool finishes and its observers leave while
        // the drawing's frame is still there.
        if (this->document())
            windowWillClose();
        PlatformWindowController::setDocument(nullptr);
        return;
    }
    // The window may have been closed for an earlier document; resetting this lets
    // windowWillClose() do its work again for the new one.
    m_closed = false;
    // The base class takes the document first, because subscribe(), toggleState() and
    // windowTitle() read it back through document().
    PlatformWindowController::setDocument(document);
    auto* qlDocument = qobject_cast<QLDocument*>(document);
    QLPDocumentViewController* controller = documentViewController();
    // The screen view is attached before the zoom field is filled, which needs the controller's
    // engine view, and before subscribe(), which uses the controller's frame.
    if (qlDocument && controller && qlDocument->cDocument())
        controller->attachScreenView(qlDocument->cDocument()->createDocumentScreenView(), false,
            qlDocument->reopened());
    refreshZoomField();
    buildZoomList();
    if (controller) {
        controller->setDocument(qlDocument);
        controller->setUpForDocument();
    }
    subscribe();
    refreshToggles();
    synchronizeWindowTitleWithDocumentName();
}

QString QLPDocumentWindowController::windowTitle() const
{
    auto* qlDocument = qobject_cast<QLDocument*>(document());
    if (!qlDocument)
        return QString();
    // Empty parts are left out along with their separator: a file "Plan" with layer "Walls" and
    // scale "1:50" gives "Plan | Walls | 1:50", and without a scale "Plan | Walls".
    QString title = qlDocument->nameOfFile();
    if (QLCDocument* engine = qlDocument->cDocument()) {
        const QString layer = engine->activeLayerName();
        if (!layer.isEmpty())
            title += QStringLiteral(" | ") + layer;
        const QString scale = engine->activeLayerScaleString();
        if (!scale.isEmpty())
            title += QStringLiteral(" | ") + scale;
    }
    return title;
}

QString QLPDocumentWindowController::windowTitleForDocumentDisplayName(const QString&)
{
    // The display name passed in is ignored, so the title has the same form whichever way it is
    // requested.
    return windowTitle();
}

// --- Subscriptions

void QLPDocumentWindowController::subscribe()
{
    if (!m_observer)
        m_observer = std::make_unique<QLPObjCNotificationObserver>(this);
    QLPDocumentViewController* controller = documentViewController();
    void* frame = controller ? static_cast<void*>(controller->frame()) : nullptr;
    auto* qlDocument = qobject_cast<QLDocument*>(document());
    QLCDocument* engine = qlDocument ? qlDocument->cDocument() : nullptr;
    void* engineDocument = engine ? engine->document() : nullptr;
    m_observer->subscribeToNotification(kDocumentZoomDidChange, frame);
    m_observer->subscribeToNotification(kDBDocumentActiveLayerDidChange, engineDocument);
    // These two follow the layer that is active now, so processNotification() has to move them
    // when another layer becomes active.
    for (const char* name : {kLayerDidChangeScale, kLayerDidChangeName})
        m_observer->subscribeToNotification(name, engine ? engine->activeLayer() : nullptr);
    for (const char* name : {kDBDocumentDefUnitsDidChange, kDocumentDefAngleUnitsDidChange,
             kDocumentAngleSnapDidChange, kDocumentSnapToObjectsDidChange,
             kDocumentSnapToGuidesDidChange, kDocumentSmartSnapDidChange,
             kDocumentShowGridLinesDidChange, kDocumentShowPageBreakDidChange,
             kDocumentShowGuideLinesDidChange})
        m_observer->subscribeToNotification(name, engineDocument);
    m_observer->subscribeToNotification(kFrameUseCrossCursorDidChange, frame);
    m_observer->subscribeToNotification(kFrameShowRulersDidChange, frame);

    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    // This lets subscribe() run again for another document without doubling the observers. It
    // removes everything registered for this controller, so an observer added elsewhere would have
    // to be added again here.
    center.removeObserver(this);
    center.addObserver(this, QString::fromLatin1(kShowSizeDidChange), nullptr,
        [this](const PlatformNotification&) { refreshToggle(toggleItem("showSizeButton")); });
    center.addObserver(this, QString::fromLatin1(kLibraryVisibilityDidChange), nullptr,
        [this](const PlatformNotification&) { refreshToggle(toggleItem("libraryButton")); });
    // Naming the window limits this observer to the controller's own window.
    if (QWidget* w = window())
        center.addObserver(this, WindowNotification::DidBecomeMain, w,
            [this](const PlatformNotification&) { windowDidBecomeMain(); });
}

void QLPDocumentWindowController::dropSubscriptions()
{
    if (m_observer)
        m_observer->unsubscribe();
    AppKitServices::notificationCenter().removeObserver(
        this, QString::fromLatin1(kShowSizeDidChange), nullptr);
}

void QLPDocumentWindowController::processNotification(
    const QString& name, void*, const QVariantMap*)
{
    if (name == QLatin1String(kDocumentZoomDidChange)) {
        refreshZoomField();
        return;
    }
    if (name == QLatin1String(kDBDocumentActiveLayerDidChange)) {
        if (m_observer) {
            auto* qlDocument = qobject_cast<QLDocument*>(document());
            QLCDocument* engine = qlDocument ? qlDocument->cDocument() : nullptr;
            // Qt replaces "[*]" with the mark for unsaved changes, or with nothing if the window
            // is not modified.
            if (window())
                window()->setWindowTitle(windowTitle() + QStringLiteral("[*]"));
            // The title names the active layer and its scale: follow the new one's.
            for (const char* layerName : {kLayerDidChangeScale, kLayerDidChangeName}) {
                // The former layer is not known here, so its subscription is dropped by name alone
                // before the new layer's is added.
                m_observer->unsubscribeFromNotification(layerName, nullptr);
                m_observer->subscribeToNotification(
                    layerName, engine ? engine->activeLayer() : nullptr);
            }
        }
        return;
    }
    if (name == QLatin1String(kLayerDidChangeScale) || name == QLatin1String(kLayerDidChangeName)
        || name == QLatin1String(kDBDocumentDefUnitsDidChange)) {
        if (window())
            window()->setWindowTitle(windowTitle() + QStringLiteral("[*]"));
        return;
    }
    for (const ToggleRow& row : kToggleRows) {
        // Rows without a notification have a null name and must be skipped before the comparison.
        if (row.notification && name == QLatin1String(row.notification)) {
            refreshToggle(toggleItem(QString::fromLatin1(row.outlet)));
            return;
        }
    }
}

// --- Toggles

std::optional<bool> QLPDocumentWindowController::toggleState(const QString& outlet) const
{
    // These first two states belong to the application, not to the drawing, so they are answered
    // before a document is required.
    if (outlet == QLatin1String("showSizeButton")) {
        const auto& active = DocumentCommandEntries::shared().isShowSizePaletteActive;
        // With no function installed the button counts as off.
        return active && active();
    }
    if (outlet == QLatin1String("libraryButton"))
        return LibraryVisibility() && LibraryVisibility()();
    auto* qlDocument = qobject_cast<QLDocument*>(document());
    QLCDocument* engine = qlDocument ? qlDocument->cDocument() : nullptr;
    // No answer differs from off: refreshToggle() then leaves the button as it is.
    if (!engine)
        return std::nullopt;
    if (outlet == QLatin1String("gridLinesButton"))
        return engine->showGridLines();
    if (outlet == QLatin1String("pageBreakButton"))
        return engine->showPageBreak();
    if (outlet == QLatin1String("guideLinesButton"))
        return engine->showGuideLines();
    if (outlet == QLatin1String("snapToObjectButton"))
        return engine->snapToObject();
    if (outlet == QLatin1String("snapToGuidesButton"))
        return engine->snapToGuides();
    if (outlet == QLatin1String("smartSnapButton"))
        return engine->smartSnap();
    if (outlet == QLatin1String("crossCursorButton"))
        return engine->crossCursor();
    if (outlet == QLatin1String("rulersButton"))
        return engine->showRulers();
    return std::nullopt;
}

void QLPDocumentWindowController::refreshToggle(QLPToggleToolbarItem* item)
{
    if (!item)
        return;
    const std::optional<bool> state = toggleState(item->objectName());
    // The button is touched only when its state differs, which avoids needless changes on repeated
    // notifications.
    if (state && *state != item->isToggled())
        item->setToggled(*state);
}

void QLPDocumentWindowController::refreshToggles()
{
    for (const auto& item : m_toggles)
        refreshToggle(item);
}

// --- Zoom

void QLPDocumentWindowController::refreshZoomField()
{
    QComboBox* field = zoomField();
    QLPDocumentViewController* controller = documentViewController();
    QLCDocumentScreenView* engine = controller ? controller->engineView() : nullptr;
    if (!field || !engine)
        return;
    // The engine keeps a factor and the field shows percent, so 0.5 appears as "50.0%". A factor
    // that is not finite gives empty text, and the field keeps what it had.
    const QString text = m_formatter.stringFromNumber(engine->zoom() * 100);
    if (!text.isEmpty())
        field->setEditText(text);
}

void QLPDocumentWindowController::buildZoomList()
{
    QComboBox* field = zoomField();
    if (!field)
        return;
    QStringList texts;
    auto menu = std::make_unique<MenuItem>(m_zoomItem->label(), QString());
    auto* submenu = new QMenu();
    // Doubling gives ten entries, from 6.25% to 3200.0%. Powers of two are exact in a double, so
    // the last step meets 32 exactly and is included.
    for (double factor = 0.0625; factor <= 32; factor *= 2) {
        const QString text = m_formatter.stringFromNumber(factor * 100);
        if (text.isEmpty())
            continue;
        texts.append(text);
        auto* item = new MenuItem(text, QStringLiteral("onZoom:"), submenu);
        connect(item, &QAction::triggered, this, [this, text] { onZoom(text); });
        submenu->addAction(item);
    }
    // The text is saved because clear() empties the edit field and adding the first item fills it
    // with that item.
    const QString current = field->currentText();
    field->clear();
    // The drop-down list runs from the largest zoom to the smallest, the reverse of the submenu.
    for (auto it = texts.crbegin(); it != texts.crend(); ++it)
        field->addItem(*it);
    field->setEditText(current);
    menu->setMenu(submenu);
    // QAction::setMenu() does not take ownership, so the submenu is tied to the life of its item:
    // replacing the item with a new list releases the old submenu too.
    QObject::connect(menu.get(), &QObject::destroyed, submenu, &QObject::deleteLater);
    m_zoomItem->setMenuFormRepresentation(std::move(menu));
    refreshZoomField();
}

void QLPDocumentWindowController::onZoom(const QString& text)
{
    QLDocumentScreenView* view = drawingView();
    QLPDocumentViewController* controller = documentViewController();
    QLCDocumentScreenView* engine = controller ? controller->engineView() : nullptr;
    if (!view || !engine)
        return;
    std::optional<double> number = m_formatter.numberFromString(text);
    if (!number) {
        bool ok = false;
        // A number without the percent sign is still taken as percent, so "150" means 150%. This
        // conversion expects a point as decimal separator whatever the locale.
        const double plain = text.toDouble(&ok);
        if (ok && std::isfinite(plain))
            number = plain;
    }
    if (number) {
        // The factor is rounded to five decimals: "33.3333" becomes 0.33333.
        double factor = std::round(*number / 100 * 100000) / 100000;
        // The minimum is applied last and so wins over the maximum. An entry of "5" gives 0.05 and
        // is raised to 0.0625.
        factor = std::max(std::min(factor, engine->maxZoom()), kMinimumZoom);
        engine->setZoom(factor);
    }
    // The field is rewritten after bad input as well, so "abc" gives way to the current zoom, and
    // a clamped value shows as it was applied.
    refreshZoomField();
    view->setFocus();
}

void QLPDocumentWindowController::currentLocaleDidChange(const QLocale& locale)
{
    m_formatter = ZoomNumberFormatter(locale);
    // The list entries are stored as text in the old locale's form, which the new formatter might
    // not read back, so they are made anew.
    buildZoomList();
    refreshZoomField();
}

std::optional<bool> QLPDocumentWindowController::validateMenuItem(UserInterfaceItem& item)
{
    if (item.action() == QLatin1String("onZoom:")) {
        QLPDocumentViewController* controller = documentViewController();
        QLCDocumentScreenView* engine = controller ? controller->engineView() : nullptr;
        const bool on
            = engine && item.title() == m_formatter.stringFromNumber(engine->zoom() * 100);
        item.setState(on ? ControlState::On : ControlState::Off);
    }
    return true;
}

// --- Keyboard focus

void QLPDocumentWindowController::watchMenuBarFocus(QMenuBar* bar)
{
    m_menuBar = bar;
    bar->installEventFilter(this);
    // Only menus already in the bar at this point are watched; one added later would not return
    // the focus.
    for (QAction* action : bar->actions()) {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this] {
            QWidget* w = window();
            QWidget* focus = w ? w->focusWidget() : nullptr;
            // The widget is remembered as the menu opens. The menu bar itself is passed over, so
            // moving from one menu to the next keeps the earlier widget.
            if (focus && focus != m_menuBar.data())
                m_focusBeforeMenu = focus;
        });
        connect(menu, &QMenu::aboutToHide, this, &QLPDocumentWindowController::returnFocusLater);
    }
}

void QLPDocumentWindowController::returnFocusLater()
{
    // The check waits for the event loop, because while a menu is hiding or the focus is changing
    // the final owner of the keyboard is not yet settled.
    QTimer::singleShot(0, this, &QLPDocumentWindowController::returnFocus);
}

void QLPDocumentWindowController::returnFocus()
{
    QWidget* w = window();
    // An open popup means the user is still in a menu, perhaps the neighbouring one, and taking
    // the focus now would disturb it.
    if (!w || !w->isVisible() || m_closed || QApplication::activePopupWidget())
        return;
    // Only a keyboard left with the menu bar, or with nobody, comes back.
    QWidget* focus = w->focusWidget();
    if (focus && focus != m_menuBar.data())
        return;
    // The remembered widget is used once and then forgotten, so a later return does not jump to an
    // outdated place.
    QWidget* target = m_focusBeforeMenu.data();
    m_focusBeforeMenu = nullptr;
    // If that widget is gone, hidden, disabled or now in another window, the drawing gets the
    // keyboard.
    if (!target || target->window() != w || !target->isVisible() || !target->isEnabled())
        target = drawingView();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// --- Window events

bool QLPDocumentWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menuBar.data()) {
        // The menu bar never keeps the keyboard once its menus are closed (Escape on a menu
        // or a lone Alt would give it the focus).
        if (event->type() == QEvent::FocusIn)
            returnFocusLater();
        return false;
    }
    if (watched == window() && event->type() == QEvent::WindowActivate)
        returnFocusLater();
    // A move or resize may be the first moment at which the window manager's frame can be
    // measured.
    if (watched == window() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        keepFramedWindowOnScreen();
    if (watched == window() && event->type() == QEvent::Show && m_keepOnScreen)
        awaitFrame(40);
    // Closing the window can let the last owner of this controller go.
    const auto keep = weak_from_this().lock();
    const bool handled = PlatformWindowController::eventFilter(watched, event);
    // The base class handles the close first and may refuse it, so the teardown runs only for an
    // accepted event.
    if (watched == window() && event->type() == QEvent::Close && event->isAccepted())
        windowWillClose();
    return handled;
}

void QLPDocumentWindowController::windowWillClose()
{
    // An accepted close, setDocument(nullptr) and the destructor can all arrive here for the same
    // document; the flag lets the first one do the work.
    if (m_closed)
        return;
    m_closed = true;
    // The subscriptions name the drawing's frame, so they end before the view controller lets go
    // of the document.
    dropSubscriptions();
    if (QLPDocumentViewController* controller = documentViewController())
        controller->detachFromDocument();
}

void QLPDocumentWindowController::windowDidBecomeMain()
{
    if (QLPDocumentViewController* controller = documentViewController())
        controller->connectRulers();
}

void QLPDocumentWindowController::windowWillSendEvent(QLPDocumentWindow*, QEvent*) { }

void QLPDocumentWindowController::setMenuBarMaker(std::function<QMenuBar*()> maker)
{
    MenuBarMaker() = std::move(maker);
}

void QLPDocumentWindowController::setLibraryVisibilityProvider(std::function<bool()> provider)
{
    // The provider is called whenever the library button's state is needed, so a new one takes
    // effect at the next refresh. An empty one reads as off.
    LibraryVisibility() = std::move(provider);
}
