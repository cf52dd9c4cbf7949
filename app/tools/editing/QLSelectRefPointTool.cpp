/*
 * Keeps the shared cursor prompt beside the pointer while the tool waits for its click. Activation
 * turns mouse movement processing on, which sets up and shows the prompt, and finish turns it off
 * and hides it. Each move is converted to a layer point, snapped if the pointer is in the visible
 * part of the document, reported to the delegate, and converted back to place the prompt.
 */
#include "app/tools/editing/QLSelectRefPointTool.h"

#include "app/tools/editing/EditingTools.h"
#include "app/tools/editing/QLSelectPointTool.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "app/tools/framework/Snapping.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/CSurfaceManager.h"

#include <cmath>

namespace {

QPointF Rounded(QPointF p)
{
    // Halves always go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would
    // give -3.
    return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
}

} // namespace

void QLSelectRefPointTool::activate()
{
    QLTool::activate();
    enableMouseMovementsProcessing();
}

void QLSelectRefPointTool::finish()
{
    disableMouseMovementsProcessing();
}

QString QLSelectRefPointTool::cursorPromptText() const
{
    return EditingToolString("Click Reference Point");
}

bool QLSelectRefPointTool::performSnapRoutinesForPoint(CoordPoint* point)
{
    // A null point, a missing frame or document, or object snapping turned off all return false
    // with the point untouched.
    CDocument* document = frame() ? frame()->GetDocument() : nullptr;
    if (!point || !document || !document->IsSnapToObject())
        return false;
    CoordPoint snapped;
    if (!SnapToObjects(*point, &snapped, kSnapToAnyPoint, document, false))
        return false;
    // Compared before the overwrite. A snap that lands exactly where the point already was counts
    // as no change, so false doesn't mean that nothing was hit.
    const bool changed = !(snapped == *point);
    *point = snapped;
    return changed;
}

void QLSelectRefPointTool::tellDelegate(const CoordPoint& point)
{
    // A CoordPoint holds v and h, while the delegate gets x and y, so h goes first.
    if (QLToolDelegate* d = delegate())
        d->toolDidChangeMouseLPoint(this, QPointF(point.h, point.v));
}

QPointF QLSelectRefPointTool::viewPointOfLayerPoint(const CoordPoint& point) const
{
    Layer* layer = activeLayer();
    if (!layer)
        return QPointF(point.h, point.v);
    const CPoint p = layer->ModelToSurfacePoint(point);
    return QPointF(p.h, p.v);
}

void QLSelectRefPointTool::processMouseMoveEvent(const ToolEvent& event)
{
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    const QPointF location = v->convertPointFromEvent(event);
    QPointF promptPoint = location;
    CoordPoint p = LayerPointForEvent(*this, event);
    QLDocumentScrollView* scroll = enclosingScrollView();
    // Outside the visible area the point is still reported, but unsnapped, and the prompt stays at
    // the raw pointer position.
    if (scroll && scroll->documentVisibleRect().contains(location)) {
        performSnapRoutinesForPoint(&p);
        promptPoint = viewPointOfLayerPoint(p);
    }
    tellDelegate(p);
    // The prompt moves only while the pointer is in the view, but the delegate has been told
    // either way.
    if (mouseEntered())
        QLCursorPrompt::sharedCursorPrompt().updateWithPoint(Rounded(promptPoint));
}

void QLSelectRefPointTool::handleMouseEntered(const ToolEvent& event)
{
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.activate();
    if (QLDocumentScreenView* v = view(); v && !mouseIsOverOtherWindow())
        prompt.updateWithPoint(Rounded(v->convertPointFromEvent(event)));
    // Entry reports the unsnapped point; snapping starts with the next move.
    tellDelegate(LayerPointForEvent(*this, event));
}

void QLSelectRefPointTool::handleMouseExited(const ToolEvent&)
{
    QLCursorPrompt::sharedCursorPrompt().deactivate();
}

void QLSelectRefPointTool::enableMouseMovementsProcessing()
{
    QLTool::enableMouseMovementsProcessing();
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setScrollView(enclosingScrollView());
    prompt.setCursorType(PromptCursorType::sight);
    prompt.setString(cursorPromptText());
    prompt.activate();
    // If the pointer is already inside when the tool starts, the prompt is placed now instead of
    // waiting for a move.
    if (mouseEntered())
        prompt.updateWithPoint(Rounded(currentMousePoint()));
}

void QLSelectRefPointTool::disableMouseMovementsProcessing()
{
    QLTool::disableMouseMovementsProcessing();
    QLCursorPrompt::sharedCursorPrompt().deactivate();
}

void QLSelectRefPointTool::windowDidBecomeKey()
{
    QLTool::windowDidBecomeKey();
    // The prompt is one shared object, so it is pointed back at this tool's scroll view when the
    // window becomes key again.
    QLCursorPrompt::sharedCursorPrompt().setScrollView(enclosingScrollView());
}

void QLSelectRefPointTool::windowDidResignKey()
{
    QLTool::windowDidResignKey();
    QLCursorPrompt::sharedCursorPrompt().deactivate();
}
