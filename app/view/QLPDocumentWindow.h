#pragma once

#include <QMainWindow>
#include <QEvent>
#include <QPointer>

class QLPDocumentWindow;

// Sees each event of a document window before the window dispatches it.
class QLPDocumentWindowDelegate {
public:
    virtual void windowWillSendEvent(QLPDocumentWindow* window, QEvent* event) = 0;

protected:
    ~QLPDocumentWindowDelegate() = default;
};

// The window of one drawing: it shows each mouse and key event meant for it to its delegate
// first (the delegate cannot stop it), and remembers the document window that last gave up
// key status.
class QLPDocumentWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit QLPDocumentWindow(QWidget* parent = nullptr);
    ~QLPDocumentWindow() override;

    QLPDocumentWindowDelegate* documentWindowDelegate() const { return m_delegate; }
    void setDocumentWindowDelegate(QLPDocumentWindowDelegate* delegate) { m_delegate = delegate; }

    // Tells the delegate of an event bound for a widget of this window.
    void sendEvent(QEvent* event);
    void resignKeyWindow();

    static QLPDocumentWindow* lastActiveDocumentWindow();
    static void setLastActiveDocumentWindow(QLPDocumentWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLPDocumentWindowDelegate* m_delegate = nullptr;
    bool m_wasActive = false;
    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QEvent::Type m_lastType = QEvent::None;
};
