/*
 * Keeps the key window, the main window, the front-to-back order and the application's active
 * state, and posts notifications when key, main or activity change. Input arrives two ways: direct
 * calls and, once followQt(true) is called, Qt's focus and state signals plus the event filter on
 * each tracked window. Focus leads to makeKeyWindow() or resignKeyWindow(); closing and hiding end
 * in setKey(nullptr) and setMain(nullptr). Key and main are changed before their notifications go
 * out, so an observer that asks back sees the new state.
 */
#include "platform/appkit/WindowTracker.h"

#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowNotifications.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QWindowStateChangeEvent>

WindowTracker::WindowTracker(PlatformNotificationCenter* center, QObject* parent)
    : QObject(parent)
    , m_center(center ? center : &PlatformNotificationCenter::defaultCenter())
{
}

WindowTracker::~WindowTracker()
{
    followQt(false);
}

void WindowTracker::followQt(bool follow)
{
    // An unchanged value returns here, so a repeated call does not connect the signals twice.
    if (follow == m_following)
        return;
    m_following = follow;
    for (const QMetaObject::Connection& connection : std::as_const(m_qtConnections))
        disconnect(connection);
    m_qtConnections.clear();
    if (!follow)
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    m_qtConnections.append(connect(
        app, &QGuiApplication::focusWindowChanged, this, &WindowTracker::focusWindowChanged));
    m_qtConnections.append(connect(
        app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            setApplicationActive(state == Qt::ApplicationActive);
        }));
    m_qtConnections.append(connect(app, &QCoreApplication::aboutToQuit, this,
        [this] { post(ApplicationNotification::WillTerminate, nullptr); }));
}

void WindowTracker::addWindow(QWidget* window, Traits traits)
{
    if (!window)
        return;
    // Any widget inside a window stands for its top-level window, the only kind stored in the map.
    window = window->window();
    if (m_windows.contains(window)) {
        m_windows[window].traits = traits;
        // An explicit add makes an automatically tracked window permanent, so hiding it no longer
        // removes it.
        m_windows[window].automatic = false;
        return;
    }
    m_windows.insert(window, Entry {traits});
    m_order.append(window);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this](QObject* object) {
        // Too late to tell anyone: the window is half gone.
        dropWindow(static_cast<QWidget*>(object), false);
    });
    if (window->isVisible())
        orderFront(window);
}

void WindowTracker::removeWindow(QWidget* window)
{
    if (!window || !m_windows.contains(window))
        return;
    window->removeEventFilter(this);
    disconnect(window, &QObject::destroyed, this, nullptr);
    dropWindow(window, true);
}

void WindowTracker::dropWindow(QWidget* window, bool notify)
{
    // Removing the entry first makes a nested call from an observer return here.
    if (!m_windows.remove(window))
        return;
    if (notify) {
        if (m_key.data() == window)
            setKey(nullptr);
        if (m_main.data() == window)
            setMain(nullptr);
    } else {
        // The pointers are cleared without setKey() or setMain(), which would post for a window
        // being destroyed.
        if (m_key.data() == window)
            m_key = nullptr;
        if (m_main.data() == window)
            m_main = nullptr;
    }
    if (m_keyWhileInactive.data() == window)
        m_keyWhileInactive = nullptr;
    if (m_mainWhileInactive.data() == window)
        m_mainWhileInactive = nullptr;
    m_order.removeIf([window](const QPointer<QWidget>& w) { return !w || w.data() == window; });
}

void WindowTracker::post(const QString& name, const QWidget* window)
{
    m_center->post(name, static_cast<const void*>(window));
}

void WindowTracker::setKey(QWidget* window)
{
    QWidget* old = m_key.data();
    if (old == window)
        return;
    m_key = window;
    if (old)
        post(WindowNotification::DidResignKey, old);
    if (window)
        post(WindowNotification::DidBecomeKey, window);
}

void WindowTracker::setMain(QWidget* window)
{
    QWidget* old = m_main.data();
    if (old == window)
        return;
    m_main = window;
    if (old)
        post(WindowNotification::DidResignMain, old);
    if (window)
        post(WindowNotification::DidBecomeMain, window);
}

void WindowTracker::makeKeyWindow(QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    if (!m_windows.contains(window)) {
        // A window not yet known is tracked with the panel() traits and marked automatic, so a
        // Hide seen while following Qt drops it again.
        addWindow(window, panel());
        m_windows[window].automatic = true;
    }
    const Traits traits = m_windows.value(window).traits;
    if (!traits.canBecomeKey)
        return;
    // Making a window key also activates the application. The saved windows are forgotten, because
    // the new key window takes precedence and a later setApplicationActive(true) returns early.
    if (!m_active) {
        m_active = true;
        m_keyWhileInactive = nullptr;
        m_mainWhileInactive = nullptr;
        post(ApplicationNotification::DidBecomeActive, nullptr);
    }
    QWidget* oldKey = m_key.data();
    QWidget* oldMain = m_main.data();
    // Going from A, which is key and main, to B, which can be both, the posts are: A resigns key,
    // A resigns main, B becomes key, B becomes main. If B cannot become main, A stays main and
    // just the two key posts go out.
    const bool mainChanges = traits.canBecomeMain && oldMain != window;
    // Every resignation is posted before any new status.
    m_key = window;
    if (mainChanges)
        m_main = window;
    if (oldKey && oldKey != window)
        post(WindowNotification::DidResignKey, oldKey);
    if (mainChanges && oldMain)
        post(WindowNotification::DidResignMain, oldMain);
    if (oldKey != window)
        post(WindowNotification::DidBecomeKey, window);
    if (mainChanges)
        post(WindowNotification::DidBecomeMain, window);
    orderFront(window);
}

