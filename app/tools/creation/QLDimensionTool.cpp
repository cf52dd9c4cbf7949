/*
 * Runs the click-by-click picking that the dimension tools share and fills their blocks from the
 * document. The picking state drives the prompt: a change of state passes its text and placement
 * to the shared cursor prompt. pickPoint runs a modal loop that reports moves and then the result
 * through callbacks, in which a tool can advance the state. The drawing helpers go through the
 * virtual convertPoint, so a tool can shift its marks in one place.
 */
#include "app/tools/creation/QLDimensionTool.h"

#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLCursorPrompt.h"
#include "engine/dimensions/LineDimSketchCommon.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/graphics/GraphicsContext.h"

void QLDimensionTool::activate()
{
    QLModalMouseSketcherTool::activate();
    QLCursorPrompt::sharedCursorPrompt().setPlacedBelowPointer(false);
    setPickingState(1);
    setPickingEdgeErrorCount(0);
    setIsFirstDim(true);
}

void QLDimensionTool::setupDefaultCursorPromptSettings()
{
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setCursorType(PromptCursorType::sight);
    prompt.setString(cursorStringForState(m_pickingState));
}

QString QLDimensionTool::cursorStringForState(int32_t) const
{
    return QString();
}

void QLDimensionTool::setPickingState(int32_t state)
{
    // Tracking callbacks set the same state on every move; the early return keeps the prompt from
    // being set up again each time. It also means that setting the current state anew refreshes
    // nothing.
    if (state == m_pickingState)
        return;
    m_pickingState = state;
    updateCursor();
}

void QLDimensionTool::updateCursor()
{
    QLCursorPrompt& prompt = QLCursorPrompt::sharedCursorPrompt();
    prompt.setString(cursorStringForState(m_pickingState));
    prompt.setPlacedBelowPointer(promptBelowPointerInState(m_pickingState));
    prompt.activate();
}

// Blocks until a click or an abandoned pick. A move is reported before the click that comes with
// it, and completion also runs with accepted false, so a caller must test the flag before it takes
// the point. Either callback may be empty.
void QLDimensionTool::pickPoint(const PickTracking& tracking, const PickCompletion& completion)
{
    CoordPoint previous = mouseCoordPoint();
    CoordPoint next = previous;
    quint64 modifiers = 0;
    bool accepted = true;
    for (;;) {
        int16_t phase = 0;
        quint16 keyCode = 0;
        uint8_t moved = 0;
        const int result = modalLMouse(
            63, &previous, &next, &phase, false, true, false, 0, &modifiers, &keyCode, &moved);
        // Escape, or the events ending, leaves the point untaken.
        if (result != 0) {
            accepted = false;
            break;
        }
        if (moved) {
            if (tracking)
                tracking(next, modifiers);
            previous = next;
        }
        if (phase == 1)
            break;
    }
    if (completion)
        completion(next, modifiers, accepted);
}

QPointF QLDimensionTool::convertPoint(const CoordPoint& p)
{
    Layer* layer = activeLayer();
    // Without an active layer every point lands on the view's origin.
    if (!layer)
        return QPointF();
    const CPoint s = layer->ModelToSurfacePoint(p);
    const QPointF offset = scrollOffset();
    return QPointF(s.h - offset.x(), s.v - offset.y());
}

// The caller begins the path before this and strokes it afterwards.
void QLDimensionTool::addViewOutline(GraphicsContext& context, const CoordPoint* points, int count)
{
    for (int i = 0; i < count; ++i) {
        const QPointF q = convertPoint(points[i]);
        if (i == 0)
            context.MoveToPoint(q.x(), q.y());
        else
            context.AddLineToPoint(q.x(), q.y());
    }
    context.ClosePath();
}

void QLDimensionTool::drawPickedPoint(GraphicsContext& context, const CoordPoint& p)
{
    const QPointF c = convertPoint(p);
    const double x = c.x(), y = c.y();
    static const double kDash[] = {1, 1};
    context.SaveGState();
    context.SetRGBStrokeColor(0, 0, 0, 1);
    context.SetLineDash(0, kDash, 2);
    context.BeginPath();
    // The circle is 7 across; the arms of the cross below reach 5 along both axes and so stick out
    // of it.
    context.AddEllipseInRect(GRect {x - 3.5, y - 3.5, 7, 7});
    context.StrokePath();
    context.BeginPath();
    context.MoveToPoint(x - 5, y - 5);
    context.AddLineToPoint(x + 5, y + 5);
    context.MoveToPoint(x - 5, y + 5);
    context.AddLineToPoint(x + 5, y - 5);
    context.StrokePath();
    context.RestoreGState();
}

// True means that the tool goes on, though nothing was picked, so callers still have to look at
// the picking state.
bool QLDimensionTool::countMissWithAlert(const QString& message)
{
    ++m_pickingEdgeErrorCount;
    if (m_pickingEdgeErrorCount < 4) {
        Beep();
        return true;
    }
    ShowExplanationAlert(message);
    // The alert ends the series of misses.
    m_pickingEdgeErrorCount = 0;
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
    return false;
}

void SetupDimensionBlockFromDocument(LineDimSketchCommon& block, CDocument* document, int index)
{
    if (!document)
        return;
    block.fFormat = GetDocumentDimFormat(document, index);
    block.fStandard = GetDocumentDimStd(document);
    InitPenModelFromDocument(block.fPenModel, document, false);
    const TextParams& text = document->GetTextParams();
    block.fFontName = text.fFontName;
    // A size of 0 or less in the document becomes 12.
    block.fFontSize = text.fSize > 0 ? text.fSize : 12;
}

// Comes after SetupDimensionBlockFromDocument, which sets up the pen without end marks.
void ApplyDimensionEndMarks(PenModel& pen, CDocument* document)
{
    if (!document)
        return;
    pen.SetEndCap1(document->fAttributes.fDimEndMark1);
    pen.SetEndCap2(document->fAttributes.fDimEndMark2);
    pen.SetEndCap1Ratio(document->GetDimEndCap1Ratio());
    pen.SetEndCap2Ratio(document->GetDimEndCap2Ratio());
}

bool DimensionLinkingOn()
{
    // The preference is stored negated: 0 means that linking is on.
    return GetPreferences().GetNotLinking() == 0;
}
