#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string>

// The floating distance window as the measure tool sees it. The dialogs layer registers its
// window controller under kIdentifier; without one the tool measures without a window.
class QLMeasureWindow : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLMeasureWindowController");

    static std::unique_ptr<QLMeasureWindow> make();

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void setDistance(const QString& text) = 0;
    // The window's size; zero without a window.
    virtual QSizeF size() const = 0;
    // The window's top left on the screen (y grows downwards).
    virtual void setPosition(QPointF point) = 0;
};

// Where the window goes for a pointer at screen point p after a drag of (dh, dv) model units
// (v growing downwards): beside the pointer when the drag runs mainly sideways (at exactly
// 45 degrees too), else below or above it, 5 units clear, in screen coordinates that grow
// downwards.
QPointF MeasureWindowOrigin(QPointF pointer, float dh, float dv, QSizeF size);

// The distance text, cut to at most 31 characters.
QString MeasureDistanceText(const std::string& formatted);
