#pragma once

#include <QString>

// The names of the engine's notifications that the window side observes, and of the two that
// it posts on the platform's own centre.
class QLNotifications {
public:
    QLNotifications() = delete;

    static QString documentZoomDidChangeNotificationName();
    static QString documentShowGridLinesDidChangeNotificationName();
    static QString documentShowPageBreakDidChangeNotificationName();
    static QString frameShowRulersDidChangeNotificationName();
    static QString documentActiveLayerDidChangeNotificationName();
    static QString layerScaleDidChangeNotificationName();
    static QString documentDefUnitsDidChangeNotificationName();
    static QString documentDefAngleUnitsDidChangeNotificationName();
    static QString documentAngleSnapDidChangeNotificationName();
    static QString documentDimUnitsDidChangeNotificationName();
    static QString layerSelectionDidChangeNotificationName();
    static QString documentDashStyleDidChangeNotificationName();
    static QString documentSnapToObjectsDidChangeNotificationName();
    static QString documentSnapToGuidesDidChangeNotificationName();
    static QString documentSmartSnapDidChangeNotificationName();
    static QString documentShowGuideLinesDidChangeNotificationName();
    static QString frameCrossCursorDidChangeNotificationName();
    static QString shapesCountDidChangeNotificationName();
    static QString shapesLockStatusDidChangeNotificationName();
    static QString shapeWillEnterTextEditingModeNotificationName();

    // Posted on the platform centre by the show-size palette and the swatches.
    static QString showSizeDidChangeNotificationName();
    static QString swatchesColorWillBeginEditingNotificationName();
};
