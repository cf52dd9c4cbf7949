/*
 * Makes a straight line from a drag, or from a length and angle typed into a dialog after a double
 * click. doItsStuff keeps the block on its stack and lends it to the overlay through
 * m_feedbackParams while the modal loop runs. Both ways of input pass through updateLineBlock,
 * which applies the angle and grid constraints and refreshes the extent. The finished block
 * becomes a shape, which is handed on in an undo record.
 */
#include "app/tools/creation/QLLineTool.h"

#include "app/tools/QLCreateLineDialog.h"
#include "app/tools/QLShowSizePalette.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/GridSnap.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int32_t kCreateAddFlags = 153;

// The nearest whole number, halves away from zero.
double RoundHalfAway(double x)
{
    // 2.5 gives 3 and -2.5 gives -3.
    return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
}

void Perform(Layer* layer, BaseUndoInfo* record)
{
    if (CUndoManager* undo = DocumentUndoManager(layer->GetDocument())) {
        undo->PerformUndoInfo(record);
    } else {
        // Without a document manager the record is still performed, by a manager that ends with
        // this call, so it can't be undone from there later.
        CUndoManager none;
        none.PerformUndoInfo(record);
    }
}

} // namespace

bool QLLineTool::supportsToolId(int64_t id) const
{
    return id == 33 || (id >= -336 && id <= -331);
}

// The result is a step in degrees; 0, as for 33 and -331, means that the tool has no step of its
// own.
int16_t QLLineTool::angleForToolId(int64_t id)
{
    switch (id) {
    case -336:
        return 5;
    case -335:
        return 15;
    case -334:
        return 30;
    case -333:
        return 45;
    case -332:
        return 90;
    default:
        return 0;
    }
}

bool QLLineTool::doItsStuff(const ToolEvent& event)
{
    // The tools controller may replace this tool while it runs.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    QLModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    CDocument* document = layer->GetDocument();
    const CoordPoint start = initialLPointForEvent(event);

    LongLineSkPBlock block;
    block.fID = 1;
    block.fStart = start;
    block.fEnd = start;
    block.fLineFlag = 1;
    block.fAngleStep = angleForToolId(toolId());
    block.fModifierKey = event.modifierFlags();
    block.fPenModel = *document->GetPenModel();
    block.fFillModel = *document->GetFillModel();
    block.fPenShape = document->GetPenStyle();
    block.fExtent = PointsToCoordRect(start, start);
    // Points at a local, so it has to be cleared before this method returns.
    m_feedbackParams = &block;
    CoordPoint previous = start;
    CoordPoint next = start;

    bool make = false;
    if (event.clickCount() == 2) {
        make = setupSketcherBlockForObjectCreationViaDoubleClick(&block, start);
    } else {
        setupOverlayView();
        QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
        palette.prepareToShowWithGlobalsManager(layer, view());
        const int result = callModalLMouse(63, &previous, &next, 2, &block, true, true, 0);
        palette.hide();
        removeOverlayeView();
        // The mouse ended where it began; if the current event is a second click, the dialog takes
        // over.
        if (next == start) {
            const ToolEvent* current = AppKitServices::eventSource().currentEvent();
            if (current && current->clickCount() == 2)
                make = setupSketcherBlockForObjectCreationViaDoubleClick(&block, start);
        } else {
            // A constraint can pull the end back onto the start, so the block is tested as well as
            // the mouse point.
            make = result == 0 && !(block.fStart == block.fEnd);
        }
    }
    m_feedbackParams = nullptr;

    if (make) {
        block.fExtent = PointsToCoordRect(block.fStart, block.fEnd);
        CQLLineShape* line = CreateLineShapeFromSketchBlock(&block);
        Perform(layer, new ObjectCreateUndoInfo(layer, line, kCreateAddFlags));
        return true;
    }
    if (!allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return false;
}

bool QLLineTool::setupSketcherBlockForObjectCreationViaDoubleClick(
    LongLineSkPBlock* block, const CoordPoint& firstPoint)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!block || !document)
        return false;
    std::unique_ptr<QLCreateLineDialog> dialog = QLCreateLineDialog::make(document->GetDimUnitDS(),
        int16_t(document->GetAngleUnits()), int16_t(document->GetAnglePlaces()));
    if (!dialog || dialog->runModal() != 1)
        return false;
    const float length = dialog->getLength();
    // Written this way round to turn down NaN as well as 0 and negative lengths.
    if (!(length > 0))
        return false;
    const float angle = dialog->getAngle();
    // Keeps updateLineBlock from showing the size read-out for a typed line.
    m_creatingObjectViaDoubleClick = true;
    // The tool's own step must not bend the typed angle.
    block->fAngleStep = 0;
    // AngleSin is sin(360 - a): the v axis grows downwards.
    CoordPoint end(float(firstPoint.v + length * AngleSin(angle)),
        float(firstPoint.h + length * AngleCos(angle)));
    // From v 100, h 100 a length of 50 at 90 degrees ends at v 50, h 100, straight up.
    updateLineBlock(block, &end);
    m_creatingObjectViaDoubleClick = false;
    return true;
}