void WindowTracker::resignKeyWindow()
{
    setKey(nullptr);
}

void WindowTracker::windowWillClose(QWidget* window)
{
    if (!window || !m_windows.contains(window))
        return;
    // Posted while the window still holds key or main status, which it gives up afterwards.
    post(WindowNotification::WillClose, window);
    if (m_key.data() == window)
        setKey(nullptr);
    if (m_main.data() == window)
        setMain(nullptr);
}

void WindowTracker::orderFront(QWidget* window)
{
    if (!window || !m_windows.contains(window))
        return;
    // The old place goes first so that the window is listed once; entries of destroyed windows go
    // with it.
    m_order.removeIf([window](const QPointer<QWidget>& w) { return !w || w.data() == window; });
    m_order.prepend(window);
}

QList<QWidget*> WindowTracker::orderedWindows() const
{
    // With the order A, F, B and only F floating, the result is F, A, B: floating windows come
    // ahead whichever was used last.
    QList<QWidget*> floating;
    QList<QWidget*> ordinary;
    for (const QPointer<QWidget>& window : m_order) {
        if (!window || !window->isVisible())
            continue;
        (m_windows.value(window.data()).traits.floating ? floating : ordinary)
            .append(window.data());
    }
    return floating + ordinary;
}

bool WindowTracker::isMouseOverOtherWindow(const QWidget* window, QPointF screenPoint) const
{
    const QPoint point = screenPoint.toPoint();
    for (QWidget* other : orderedWindows()) {
        // The walk runs front to back, so windows behind this one do not count. If this window is
        // hidden or untracked, each visible tracked window is checked.
        if (other == window)
            return false;
        if (other->frameGeometry().contains(point))
            return true;
    }
    return false;
}

void WindowTracker::setApplicationActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_keyWhileInactive = m_key;
        m_mainWhileInactive = m_main;
        post(ApplicationNotification::DidResignActive, nullptr);
        setKey(nullptr);
        setMain(nullptr);
        return;
    }
    post(ApplicationNotification::DidBecomeActive, nullptr);
    QWidget* key = m_keyWhileInactive.data();
    QWidget* main = m_mainWhileInactive.data();
    m_keyWhileInactive = nullptr;
    m_mainWhileInactive = nullptr;
    // A choice made by an observer during the activation post wins, and a window hidden meanwhile
    // is not restored. Main comes first, as makeKeyWindow() may then move main status to the key
    // window.
    if (main && main->isVisible() && !m_main)
        setMain(main);
    if (key && key->isVisible() && !m_key)
        makeKeyWindow(key);
}

QWidget* WindowTracker::widgetForWindow(QWindow* window) const
{
    if (!window)
        return nullptr;
    for (auto it = m_windows.constBegin(); it != m_windows.constEnd(); ++it) {
        auto* widget = const_cast<QWidget*>(it.key());
        if (widget->windowHandle() == window)
            return widget;
    }
    // Untracked top-level windows are searched too, so that focus on one can make it key and start
    // tracking it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

void WindowTracker::focusWindowChanged(QWindow* focus)
{
    // A window that never takes the keyboard leaves the key window as it is, even where the
    // platform gives it the focus on showing it.
    if (focus && (focus->flags() & Qt::WindowDoesNotAcceptFocus))
        return;
    // Focus on no window, or on one without a widget, resigns key but leaves main as it is.
    if (QWidget* widget = widgetForWindow(focus))
        makeKeyWindow(widget);
    else
        resignKeyWindow();
}

bool WindowTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_following || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // The filter runs before the window handles the close, which it may still refuse, so this
        // only marks it; the Hide that follows posts WillClose.
        found->closing = true;
        break;
    case QEvent::Hide:
        if (found->closing) {
            found->closing = false;
            windowWillClose(window);
        } else {
            if (m_key.data() == window)
                setKey(nullptr);
            if (m_main.data() == window)
                setMain(nullptr);
        }
        if (found->automatic)
            removeWindow(window);
        break;
    case QEvent::Show:
        found->closing = false;
        orderFront(window);
        break;
    case QEvent::Move:
        // Placement before the first show is not reported.
        if (window->isVisible())
            post(WindowNotification::DidMove, window);
        break;
    case QEvent::Resize:
        if (window->isVisible())
            post(WindowNotification::DidResize, window);
        break;
    case QEvent::WindowStateChange: {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // The event carries the old state and the window the new one, so maximizing a window that
        // was not minimized posts nothing.
        const bool was = change->oldState() & Qt::WindowMinimized;
        const bool is = window->windowState() & Qt::WindowMinimized;
        if (is && !was)
            post(WindowNotification::DidMiniaturize, window);
        else if (was && !is)
            post(WindowNotification::DidDeminiaturize, window);
        break;
    }
    default:
        break;
    }
    return false;
}
