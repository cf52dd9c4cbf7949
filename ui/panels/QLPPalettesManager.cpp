/*
 * Opens, places, remembers and closes the tool palettes that float over the document window. The
 * global context supplies that window, and no new palette opens without it. Showing runs from
 * updatePalettesVisibility through the two showPalettes to bringToFront, which hands over the
 * context, starts observing and lists the panel. User defaults keep the display mode, the closed
 * identifiers and a frame for each palette, while m_hiddenPalettes holds for this run the set that
 * hideAllPalettes put away. Delayed calls carry dismissals and frame saves, so they must be
 * cancelled before their target goes.
 */
#include "ui/panels/QLPPalettesManager.h"

#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLPDocumentViewController.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/WindowTracker.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// Used between stacked palettes, between columns, and towards the screen edges, the menu bar and
// the document window.
constexpr int kGap = 20;
// These names tie a delayed call to its cancellation: perform and cancelPreviousPerformRequests
// must be given the same one.
const QString kDismissSelector = QStringLiteral("dismissPalettesWithDelay:");
const QString kSaveFrameSelector = QStringLiteral("savePaletteFrame:");

// The two lists also fix the order in which palettes open and stack, and their side of the window.
// An identifier in neither list is disabled in the menu.
const QStringList& LeftIdentifiers()
{
    static const QStringList ids {
        QStringLiteral("Drafting Tools"), QStringLiteral("Dimension Tools")};
    return ids;
}

const QStringList& RightIdentifiers()
{
    static const QStringList ids {
        QStringLiteral("Properties"), QStringLiteral("Layers"), QStringLiteral("Swatches")};
    return ids;
}

// Never released: it outlives the windows it owns until the program ends.
QLPPalettesManager*& SharedManager()
{
    static QLPPalettesManager* manager = nullptr;
    return manager;
}

// Read afresh from the defaults at each call, so there is no cached copy to keep in step.
QSet<QString> ClosedPalettes()
{
    QSet<QString> closed;
    for (const QVariant& v :
        UserDefaults::standardUserDefaults().arrayForKey(QLPPalettesManager::kClosedPalettesKey))
        closed.insert(v.toString());
    return closed;
}

} // namespace

QLPPalettesManager& QLPPalettesManager::shared()
{
    QLPPalettesManager*& manager = SharedManager();
    if (!manager) {
        manager = new QLPPalettesManager();
        DocumentPalettesManager::setShared(manager);
    }
    return *manager;
}

void QLPPalettesManager::resetShared()
{
    QLPPalettesManager*& manager = SharedManager();
    // Unregistered before the delete, so that DocumentPalettesManager::shared() never returns a
    // dead object; another manager registered there in the meantime is left alone.
    if (manager && DocumentPalettesManager::shared() == manager)
        DocumentPalettesManager::setShared(nullptr);
    delete manager;
    manager = nullptr;
}

QLPPalettesManager::QLPPalettesManager()
{
    AppKitServices::notificationCenter().addObserver(this, QStringLiteral("EditColorNotification"),
        nullptr, [this](const PlatformNotification&) { paletteNeedsEditColor(); });
}

QLPPalettesManager::~QLPPalettesManager()
{
    AppKitServices::notificationCenter().removeObserver(this);
    // The delayed blocks capture this and must not run after it is gone.
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(static_cast<const void*>(this));
    for (const QPointer<QLPPanel>& palette : m_palettes) {
        if (palette) {
            // Disconnected first, so that a panel going down cannot call paletteWillClose on a
            // manager that is being destroyed.
            stopObserving(palette);
            delete palette.data();
        }
    }
}

// Returns a new list without the panels that were destroyed elsewhere. Callers can therefore close
// palettes while looping over it, though closePalette removes them from m_palettes.
QList<QLPPanel*> QLPPalettesManager::palettes() const
{
    QList<QLPPanel*> list;
    for (const QPointer<QLPPanel>& palette : m_palettes)
        if (palette)
            list.append(palette);
    return list;
}

// A palette is known by the identifier of its content controller, not by its object name; without
// content it is empty.
QString QLPPalettesManager::identifierOf(const QLPPanel* palette)
{
    ViewController* content = palette ? palette->contentViewController() : nullptr;
    return content ? content->identifier() : QString();
}

