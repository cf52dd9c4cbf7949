/*
 * Checks that the names the views subscribe to are, character for character, the ones the engine
 * posts. One half subscribes through the name accessors, changes a layer and looks for the
 * notifications that arrive; the other compares each remaining accessor with its literal.
 * Notifications are matched by plain strings, so a misspelt name would still compile and the
 * subscriber would simply hear nothing.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "app/view/QLNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "engine/shapes/CQLRectangle.h"

using namespace view_test;

namespace {

class Watcher : public QObject, public QLPCocoaNotificationObserver {
public:
    void processNotification(const QString& name, void* fromObject, const QVariantMap*) override
    {
        names << name;
        objects.push_back(fromObject);
    }
    QStringList names;
    std::vector<void*> objects;
};

class Notifications : public ViewFixture {
protected:
    // Points 0 and 1 are opposite corners, giving a shape 10 high and 20 wide. The shape is handed
    // to the layer and the test never deletes it; the returned pointer is only for selecting it.
    CQLShape* AddRectangle(float top)
    {
        auto* shape = new CQLRectangle();
        shape->SetShapePoint(0, CoordPoint(top, 0));
        shape->SetShapePoint(1, CoordPoint(top + 10, 20));
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront, true);
        return shape;
    }
};

} // namespace

TEST_F(Notifications, NamesAreTheEngineNamesTheDocumentPosts)
{
    Watcher watcher;
    // The observer forwards to the watcher through a plain pointer, so it is declared second and
    // therefore destroyed first.
    QLPObjCNotificationObserver observer(&watcher);
    observer.subscribeToNotification(
        QLNotifications::layerSelectionDidChangeNotificationName(), fLayer);
    // Both subscriptions have to be in place before the rectangle is added, because adding it is
    // what posts the count change.
    observer.subscribeToNotification(QLNotifications::shapesCountDidChangeNotificationName(), fLayer);
    CQLShape* a = AddRectangle(0);
    // Starting from an empty selection makes the following SelectShape a real change.
    fLayer->DeselectAll();
    fLayer->SelectShape(a, false);
    // The expected names are written out, not taken from the accessors: comparing an accessor with
    // itself would prove nothing about the string.
    EXPECT_TRUE(watcher.names.contains(QStringLiteral("ObjectCountDidChange")));
    EXPECT_TRUE(watcher.names.contains(QStringLiteral("LayerSelectionDidChange")));

    // The strings cannot be derived from the accessor names. Some have a DB prefix and others do
    // not, layerScaleDidChange stands for "LayerDidChangeScale", and shapesLockStatusDidChange
    // uses the singular "ShapeLockStatusDidChange".
    const std::vector<std::pair<QString, const char*>> names {
        {QLNotifications::documentZoomDidChangeNotificationName(), "DocumentZoomDidChange"},
        {QLNotifications::documentShowGridLinesDidChangeNotificationName(),
            "DocumentShowGridLinesDidChange"},
        {QLNotifications::documentShowPageBreakDidChangeNotificationName(),
            "DocumentShowPageBreakDidChange"},
        {QLNotifications::frameShowRulersDidChangeNotificationName(), "FrameShowRulersDidChange"},
        {QLNotifications::documentActiveLayerDidChangeNotificationName(),
            "DBDocumentActiveLayerDidChange"},
        {QLNotifications::layerScaleDidChangeNotificationName(), "LayerDidChangeScale"},
        {QLNotifications::documentDefUnitsDidChangeNotificationName(),
            "DBDocumentDefUnitsDidChange"},
        {QLNotifications::documentDefAngleUnitsDidChangeNotificationName(),
            "DocumentDefAngleUnitsDidChange"},
        {QLNotifications::documentAngleSnapDidChangeNotificationName(),
            "DocumentAngleSnapDidChange"},
        {QLNotifications::documentDimUnitsDidChangeNotificationName(),
            "DBDocumentDimUnitsDidChange"},
        {QLNotifications::documentDashStyleDidChangeNotificationName(),
            "DBDocumentDashStyleDidChange"},
        {QLNotifications::documentSnapToObjectsDidChangeNotificationName(),
            "DocumentSnapToObjectsDidChange"},
        {QLNotifications::documentSnapToGuidesDidChangeNotificationName(),
            "DocumentSnapToGuidesDidChange"},
        {QLNotifications::documentSmartSnapDidChangeNotificationName(),
            "DocumentSmartSnapDidChange"},
        {QLNotifications::documentShowGuideLinesDidChangeNotificationName(),
            "DocumentShowGuideLinesDidChange"},
        {QLNotifications::frameCrossCursorDidChangeNotificationName(),
            "FrameUseCrossCursorDidChange"},
        {QLNotifications::shapeWillEnterTextEditingModeNotificationName(),
            "ShapeWillEnterTextEditMode"},
        {QLNotifications::shapesLockStatusDidChangeNotificationName(), "ShapeLockStatusDidChange"},
        {QLNotifications::showSizeDidChangeNotificationName(), "ShowSizeDidChange"},
        {QLNotifications::swatchesColorWillBeginEditingNotificationName(),
            "QLSwatchesColorWillBeginEditing"},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(name, QString::fromLatin1(expected));
}
