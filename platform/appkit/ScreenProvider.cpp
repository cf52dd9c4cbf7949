#include "platform/appkit/ScreenProvider.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSizeF QtScreenProvider::mainScreenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QSizeF(screen->size()) : QSizeF();
}

QSizeF QtScreenProvider::mainScreenPhysicalSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->physicalSize() : QSizeF();
}

std::optional<QRect> QtScreenProvider::visibleFrame(const QWidget* window) const
{
    if (!window)
        return std::nullopt;
    const QScreen* screen = window->screen();
    if (!screen)
        return std::nullopt;
    // A window outside every screen is on none.
    const QRect frame = window->frameGeometry();
    bool onScreen = false;
    for (const QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->geometry().intersects(frame);
    if (!onScreen)
        return std::nullopt;
    return screen->availableGeometry();
}