// --- Mode

bool QLPPalettesManager::palettesDisplay() const
{
    const QVariant value = UserDefaults::standardUserDefaults().objectForKey(kPalettesDisplayKey);
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    // Only the low byte counts: 1 and 257 both read as on, 0 and 2 as off. A missing or
    // non-numeric value is off.
    return ok && uint8_t(n) == 1;
}

void QLPPalettesManager::setPalettesDisplay(bool display)
{
    UserDefaults::standardUserDefaults().setInteger(display ? 1 : 0, kPalettesDisplayKey);
    if (display) {
        // Palettes put away by hideAllPalettes stay away; an explicit showPalettes() brings them
        // back.
        if (m_globalContext && m_hiddenPalettes.isEmpty())
            showPalettes();
    } else {
        closeAllPalettes();
        m_hiddenPalettes.clear();
    }
    AppKitServices::notificationCenter().post(kDidChangeNotification, this);
}

void QLPPalettesManager::setGlobalContext(QLPDocumentGlobalContextDataSource* context)
{
    if (context == m_globalContext)
        return;
    // Set before the loop, because keepAboveDocumentWindow finds the window through it. A null
    // context leaves the palettes open and only takes their data away.
    m_globalContext = context;
    // Open palettes follow at once: one still showing after its drawing has gone (a
    // dismissal pending, the next window not yet main) must read nothing of it.
    for (QLPPanel* palette : palettes()) {
        if (ViewController* content = palette->contentViewController())
            handContext(content, context);
        keepAboveDocumentWindow(palette);
    }
}

void QLPPalettesManager::updatePalettesVisibility()
{
    if (!m_globalContext)
        return;
    // A new main document overtakes a dismissal that is still waiting, so the palettes stay open
    // when changing from one drawing to another. Without a context the early return above lets the
    // dismissal run.
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(this, kDismissSelector, nullptr);
    if (!palettesDisplay()) {
        closeAllPalettes();
        m_hiddenPalettes.clear();
    } else if (m_hiddenPalettes.isEmpty()) {
        showPalettes();
    }
}

// --- Showing

void QLPPalettesManager::showPalettes()
{
    // With nothing open, the set that was hidden comes back if there is one, otherwise every
    // palette that is not in the closed list. With some open, those are just raised and no others
    // are added.
    if (palettes().isEmpty()) {
        QStringList identifiers;
        if (!m_hiddenPalettes.isEmpty()) {
            // Goes through the fixed lists, not the set, whose order is undefined and would change
            // the stacking.
            for (const QString& id : LeftIdentifiers() + RightIdentifiers())
                if (m_hiddenPalettes.contains(id))
                    identifiers << id;
        } else {
            const QSet<QString> closed = ClosedPalettes();
            for (const QString& id : LeftIdentifiers() + RightIdentifiers())
                if (!closed.contains(id))
                    identifiers << id;
        }
        showPalettes(identifiers);
        return;
    }
    for (QLPPanel* palette : palettes())
        bringToFront(palette);
}

ViewController* QLPPalettesManager::instantiatePaletteViewController(
    const QString& identifier) const
{
    // Null for an identifier with no registered controller; otherwise the caller takes ownership.
    std::unique_ptr<ViewController> controller
        = ControllerRegistry::shared().make<ViewController>(identifier);
    if (!controller)
        return nullptr;
    // identifierOf reads this back; without it the open palette could not be found, saved or
    // ticked in the menu.
    controller->setIdentifier(identifier);
    return controller.release();
}