void QLLineTool::updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point)
{
    // Works on a copy, so the constraints don't reach the caller's point.
    CoordPoint p = point;
    updateLineBlock(static_cast<LongLineSkPBlock*>(block), &p);
}

void QLLineTool::updateLineBlock(LongLineSkPBlock* block, CoordPoint* point)
{
    if (!block || !point)
        return;
    // Kept unconstrained for the read-out, which gets the mouse position along with the
    // constrained ends.
    const CoordPoint mouse = *point;
    block->fEnd = *point;
    const bool shift = block->fModifierKey & ModifierFlag::Shift;
    // The number of directions in a full turn, 0 for no constraint. A tool step of 15 gives 24,
    // and Shift lifts it. Without a step the document's angle snap is the number, and Shift lifts
    // that too; with no snap either, Shift brings in 8 directions, one every 45 degrees.
    int n = 0;
    if (block->fAngleStep > 0) {
        n = shift ? 0 : 360 / block->fAngleStep;
    } else {
        Layer* layer = activeLayer();
        const int snap = layer && layer->GetDocument() ? layer->GetDocument()->GetAngleSnap() : 0;
        n = snap != 0 ? (shift ? 0 : snap) : (shift ? 8 : 0);
    }
    std::optional<float> shownAngle;
    if (n > 0) {
        const CoordPoint s = block->fStart;
        const double angle = PointAngle(*point - s);
        // With n 24 and an angle of 50, 3.33 rounds to 3 and theta becomes 45.
        const double k = RoundHalfAway(n * angle / 360.0);
        const double theta = std::round(k * 360.0 / n * 65536.0) / 65536.0;
        const double turns = theta / 90.0;
        // Multiples of 90 are handled apart, since the cosine to divide by vanishes at 90 and 270.
        // Other angles keep the mouse's h and derive v: at 45 degrees, 100 to the right of the
        // start gives 100 up.
        if (turns != std::floor(turns)) {
            // AngleSin and AngleCos take 360 - theta themselves.
            const float a = float(theta);
            point->v = float(s.v + (point->h - s.h) * AngleSin(a) / AngleCos(a));
        } else {
            if (std::fmod(theta, 180.0) == 0)
                point->v = s.v;
            else
                point->h = s.h;
            ConstrainToAxisOrDiagonal(*point, s);
        }
        block->fEnd = *point;
        shownAngle = float(theta);
    }
    // Comes after the angle constraint, so it works on the constrained end.
    if (block->fModifierKey & ModifierFlag::Option) {
        SnapPointDistanceToGrid(block->fStart, point, FrameGridRecord(frame()));
        block->fEnd = *point;
    }
    block->fExtent = PointsToCoordRect(block->fStart, block->fEnd);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive() && !m_creatingObjectViaDoubleClick)
        palette.showLineSizeForLocation(mouse, block->fStart, block->fEnd, shownAngle);
}

void QLLineTool::updateFeedbackForSketcherBlock(GenericSketcherBlock* block)
{
    if (!block)
        return;
    // Relies on updateLineBlock having refreshed the extent for the new end.
    InvalidateSketchFeedback(overlayView(), activeLayer(),
        static_cast<LongLineSkPBlock*>(block)->fExtent, scrollOffset());
}

void QLLineTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    if (!m_feedbackParams || m_feedbackParams->fStart == m_feedbackParams->fEnd)
        return;
    // The preview is built by the same function as the final shape and is freed after drawing.
    std::unique_ptr<CQLLineShape> line(CreateLineShapeFromSketchBlock(m_feedbackParams));
    if (line)
        DrawSketchFeedback(context, frame(), activeLayer(), line.get(), scrollOffset());
}

void RegisterLineTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLLineTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            // Owned by a shared_ptr from the start, as doItsStuff needs weak_from_this() to yield
            // one.
            return std::make_shared<QLLineTool>(view, frame);
        });
}
