/*
 * Reads screen sizes and free areas from Qt's screen list, and fits a window frame into such an
 * area. A missing screen shows up as an invalid size or as no rectangle. Nothing is cached, so
 * answers follow screens being added or removed.
 */
#include "platform/appkit/ScreenProvider.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect ConstrainFrameToScreen(QRect frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    // Shrinking comes first: std::clamp needs its lower bound not to exceed the upper.
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    // QRect::right() is left + width - 1, hence the + 1: on 0 to 1919 a 400 wide frame may start
    // at 1520 at most.
    frame.moveLeft(
        std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
    frame.moveTop(
        std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    return frame;
}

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
    // window->screen() can still name a screen for a window placed outside all of them.
    bool onScreen = false;
    for (const QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->geometry().intersects(frame);
    if (!onScreen)
        return std::nullopt;
    return screen->availableGeometry();
}

std::optional<QRect> QtScreenProvider::visibleFrameForRect(const QRect& frame) const
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(frame);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // A tie keeps the earlier screen, and a screen without overlap cannot beat the starting 0.
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return std::nullopt;
    return best->availableGeometry();
}