// Works in three steps: collect or create the panels, place the new ones that have no stored
// frame, then show them all. Placement comes before showing so that a palette does not appear in
// one spot and jump to another.
void QLPPalettesManager::showPalettes(const QStringList& identifiers)
{
    QLDocument* document = m_globalContext ? m_globalContext->document() : nullptr;
    QWidget* window = document ? document->windowForSheet() : nullptr;
    QList<QLPPanel*> toShow;
    QList<QLPPanel*> newLeft;
    QList<QLPPanel*> newRight;
    for (const QString& identifier : identifiers) {
        if (QLPPanel* existing = palette(identifier, palettes())) {
            toShow << existing;
            continue;
        }
        // Only a new palette needs a visible document window; one that is already open is raised
        // regardless.
        if (!window || !window->isVisible())
            continue;
        ViewController* controller = instantiatePaletteViewController(identifier);
        if (!controller)
            continue;
        const bool left = LeftIdentifiers().contains(identifier);
        const bool right = RightIdentifiers().contains(identifier);
        QLPPanel* panel = identifier == QLatin1String("Drafting Tools")
            ? new QLPDropDownButtonsPanel()
            : new QLPPanel();
        panel->setObjectName(identifier);
        panel->setContentViewController(controller);
        panel->setWindowTitle(controller->view() ? controller->view()->windowTitle() : QString());
        panel->setActionsDelegate(this);
        panel->setResizable(right);
        // The stacking below reads the panel's size, so it must fit its content by now.
        panel->adjustSize();
        // A stored frame that does not parse, or is empty, counts as absent.
        const QRect stored = rectFromString(
            UserDefaults::standardUserDefaults().stringForKey(kFrameKeyPrefix + identifier));
        // A stored frame replaces both the fitted size and the automatic place.
        if (!stored.isEmpty()) {
            panel->setGeometry(stored);
        } else if (left) {
            newLeft << panel;
        } else if (right) {
            newRight << panel;
        }
        toShow << panel;
    }
    placeBesideDocumentWindow(newLeft, 0, window);
    // The panel is not observed until bringToFront, so its first frame has to be saved by hand.
    for (QLPPanel* panel : newLeft)
        savePaletteFrame(panel);
    placeBesideDocumentWindow(newRight, 2, window);
    for (QLPPanel* panel : newRight)
        savePaletteFrame(panel);
    for (QLPPanel* panel : toShow) {
        // Reached only if there is something to show: when no panel could be made, the hidden set
        // survives for a later try.
        m_hiddenPalettes.clear();
        bringToFront(panel);
    }
}

// Can be called again for an open palette: observe drops the old connections first, and the panel
// is listed only once. Showing a palette also takes it off the closed list, so that it opens by
// itself next time.
void QLPPalettesManager::bringToFront(QLPPanel* panel)
{
    m_hiddenPalettes.clear();
    if (ViewController* content = panel->contentViewController()) {
        handContext(content, m_globalContext);
        updateClosedPalettes(content->identifier(), true);
    }
    observe(panel);
    keepAboveDocumentWindow(panel);
    showWithoutActivating(panel);
    if (!m_palettes.contains(panel))
        m_palettes.append(panel);
}

QWidget* QLPPalettesManager::documentWindow() const
{
    QLDocument* document = m_globalContext ? m_globalContext->document() : nullptr;
    QWidget* window = document ? document->windowForSheet() : nullptr;
    return window ? window->window() : nullptr;
}

void QLPPalettesManager::keepAboveDocumentWindow(QLPPanel* panel)
{
    QWidget* window = documentWindow();
    if (!panel || !window)
        return;
    // A palette is a tool window of the main drawing window: the window manager keeps it
    // above that window, whichever gets the clicks.
    panel->winId();
    window->winId();
    QWindow* handle = panel->windowHandle();
    QWindow* parent = window->windowHandle();
    // With the parent unchanged it stops here, which spares a visible palette the hide and show
    // below.
    if (!handle || !parent || handle->transientParent() == parent)
        return;
    handle->setTransientParent(parent);
    // The window system reads whom a window belongs to when it is mapped.
    if (panel->isVisible()) {
        // Hiding and showing again may let the window system move the panel, so its frame is put
        // back in between.
        const QRect frame = panel->geometry();
        panel->hide();
        panel->setGeometry(frame);
        showWithoutActivating(panel);
    }
}

void QLPPalettesManager::showWithoutActivating(QLPPanel* panel)
{
    // Guarded, because the window may be destroyed before the timer fires.
    QPointer<QWidget> active = QApplication::activeWindow();
    panel->show();
    panel->raise();
    // With no active window, or with a palette already active, there is no document window to give
    // the keyboard back to.
    if (!active || qobject_cast<QLPPanel*>(active.data()))
        return;
    // A window system that activates what it maps hands the keyboard to the palette: it goes
    // back to the window that had it once that is done.
    QTimer::singleShot(0, this, [active] {
        QWidget* now = QApplication::activeWindow();
        // Acts only if a palette holds the activation now; if the user has moved on to some other
        // window, that one keeps it.
        if (active && active->isVisible() && now != active && qobject_cast<QLPPanel*>(now))
            active->activateWindow();
    });
}

