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
    virtual void showArc1SizeForLocation(CoordPoint, int, float, float, float, bool) { }
    virtual void showArc2SizeForLocation(CoordPoint, float, float) { }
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
    virtual void displayAngleForLocation(CoordPoint, float, bool) { }
};
