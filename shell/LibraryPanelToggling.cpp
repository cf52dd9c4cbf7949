/*
 * Shows and hides the library panel as the user toggles it and as the key window or the
 * application's active state changes. The panel's opened flag records that the user wants it,
 * while its visibility may drop for a time; hiding through orderOut() leaves the flag set, so the
 * panel can return. Key window changes pass through a single-shot timer to
 * updateLibraryVisibility(), whereas activation and deactivation act at once and cancel a pending
 * update.
 */
#include "shell/LibraryPanelToggling.h"

#include "app/view/QLPDocumentWindow.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowNotifications.h"
#include "platform/appkit/WindowTracker.h"
#include "ui/library/QLPLibraryPanelBrowser.h"
#include "ui/library/QLPLibraryPanelController.h"

#include <QApplication>

LibraryPanelToggling::LibraryPanelToggling(Services services)
    : m_services(std::move(services))
{
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(kUpdateDelayMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &LibraryPanelToggling::updateLibraryVisibility);
    if (PlatformNotificationCenter* center = m_services.center) {
        center->addObserver(this, ApplicationNotification::DidBecomeActive, nullptr,
            [this](const PlatformNotification&) { applicationDidBecomeActive(); });
        center->addObserver(this, ApplicationNotification::DidResignActive, nullptr,
            [this](const PlatformNotification&) { applicationDidResignActive(); });
    }
}

LibraryPanelToggling::~LibraryPanelToggling()
{
    // The observers capture this, so they have to go before the object does.
    if (m_services.center)
        m_services.center->removeObserver(this);
    if (m_panel && m_services.tracker && m_panel->isWindowLoaded())
        m_services.tracker->removeWindow(m_panel->window());
}

bool LibraryPanelToggling::isPanelWindowVisible() const
{
    return m_panel && m_panel->isWindowVisible();
}

bool LibraryPanelToggling::hasAttachedSheet() const
{
    if (!m_panel || !m_panel->isWindowLoaded())
        return false;
    QWidget* panel = m_panel->window();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Counts a visible window-modal child of the panel as its sheet.
        if (window != panel && window->isVisible() && window->parentWidget() == panel
            && window->windowModality() == Qt::WindowModal)
            return true;
    }
    return false;
}

bool LibraryPanelToggling::browserHasOpenedDialogs() const
{
    QLPLibraryPanelBrowser* browser = m_panel ? m_panel->browser() : nullptr;
    return browser && browser->hasOpenedDialogs();
}

// With no key window the answer is yes. The panel's own sheets and dialogs also count, so that
// opening one does not hide the panel beneath it.
bool LibraryPanelToggling::isLibraryPanelShowable() const
{
    QWidget* key = m_services.tracker ? m_services.tracker->keyWindow() : nullptr;
    // A menu that is open takes the keyboard but is no window the panel gives way to.
    if (!key || key->windowType() == Qt::Popup)
        return true;
    if (qobject_cast<QLPDocumentWindow*>(key))
        return true;
    if (m_panel) {
        if (m_panel->isWindowLoaded() && key == m_panel->window())
            return true;
        if (hasAttachedSheet() || browserHasOpenedDialogs())
            return true;
    }
    return m_services.isFloatingPalette && m_services.isFloatingPalette(key);
}

// Stricter than isLibraryPanelShowable(): with a sheet attached to the panel, that one returns
// true and this one false. A missing launch callback counts as not launched.
bool LibraryPanelToggling::canToggleLibrary() const
{
    if (!m_services.didFinishCriticalLaunching || !m_services.didFinishCriticalLaunching())
        return false;
    if (!isLibraryPanelShowable())
        return false;
    if (!m_panel)
        return true;
    if (hasAttachedSheet())
        return false;
    return !browserHasOpenedDialogs();
}

void LibraryPanelToggling::orderFront()
{
    m_panel->showWindow();
    if (WindowTracker* tracker = m_services.tracker) {
        // The tracker gets the window once, however often the panel comes back to the front.
        if (!tracker->isTracked(m_panel->window()))
            tracker->addWindow(m_panel->window(), {false, true, true});
        tracker->orderFront(m_panel->window());
    }
}

void LibraryPanelToggling::toggleLibrary()
{
    // The panel is made on first use and kept after closing; if making it fails, the next toggle
    // tries again.
    if (!m_panel) {
        m_panel = QLPLibraryPanelController::makeLibraryPanelController();
        if (!m_panel)
            return;
    }
    if (m_panel->isWindowVisible()) {
        m_panel->close();
        m_panel->setIsOpened(false);
        return;
    }
    orderFront();
    m_panel->setIsOpened(true);
    if (PlatformNotificationCenter* center = m_services.center) {
        center->post(
            QString::fromLatin1(QLPLibraryPanelController::kVisibilityDidChange), m_panel.get());
        // Keeps a panel that was hidden and is toggled again from registering its observers twice.
        if (!m_observing) {
            m_observing = true;
            center->addObserver(this, WindowNotification::DidBecomeKey, nullptr,
                [this](const PlatformNotification&) { keyWindowDidChange(); });
            center->addObserver(this, WindowNotification::DidResignKey, nullptr,
                [this](const PlatformNotification&) { keyWindowDidChange(); });
            center->addObserver(this, WindowNotification::WillClose, m_panel->window(),
                [this](const PlatformNotification&) { libraryWillClose(); });
        }
    }
}

void LibraryPanelToggling::keyWindowDidChange()
{
    // Restarting coalesces a burst into one update after the last change; Qt timers also
    // fire while a modal window runs.
    m_updateTimer.start();
}

void LibraryPanelToggling::updateLibraryVisibility()
{
    ++m_updateCount;
    // A panel the user closed stays closed, whatever window becomes key.
    if (!m_panel || !m_panel->isOpened())
        return;
    if (isLibraryPanelShowable()) {
        // A miniaturized panel is not visible either, but it is left where the user put it.
        if (!m_panel->isWindowVisible() && !m_panel->isMiniaturized())
            orderFront();
    } else if (m_panel->isWindowVisible()) {
        m_panel->orderOut();
    }
}

void LibraryPanelToggling::applicationDidBecomeActive()
{
    m_updateTimer.stop();
    if (m_panel && m_panel->isOpened() && !m_panel->isWindowVisible() && !m_panel->isMiniaturized()
        && isLibraryPanelShowable())
        orderFront();
}

void LibraryPanelToggling::applicationDidResignActive()
{
    // Without this, a late update that finds no key window would judge the panel showable and
    // bring it back.
    m_updateTimer.stop();
    // A panel with a sheet or an open dialog stays on screen.
    if (m_panel && m_panel->isOpened() && m_panel->isWindowVisible() && !hasAttachedSheet()
        && !browserHasOpenedDialogs())
        m_panel->orderOut();
}

void LibraryPanelToggling::libraryWillClose()
{
    if (!m_observing || !m_services.center)
        return;
    // Cleared so that the next opening registers the observers again; the application observers
    // from the constructor stay.
    m_observing = false;
    m_services.center->removeObserver(this, WindowNotification::DidBecomeKey, nullptr);
    m_services.center->removeObserver(this, WindowNotification::DidResignKey, nullptr);
    m_services.center->removeObserver(this, WindowNotification::WillClose, nullptr);
}