void QLPPalettesManager::observe(QLPPanel* panel)
{
    // Without this a second showing would connect twice, and one close would be handled twice.
    stopObserving(panel);
    connect(panel, &QLPPanel::willClose, this, [this, panel] { paletteWillClose(panel); });
    connect(
        panel, &QLPPanel::frameDidChange, this, [this, panel] { paletteDidChangeFrame(panel); });
}

void QLPPalettesManager::stopObserving(QLPPanel* panel)
{
    disconnect(panel, nullptr, this, nullptr);
}

void QLPPalettesManager::handContext(
    ViewController* controller, QLPDocumentGlobalContextDataSource* context)
{
    QLPDocumentViewController::distributeGlobalContextDataSource(context, {controller});
}

// --- Hiding and closing

void QLPPalettesManager::hideAllPalettes()
{
    // The identifiers are collected first, since closing empties the list they come from.
    QSet<QString> identifiers;
    for (QLPPanel* panel : palettes())
        identifiers.insert(identifierOf(panel));
    closeAllPalettes();
    // closeAllPalettes does not touch the closed list, so it is done here. m_hiddenPalettes then
    // tells these palettes from the ones the user closed, and showPalettes() can restore exactly
    // this set.
    for (const QString& identifier : identifiers)
        updateClosedPalettes(identifier, false);
    m_hiddenPalettes = identifiers;
}

// Closes without recording anything in the closed list; callers that mean the palette to stay
// closed call updateClosedPalettes themselves.
void QLPPalettesManager::closePalette(QLPPanel* panel)
{
    if (!panel)
        return;
    ViewController* content = panel->contentViewController();
    // Comes first, while the content still has its context and its window.
    if (auto* preparing = dynamic_cast<QLPPreparingToCloseController*>(content))
        preparing->prepareToClose();
    // Must precede close(), whose willClose would otherwise come back through paletteWillClose and
    // count as a close by the user.
    stopObserving(panel);
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(this, kSaveFrameSelector, panel);
    panel->close();
    if (content)
        handContext(content, nullptr);
    m_palettes.removeAll(panel);
    // Deferred, because this can run inside a signal of the panel itself, by way of
    // paletteWillClose.
    panel->deleteLater();
}

bool QLPPalettesManager::closePaletteWithIdentifier(const QString& identifier)
{
    QLPPanel* panel = palette(identifier, palettes());
    if (!panel)
        return false;
    closePalette(panel);
    return true;
}

void QLPPalettesManager::closeAllPalettes()
{
    for (QLPPanel* panel : palettes())
        closePalette(panel);
}

// A positive delay schedules this same method with 0, which closes at once.
// updatePalettesVisibility cancels the waiting call under the same selector and null argument.
void QLPPalettesManager::dismissPalettesWithDelay(double seconds)
{
    if (seconds > 0) {
        AppKitServices::delayedCalls().perform(
            this, kDismissSelector, nullptr, seconds, [this] { dismissPalettesWithDelay(0); });
        return;
    }
    closeAllPalettes();
}

// Reached when a palette closes other than through closePalette, such as by its close button. Only
// this way of closing and hideAllPalettes add to the closed list.
void QLPPalettesManager::paletteWillClose(QLPPanel* panel)
{
    const QString identifier = identifierOf(panel);
    if (QLPPanel* open = palette(identifier, palettes())) {
        closePalette(open);
        updateClosedPalettes(identifier, false);
    }
}

void QLPPalettesManager::paletteNeedsEditColor()
{
    // Opens the palette even if the user had closed it, which also takes it off the closed list.
    if (palettesDisplay() && m_globalContext)
        showPalettes({QStringLiteral("Swatches")});
}

void QLPPalettesManager::applicationWillTerminate()
{
    // Windows that close as the program quits must not count as closed by the user, or the
    // palettes would stay away at the next start.
    for (QLPPanel* panel : palettes())
        stopObserving(panel);
}

