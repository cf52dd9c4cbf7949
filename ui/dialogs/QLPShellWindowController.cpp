/*
 * Builds a small window the first time it is asked for and gives it shared showing, closing, modal
 * running and key handling. A subclass supplies the name and fills the window in windowDidLoad.
 * The controller then filters the window's key presses, turning Escape into cancelOperation and
 * Return into a click on the default button. Two free functions keep a choice button's number in a
 * Qt property.
 */
#include "ui/dialogs/QLPShellWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVariant>

QLPShellWindowController::QLPShellWindowController() = default;

QLPShellWindowController::~QLPShellWindowController() = default;

QWidget* QLPShellWindowController::window()
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::Dialog);
        m_window->setObjectName(windowNibName());
        m_window->installEventFilter(this);
        // m_window is already set here, so a subclass that calls window() from this hook gets this
        // window instead of starting a second build. Sizing comes afterwards because it depends on
        // the controls added here.
        windowDidLoad();
        // Shown in the middle of the main screen.
        m_window->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    return m_window.get();
}

void QLPShellWindowController::showWindow()
{
    QWidget* w = window();
    w->show();
    w->raise();
    w->activateWindow();
}

void QLPShellWindowController::close()
{
    if (m_window)
        m_window->close();
}

int QLPShellWindowController::runModalForWindow()
{
    return AppKitServices::modalRunner().runModal(window());
}

namespace {

// The window's shown, enabled push button that answers the test.
template <typename Test> QPushButton* ButtonOf(QWidget* window, Test test)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() && test(button))
            return button;
    return nullptr;
}

} // namespace

void QLPShellWindowController::cancelOperation()
{
    QWidget* w = window();
    // The match is by object name, so a subclass's button must be named cancelButton for Escape to
    // run its click handler.
    if (QPushButton* cancel = ButtonOf(
            w, [](QPushButton* b) { return b->objectName() == QLatin1String("cancelButton"); }))
        cancel->click();
    else
        w->close();
}

bool QLPShellWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window || watched != m_window.get() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter carries the keypad modifier, so it is dropped before the test; Ctrl+Return
    // still goes on to the window.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Escape) {
        cancelOperation();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (QPushButton* button
            = ButtonOf(m_window.get(), [](QPushButton* b) { return b->isDefault(); })) {
            button->click();
            return true;
        }
    }
    return false;
}

void QLPShellWindowController::setMovableByWindowBackground()
{
    // Qt windows are moved by their frame; a frameless background drag is not offered.
    window()->setProperty("movableByWindowBackground", true);
}

int ButtonTag(const QObject* button)
{
    // An unset property converts to 0, so an untagged button reads the same as one tagged 0.
    return button ? button->property("tag").toInt() : 0;
}

void SetButtonTag(QObject* button, int tag)
{
    button->setProperty("tag", tag);
}
