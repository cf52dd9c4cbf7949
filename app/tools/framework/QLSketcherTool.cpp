#include "app/tools/framework/QLSketcherTool.h"

#include "app/tools/framework/ViewGeometry.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLRulerView.h"
#include "engine/document/StdFrame.h"

QLSketcherTool::~QLSketcherTool()
{
    removeOverlayeView();
}

void QLSketcherTool::activate()
{
    QLTool::activate();
    enableMouseMovementsProcessing();
}

void QLSketcherTool::finish()
{
    QLTool::finish();
    disableMouseMovementsProcessing();
}

void QLSketcherTool::processMouseMoveEvent(const ToolEvent& event)
{
    QLTool::processMouseMoveEvent(event);
    if (QLDocumentScreenView* v = view())
        updateRulerLinesForPoint(v->convertPointFromEvent(event));
}

void QLSketcherTool::windowDidResignKey()
{
    updateRulerLinesForPoint(QPointF());
}

void QLSketcherTool::setupOverlayView()
{
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!scroll)
        return;
    removeOverlayeView();
    const QRectF frame
        = ConvertDocumentRectToWidget(view(), scroll, scroll->documentVisibleRect());
    auto* overlay = new QLOverlayView(frame.toAlignedRect(), scroll);
    overlay->setRenderingDelegate(this);
    overlay->show();
    overlay->raise();
    m_overlayView = overlay;
}

void QLSketcherTool::removeOverlayeView()
{
    delete m_overlayView.data();
}

void QLSketcherTool::updateRulerLinesForPoint(QPointF point)
{
    if (!frame() || !frame()->GetShowRulers())
        return;
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!scroll)
        return;
    const bool zero = point.isNull();
    if (QLRulerView* ruler = scroll->horizontalRulerView())
        ruler->moveRulerlineFromLocation(
            0, zero ? 0 : ConvertDocumentPointToWidget(view(), ruler, point).x());
    if (QLRulerView* ruler = scroll->verticalRulerView())
        ruler->moveRulerlineFromLocation(
            0, zero ? 0 : ConvertDocumentPointToWidget(view(), ruler, point).y());
}