// --- Queries

QStringList QLPPalettesManager::visiblePaletteIdentifiers() const
{
    QStringList identifiers;
    for (QLPPanel* panel : palettes()) {
        const QString identifier = identifierOf(panel);
        if (!identifier.isEmpty() && panel->isVisible())
            identifiers << identifier;
    }
    return identifiers;
}

QLPPanel* QLPPalettesManager::palette(const QString& identifier, const QList<QLPPanel*>& in)
{
    for (QLPPanel* panel : in)
        if (panel && identifierOf(panel) == identifier)
            return panel;
    return nullptr;
}

// Side 0 is the left and 2 the right, as in placeBesideDocumentWindow; other values give an empty
// list.
QStringList QLPPalettesManager::paletteIdentifiers(int side) const
{
    if (side == 0)
        return LeftIdentifiers();
    if (side == 2)
        return RightIdentifiers();
    return {};
}

QSet<QString> QLPPalettesManager::closedPalettes()
{
    return ClosedPalettes();
}

void QLPPalettesManager::updateClosedPalettes(const QString& identifier, bool isOpen)
{
    QSet<QString> closed = ClosedPalettes();
    if (isOpen)
        closed.remove(identifier);
    else
        closed.insert(identifier);
    // Sorted because a set has no fixed order; equal sets are then stored as equal lists.
    QStringList sorted(closed.begin(), closed.end());
    sorted.sort();
    QVariantList list;
    for (const QString& id : sorted)
        list << id;
    UserDefaults::standardUserDefaults().setObject(list, kClosedPalettesKey);
}

// A known palette is enabled whether open or not, so the menu can open it; the tick shows only
// whether it is visible now.
bool QLPPalettesManager::validateMenuItem(UserInterfaceItem& item)
{
    item.setState(ControlState::Off);
    const QString identifier = item.identifier();
    if (identifier.isEmpty())
        return false;
    const bool known
        = LeftIdentifiers().contains(identifier) || RightIdentifiers().contains(identifier);
    if (QLPPanel* panel = palette(identifier, palettes()))
        item.setState(panel->isVisible() ? ControlState::On : ControlState::Off);
    return known;
}

// --- Frames

