#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QAbstractButton;

// The base of the program's small windows: a window named like the controller, built on first
// use by windowDidLoad, and the closing and modal running they share.
class QLPShellWindowController : public QObject {
    Q_OBJECT

public:
    QLPShellWindowController();
    ~QLPShellWindowController() override;

    virtual QString windowNibName() const = 0;
    QWidget* window();
    bool isWindowLoaded() const { return bool(m_window); }
    void showWindow();
    void close();
    // Runs the window with the application's modal runner.
    int runModalForWindow();

protected:
    virtual void windowDidLoad() = 0;
    // Escape: the window's Cancel button when it has one, else its close box.
    virtual void cancelOperation();
    // Escape and Return that no control of the window took: Cancel and the default button.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A window that can be dragged by its background.
    void setMovableByWindowBackground();

private:
    std::unique_ptr<QWidget> m_window;
};

// The tag a window's choice button carries.
int ButtonTag(const QObject* button);
void SetButtonTag(QObject* button, int tag);
