#pragma once

#include "tests/app/view/ViewTestSupport.h"

#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "app/tools/framework/QLSmartSnapGuidesManager.h"
#include "app/tools/framework/QLToolsController.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/ScriptedEventSource.h"
#include "platform/appkit/WindowTracker.h"

#include <vector>

namespace tool_test {

// A drawing view with a scripted event source on a fake clock, recorded cursors and a window
// tracker that follows nothing.
class ToolFixture : public view_test::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        QLModalMouseSketcherTool::resetSnapKeys();
    }
    void TearDown() override
    {
        QLModalMouseSketcherTool::resetSnapKeys();
        ViewFixture::TearDown();
    }

    // A mouse event at a point of the drawing view widget.
    ToolEvent Mouse(EventType type, QPointF widgetPoint, quint64 flags = 0)
    {
        return ToolEvent::mouse(type, widgetPoint, flags, 0, fView);
    }
    // The widget point of a point in the view's coordinates.
    QPointF Widget(QPointF viewPoint) const { return viewPoint - fView->viewOrigin(); }
    // The view point of a point of the active layer.
    QPointF ViewPointOf(const CoordPoint& p) const
    {
        const CPoint s = fLayer->ModelToSurfacePoint(p);
        return QPointF(s.h, s.v);
    }
    CoordPoint LayerPointOf(QPointF viewPoint) const
    {
        return fLayer->SurfaceToModelPoint(
            CPoint(RoundToSurface(float(viewPoint.y())), RoundToSurface(float(viewPoint.x()))));
    }

    FakeClock fClock;
    ScriptedEventSource fEvents {fClock};
    ScopedService<EventSource> fEventsGuard {&AppKitServices::setEventSource, &fEvents};
    RecordingCursorService fCursors;
    ScopedService<CursorService> fCursorsGuard {&AppKitServices::setCursors, &fCursors};
    WindowTracker fTracker;
    ScopedService<WindowTracker> fTrackerGuard {&AppKitServices::setWindowTracker, &fTracker};
};

} // namespace tool_test
