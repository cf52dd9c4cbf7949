#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <memory>

// A cursor: an image with its hot spot (the point that marks the mouse position), or one of
// the system's shapes. Cursors compare by identity: a cursor made once and kept is equal to
// itself only, so "the cursor already set" can be told from a new one with the same image.
class Cursor {
public:
    Cursor() = default;

    static Cursor fromImage(const QImage& image, QPoint hotSpot, const QString& name = {});
    static Cursor fromShape(Qt::CursorShape shape, const QString& name);

    // The system cursors, each made once.
    static Cursor arrow();
    static Cursor iBeam();
    static Cursor crosshair();
    static Cursor pointingHand();
    static Cursor openHand();
    static Cursor closedHand();
    static Cursor resizeLeftRight();
    static Cursor resizeUpDown();
    static Cursor operationNotAllowed();

    bool isNull() const { return !m_data; }
    QString name() const;
    QPoint hotSpot() const;
    QCursor qcursor() const;

    bool operator==(const Cursor& other) const { return m_data == other.m_data; }
    bool operator!=(const Cursor& other) const { return m_data != other.m_data; }

private:
    // No QCursor or QPixmap is kept: cursors made once may outlive the application object.
    struct Data {
        QImage image;
        Qt::CursorShape shape = Qt::ArrowCursor;
        QString name;
        QPoint hotSpot;
    };
    std::shared_ptr<const Data> m_data;
};
