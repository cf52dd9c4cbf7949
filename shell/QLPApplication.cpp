/*
 * Names the application, fixes its widget style and supplies the icon its windows carry.
 * showProgramIdentity gets that icon from programIcon, which prefers the icon theme and falls back
 * on pictures DrawIcon paints one size at a time. Pixmaps need a running GUI application, so the
 * two static methods belong after construction.
 */
#include "shell/QLPApplication.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>

namespace {

// The installed quillon.svg on a 256-unit square: a blue tile with a grid, a diagonal line
// and a yellow set square with its dot.
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, and the tile leaves its margin and rounded corners
    // unpainted, so they must be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Coordinates and pen widths below are in units of the 256 square: at size 32 the factor is
    // 0.125, so a 10-unit line comes out 1.25 pixels wide.
    painter.scale(size / 256.0, size / 256.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 36, 36);
    QColor grid(0xcf, 0xe3, 0xf7);
    grid.setAlphaF(0.6);
    painter.setPen(QPen(grid, 2));
    for (int at = 64; at <= 192; at += 32) {
        painter.drawLine(QLineF(48, at, 208, at));
        painter.drawLine(QLineF(at, 48, at, 208));
    }
    painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(56, 196, 196, 56));
    const QColor yellow(0xff, 0xd1, 0x66);
    painter.setPen(QPen(yellow, 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(56, 196, 56, 120));
    painter.drawLine(QLineF(56, 196, 132, 196));
    painter.setPen(Qt::NoPen);
    painter.setBrush(yellow);
    painter.drawEllipse(QPointF(196, 56), 12, 12);
    return pixmap;
}

} // namespace

QLPApplication::QLPApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillon"));
    setOrganizationName(QStringLiteral("Harbrook"));
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void QLPApplication::showProgramIdentity()
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(programIcon());
}

QIcon QLPApplication::programIcon()
{
    QIcon drawn;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        drawn.addPixmap(DrawIcon(size));
    return QIcon::fromTheme(QString::fromLatin1(kDesktopFileName), drawn);
}
