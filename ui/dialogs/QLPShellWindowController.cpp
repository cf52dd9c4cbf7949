#include "ui/dialogs/QLPShellWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

QLPShellWindowController::QLPShellWindowController() = default;

QLPShellWindowController::~QLPShellWindowController() = default;

QWidget* QLPShellWindowController::window()
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::Dialog);
        m_window->setObjectName(windowNibName());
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

void QLPShellWindowController::setMovableByWindowBackground()
{
    // Qt windows are moved by their frame; a frameless background drag is not offered.
    window()->setProperty("movableByWindowBackground", true);
}

int ButtonTag(const QObject* button)
{
    return button ? button->property("tag").toInt() : 0;
}

void SetButtonTag(QObject* button, int tag)
{
    button->setProperty("tag", tag);
}
