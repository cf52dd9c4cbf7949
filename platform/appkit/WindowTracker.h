#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class PlatformNotificationCenter;
class QWindow;

// Which window has the keyboard (the key window) and which document window the menus and
// palettes act on (the main window). A window that cannot become main (a palette, a panel, a
// dialog) can take the keyboard while the document window stays main. Changes are posted on
// a platform notification centre (WindowNotification::DidBecomeKey, ...), always the
// resigning window before the new one. The tracker also keeps the front-to-back order of its
// windows, floating ones first, for "is the mouse over another window".
//
// With followQt() it follows Qt's focus window, the application state and the windows' close,
// hide, show, move and resize events; otherwise (tests) it changes only when told to.
class WindowTracker : public QObject {
    Q_OBJECT

public:
    struct Traits {
        bool canBecomeMain = true;
        bool canBecomeKey = true;
        bool floating = false; // stays above the ordinary windows
    };
    static Traits documentWindow() { return {true, true, false}; }
    static Traits palette() { return {false, true, true}; }
    static Traits panel() { return {false, true, false}; }

    explicit WindowTracker(PlatformNotificationCenter* center = nullptr, QObject* parent = nullptr);
    ~WindowTracker() override;

    void followQt(bool follow = true);

    void addWindow(QWidget* window, Traits traits = documentWindow());
    void removeWindow(QWidget* window);
    bool isTracked(const QWidget* window) const { return m_windows.contains(window); }
    Traits traits(const QWidget* window) const { return m_windows.value(window).traits; }

    QWidget* keyWindow() const { return m_key.data(); }
    QWidget* mainWindow() const { return m_main.data(); }

    // Makes the window key (adding it as a window that cannot become main when it is not
    // tracked yet), and main when it can become main; brings it to the front.
    void makeKeyWindow(QWidget* window);
    // The window stops being key (the keyboard went to no window of ours).
    void resignKeyWindow();
    // Tells the tracker that a window is closing: posts WillClose; it stops being key and main.
    void windowWillClose(QWidget* window);

    void orderFront(QWidget* window);
    // Visible tracked windows, front to back: the floating ones, then the others, each in the
    // order they last came to the front.
    QList<QWidget*> orderedWindows() const;
    // Whether a window in front of `window` covers the screen point.
    bool isMouseOverOtherWindow(const QWidget* window, QPointF screenPoint) const;

    bool isApplicationActive() const { return m_active; }
    // An inactive application has no key and no main window; becoming active again gives
    // them back to the windows that had them.
    void setApplicationActive(bool active);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        Traits traits;
        bool closing = false;
        bool automatic = false;
    };

    void post(const QString& name, const QWidget* window);
    void setKey(QWidget* window);
    void setMain(QWidget* window);
    void dropWindow(QWidget* window, bool notify);
    void focusWindowChanged(QWindow* focus);
    QWidget* widgetForWindow(QWindow* window) const;

    PlatformNotificationCenter* m_center;
    QHash<const QWidget*, Entry> m_windows;
    QList<QPointer<QWidget>> m_order; // front first
    QPointer<QWidget> m_key;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_keyWhileInactive;
    QPointer<QWidget> m_mainWhileInactive;
    bool m_active = true;
    bool m_following = false;
    QList<QMetaObject::Connection> m_qtConnections;
};