QString QLPPalettesManager::stringFromRect(const QRect& r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Takes the first four numbers and ignores the punctuation: "{{10.5, 20}, {200, 300}}" gives x 10,
// y 20, width 200, height 300, with fractions cut off. Fewer than four numbers give a null
// rectangle, which showPalettes treats as no stored frame.
QRect QLPPalettesManager::rectFromString(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    QList<double> values;
    for (auto it = number.globalMatch(text); it.hasNext() && values.size() < 4;)
        values << it.next().captured(0).toDouble();
    if (values.size() < 4)
        return QRect();
    return QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
}

void QLPPalettesManager::paletteDidChangeFrame(QLPPanel* panel)
{
    DelayedCalls& calls = AppKitServices::delayedCalls();
    // Each change restarts the wait, so a drag that sends many changes is saved once,
    // kSaveFrameDelay after the last of them.
    calls.cancelPreviousPerformRequests(this, kSaveFrameSelector, panel);
    QPointer<QLPPanel> guard(panel);
    calls.perform(this, kSaveFrameSelector, panel, kSaveFrameDelay, [this, guard] {
        if (guard)
            savePaletteFrame(guard);
    });
}

void QLPPalettesManager::savePaletteFrame(QLPPanel* panel)
{
    // Without an identifier the frame would land under the bare key prefix.
    const QString identifier = identifierOf(panel);
    if (identifier.isEmpty())
        return;
    UserDefaults::standardUserDefaults().setObject(
        stringFromRect(panel->geometry()), kFrameKeyPrefix + identifier);
}

// --- Placement

void QLPPalettesManager::placeBesideDocumentWindow(
    const QList<QLPPanel*>& panels, int side, QWidget* window)
{
    if (panels.isEmpty() || !window)
        return;
    const std::optional<QRect> screen = AppKitServices::screens().visibleFrame(window);
    if (!screen)
        return;
    const QRect visible = *screen;
    // Clear of the document window's own menu bar, which sits at the top of a full-screen
    // window.
    int top = visible.top() + kGap;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        const QWidget* bar = main->menuWidget();
        if (bar && bar->isVisible()) {
            // A bar from y 0 with height 30 has its bottom at 29, so top becomes 29 + 1 + 20 = 50
            // instead of 20. A bar in the lower half of the screen is ignored.
            const QRect g(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            if (g.bottom() + 1 + kGap > top && g.top() < visible.top() + visible.height() / 2)
                top = std::min(g.bottom() + 1 + kGap, visible.bottom() - kGap);
        }
    }
    // QRect::bottom() is the last row inside, hence the + 1: a screen from 0 with height 800 gives
    // 780.
    const int bottom = visible.bottom() + 1 - kGap;
    // Stack in columns from the top.
    QList<QList<QLPPanel*>> columns;
    QList<QLPPanel*> column;
    int y = top;
    for (QLPPanel* panel : panels) {
        const QSize size = panel->size();
        int panelTop = column.isEmpty() ? top : y;
        // With top 20 and bottom 780, panels of height 300, 400 and 300 go to 20, to 340 (ending
        // at 740), and, as 760 + 300 is past 780, to 20 in a new column. An empty column takes any
        // panel, however tall.
        if (!column.isEmpty() && panelTop + size.height() > bottom) {
            columns << column;
            column.clear();
            panelTop = top;
        }
        // x is provisional; the columns get theirs below.
        panel->setGeometry(0, panelTop, size.width(), size.height());
        column << panel;
        y = panelTop + size.height() + kGap;
    }
    if (!column.isEmpty())
        columns << column;
    // Palettes are placed by their geometry throughout.
    const auto moveLeftEdge = [](QLPPanel* p, int x) {
        const QRect g = p->geometry();
        p->setGeometry(x, g.y(), g.width(), g.height());
    };
    const auto moveRightEdge = [](QLPPanel* p, int x) {
        const QRect g = p->geometry();
        p->setGeometry(x - g.width(), g.y(), g.width(), g.height());
    };
    const auto left = [](const QLPPanel* p) { return p->geometry().x(); };
    // One past the last pixel, unlike QRect::right(), so that widths and gaps add up without
    // corrections.
    const auto right = [](const QLPPanel* p) { return p->geometry().x() + p->geometry().width(); };
    if (side == 2) {
        int x = visible.right() + 1;
        // From the last column inwards: on a screen 1000 wide, two columns of width 200 take 780
        // to 980 and then 560 to 760.
        for (qsizetype i = columns.size() - 1; i >= 0; --i) {
            x -= kGap;
            int smallest = x;
            for (QLPPanel* p : columns[i]) {
                moveRightEdge(p, x);
                // The widest panel of the column decides where the next one begins.
                smallest = std::min(smallest, left(p));
            }
            x = smallest;
        }
    } else {
        int x = visible.left();
        for (const QList<QLPPanel*>& c : columns) {
            x += kGap;
            int largest = x;
            for (QLPPanel* p : c) {
                moveLeftEdge(p, x);
                largest = std::max(largest, right(p));
            }
            x = largest;
        }
    }
    QRect united;
    for (QLPPanel* p : panels)
        united = united.united(p->geometry());
    const QRect doc = window->frameGeometry();
    // Only if the window ends before the whole group: with the group from 560 and the window
    // ending at 400, the columns move to 420 and 640. A window reaching under the group leaves it
    // at the screen edge.
    if (side == 2 && doc.x() + doc.width() < united.left()) {
        int x = doc.x() + doc.width();
        for (const QList<QLPPanel*>& c : columns) {
            x += kGap;
            int largest = x;
            for (QLPPanel* p : c) {
                moveLeftEdge(p, x);
                largest = std::max(largest, right(p));
            }
            x = largest;
        }
    } else if (side == 0 && doc.left() > united.x() + united.width()) {
        int x = doc.left();
        for (qsizetype i = columns.size() - 1; i >= 0; --i) {
            x -= kGap;
            int smallest = x;
            for (QLPPanel* p : columns[i]) {
                moveRightEdge(p, x);
                smallest = std::min(smallest, left(p));
            }
            x = smallest;
        }
    }
}
