#pragma once

#include "engine/geometry/CoordPoint.h"

#include <QObject>
#include <QString>

#include <optional>

class Layer;
class QWidget;

// The live-size palette as the tools see it. The shell registers the palette under
// kIdentifier; until one is registered the stand-in here is never active and shows nothing.
class QLShowSizePalette : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("QLShowSizeFloatingPalette");

    // The one palette, made on first use from the shared controller registry.
    static QLShowSizePalette& sharedPalette();
    // Puts a palette in place (not owned); none makes it again from the registry.
    static void setSharedPalette(QLShowSizePalette* palette);

    virtual bool isActive() const { return false; }
    // Remembers the layer (units) and the view that places the palette.
    virtual void prepareToShowWithGlobalsManager(Layer*, QWidget*) { }
    virtual void hide() { }

    virtual void showLineSizeForLocation(
        CoordPoint, CoordPoint, CoordPoint, std::optional<float> = std::nullopt)
    {
    }
    virtual void showRectSizeForLocation(CoordPoint, float, float) { }
    // The centre, when given, is the side of the pointer the read-out keeps away from.
    virtual void showArc1SizeForLocation(
        CoordPoint, int, float, float, float, bool, std::optional<CoordPoint> = std::nullopt)
    {
    }
    virtual void showArc2SizeForLocation(
        CoordPoint, float, float, std::optional<CoordPoint> = std::nullopt)
    {
    }
    virtual void showPolySizeForLocation(CoordPoint, CoordPoint, CoordPoint, CoordPoint, CoordPoint) { }
    virtual void showRoundedRectSizeForLocation(CoordPoint, int, float, float, float, float) { }
    virtual void showCircleSizeForLocation(CoordPoint, int, CoordPoint, CoordPoint) { }
    virtual void showLineDimSizeForLocation(CoordPoint, int, CoordPoint, CoordPoint) { }
    virtual void showRadDimSizeForLocation(
        CoordPoint, int, CoordPoint, CoordPoint, CoordPoint, CoordPoint)
    {
    }
    virtual void showInfoForLocation(CoordPoint) { }
    // The rotate tool's angle in degrees; isDelta when it is a turn rather than a direction.
    virtual void displayAngleForLocation(
        CoordPoint, float, bool, std::optional<CoordPoint> = std::nullopt)
    {
    }
    // A guide being dragged: its position from the ruler origin, "X" for a vertical guide.
    virtual void showGuideInfoForLocation(CoordPoint, float, bool) { }

    // A distance in the units of the layer's document, cut to 31 characters; the number alone
    // without a layer.
    static QString stringForDistance(Layer* globalsManager, double distance);
    // One row of the palette: "name = value".
    static QString rowText(const QString& name, const QString& value);
    static QString guideInfoText(Layer* globalsManager, float position, bool isVertical);
};
