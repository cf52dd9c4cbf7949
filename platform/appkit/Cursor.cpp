/*
 * Builds cursors as handles on a shared, immutable record and turns them into Qt cursors only when
 * asked. Copies share the record, so they compare equal, while two cursors built separately from
 * the same input do not. The shape field also tells which kind a record is: Qt::BitmapCursor means
 * that the image and hot spot count.
 */
#include "platform/appkit/Cursor.h"

#include <QPixmap>

Cursor Cursor::fromImage(const QImage& image, QPoint hotSpot, const QString& name)
{
    Cursor cursor;
    cursor.m_data = std::make_shared<const Data>(Data {image, Qt::BitmapCursor, name, hotSpot});
    return cursor;
}

Cursor Cursor::fromShape(Qt::CursorShape shape, const QString& name)
{
    Cursor cursor;
    cursor.m_data = std::make_shared<const Data>(Data {QImage(), shape, name, QPoint()});
    return cursor;
}

// The static local keeps one record per function, so arrow() == arrow() holds. Calling fromShape()
// anew each time would break that. The function's own name becomes the cursor's name.
#define QUILLON_SYSTEM_CURSOR(function, shape)                                                     \
    Cursor Cursor::function()                                                                      \
    {                                                                                              \
        static const Cursor cursor = fromShape(shape, QStringLiteral(#function));                  \
        return cursor;                                                                             \
    }

QUILLON_SYSTEM_CURSOR(arrow, Qt::ArrowCursor)
QUILLON_SYSTEM_CURSOR(iBeam, Qt::IBeamCursor)
QUILLON_SYSTEM_CURSOR(crosshair, Qt::CrossCursor)
QUILLON_SYSTEM_CURSOR(pointingHand, Qt::PointingHandCursor)
QUILLON_SYSTEM_CURSOR(openHand, Qt::OpenHandCursor)
QUILLON_SYSTEM_CURSOR(closedHand, Qt::ClosedHandCursor)
QUILLON_SYSTEM_CURSOR(resizeLeftRight, Qt::SizeHorCursor)
QUILLON_SYSTEM_CURSOR(resizeUpDown, Qt::SizeVerCursor)
QUILLON_SYSTEM_CURSOR(operationNotAllowed, Qt::ForbiddenCursor)

#undef QUILLON_SYSTEM_CURSOR

QString Cursor::name() const
{
    return m_data ? m_data->name : QString();
}

QPoint Cursor::hotSpot() const
{
    return m_data ? m_data->hotSpot : QPoint();
}

QCursor Cursor::qcursor() const
{
    // A null cursor becomes Qt's default cursor, the arrow.
    if (!m_data)
        return QCursor();
    if (m_data->shape != Qt::BitmapCursor)
        return QCursor(m_data->shape);
    return QCursor(QPixmap::fromImage(m_data->image), m_data->hotSpot.x(), m_data->hotSpot.y());
}
