#include "app/view/QLNotifications.h"

#include "app/view/FrameNotifications.h"
#include "engine/document/DocumentNotifications.h"

namespace {

QString Name(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

QString QLNotifications::documentZoomDidChangeNotificationName()
{
    return Name(kDocumentZoomDidChange);
}

QString QLNotifications::documentShowGridLinesDidChangeNotificationName()
{
    return Name(kDocumentShowGridLinesDidChange);
}

QString QLNotifications::documentShowPageBreakDidChangeNotificationName()
{
    return Name(kDocumentShowPageBreakDidChange);
}

QString QLNotifications::frameShowRulersDidChangeNotificationName()
{
    return Name(kFrameShowRulersDidChange);
}

QString QLNotifications::documentActiveLayerDidChangeNotificationName()
{
    return Name(kDBDocumentActiveLayerDidChange);
}

QString QLNotifications::layerScaleDidChangeNotificationName()
{
    return Name(kLayerDidChangeScale);
}

QString QLNotifications::documentDefUnitsDidChangeNotificationName()
{
    return Name(kDBDocumentDefUnitsDidChange);
}

QString QLNotifications::documentDefAngleUnitsDidChangeNotificationName()
{
    return Name(kDocumentDefAngleUnitsDidChange);
}

QString QLNotifications::documentAngleSnapDidChangeNotificationName()
{
    return Name(kDocumentAngleSnapDidChange);
}

QString QLNotifications::documentDimUnitsDidChangeNotificationName()
{
    return Name("DBDocumentDimUnitsDidChange");
}

QString QLNotifications::layerSelectionDidChangeNotificationName()
{
    return Name(kLayerSelectionDidChange);
}

QString QLNotifications::documentDashStyleDidChangeNotificationName()
{
    return Name(kDBDocumentDashStyleDidChange);
}

QString QLNotifications::documentSnapToObjectsDidChangeNotificationName()
{
    return Name(kDocumentSnapToObjectsDidChange);
}

QString QLNotifications::documentSnapToGuidesDidChangeNotificationName()
{
    return Name(kDocumentSnapToGuidesDidChange);
}

QString QLNotifications::documentSmartSnapDidChangeNotificationName()
{
    return Name(kDocumentSmartSnapDidChange);
}

QString QLNotifications::documentShowGuideLinesDidChangeNotificationName()
{
    return Name(kDocumentShowGuideLinesDidChange);
}

QString QLNotifications::frameCrossCursorDidChangeNotificationName()
{
    return Name(kFrameUseCrossCursorDidChange);
}

QString QLNotifications::shapesCountDidChangeNotificationName()
{
    return Name(kObjectCountDidChange);
}

QString QLNotifications::shapesLockStatusDidChangeNotificationName()
{
    return Name("ShapeLockStatusDidChange");
}

QString QLNotifications::shapeWillEnterTextEditingModeNotificationName()
{
    return Name("ShapeWillEnterTextEditMode");
}

QString QLNotifications::showSizeDidChangeNotificationName()
{
    return QStringLiteral("ShowSizeDidChange");
}

QString QLNotifications::swatchesColorWillBeginEditingNotificationName()
{
    return QStringLiteral("QLSwatchesColorWillBeginEditing");
}
