#include "app/tools/creation/QLParallelLineTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/PolySketchSupport.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "app/tools/framework/Snapping.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/GridSnap.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr quint16 kDeleteKey = 51;
constexpr quint16 kForwardDeleteKey = 117;

bool InRect(const CoordRect& r, const CoordPoint& p)
{
    return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

int CurrentClickCount()
{
    const ToolEvent* current = AppKitServices::eventSource().currentEvent();
    return current ? current->clickCount() : 1;
}

// Offset mode of the band's alignment: 2 centred, 1 on the left, anything else on the right.
int OffsetMode(int8_t alignment)
{
    return alignment == 2 ? 2 : alignment == 1 ? 1 : 0;
}

} // namespace

double ParallelWidthInLayerUnits(CDocument* document, Layer* layer)
{
    if (!document || !layer)
        return 0;
    double w = document->GetParallelAttr().fWidth;
    if (!(w >= 0 && w < 4096))
        w = 0;
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    const uint16_t units = document->GetUnits();
    const double pixels = units >= 2 && units <= 5 ? screen.MetricResolution * 2.54 * w / 254
                                                   : w * screen.ScreenResolution / 254;
    const double scale = layer->GetDrawingScale();
    return scale > 0 ? pixels / scale : pixels;
}

bool QLParallelLineTool::doItsStuff(const ToolEvent& event)
{
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    bool result = QLModalMouseSketcherTool::doItsStuff(event);
    switch (toolId()) {
    case -433:
        result = doParallelLine(event, 2, true);
        break;
    case -432:
        result = doParallelLine(event, 2, false);
        break;
    case -431:
        result = doParallelLine(event, 1, false);
        break;
    default:
        break;
    }
    if (!result && !allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return result;
}

bool QLParallelLineTool::doParallelLine(const ToolEvent& event, int lineType, bool closed)
{
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    ParallelLineSketchBlock block;
    setupParamBlock(&block, initialLPointForEvent(event));
    return doPolySketch(event, lineType, closed, &block);
}

void QLParallelLineTool::setupParamBlock(ParallelLineSketchBlock* block, const CoordPoint& start)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!block || !document)
        return;
    InitPenModelFromDocument(block->fPenModel, document, false);
    block->fPenShape = document->GetPenStyle();
    block->fFillModel = GetDocumentFillModel(document);
    block->fParallelAttr = document->GetParallelAttr();
    block->fParallelAttr.fWidth = ParallelWidthInLayerUnits(document, layer);
    block->fID = 0;
    block->fClosed = 0;
    block->fCurrentIndex = 1;
    block->fCentreLine.SetCount(4);
    for (CoordPoint& p : block->fCentreLine)
        p = start;
    block->fFirstEdge.SetCount(4);
    block->fSecondEdge.SetCount(4);
    block->fExtent = CoordRect(start, start);
    block->fModifierKey = 0;
    block->fExtrusion = ParallelExtrusionData();
    m_feedbackParams = block;
}

bool QLParallelLineTool::doPolySketch(
    const ToolEvent& event, int lineType, bool closed, ParallelLineSketchBlock* block)
{
    Layer* layer = activeLayer();
    block->fFirstEdge.SetCount(0);
    block->fSecondEdge.SetCount(0);
    const CoordPoint initial = initialLPointForEvent(event);
    const float t2 = layer->SurfaceToModelLength(2);
    const CoordRect startBox(initial.v - t2, initial.h - t2, initial.v + t2, initial.h + t2);
    block->fClosed = closed ? 1 : 0;
    block->fID = lineType;
    CoordPoint lastClick = initial;
    const bool clickToStart = allowClickToStartShape();
    setupOverlayView();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());

    bool movedFlag = false;
    bool plainClick = false;
    bool closedOnStart = false;
    int end = 0;
    int16_t phase = 1;
    CoordPoint previous = initial;
    CoordPoint next = initial;
    for (;;) {
        quint64 modifiers = 0;
        quint16 keyCode = 0;
        uint8_t moved = 0;
        const int result = modalLMouse(
            63, &previous, &next, &phase, false, true, true, 0, &modifiers, &keyCode, &moved);
        if (result != 0) {
            end = result;
            break;
        }
        int64_t& g = block->fCurrentIndex;
        if ((keyCode == kDeleteKey || keyCode == kForwardDeleteKey) && g >= 2) {
            --g;
            updateFeedbackForSketcherBlock(block);
            CoordPoint p = previous;
            updateParallelBlock(block, &p);
        }
        if (moved) {
            updateFeedbackForSketcherBlock(block);
            movedFlag = true;
            block->fModifierKey = modifiers;
            updateParallelBlock(block, &next);
            updateFeedbackForSketcherBlock(block);
            previous = next;
        }
        if (clickToStart && phase == 2 && next == initial && g < 3)
            continue;
        if (phase == 0)
            continue;
        if (phase == 2 && !movedFlag) {
            plainClick = true;
            end = 2;
            break;
        }
        const int d = layer->ModelToSurfaceLength(PointLength(next - lastClick));
        if (lineType == 1) {
            end = next == initial ? 2 : 0;
            break;
        }
        if (phase == 2) {
            if (InRect(startBox, next) && g >= 3) {
                block->fClosed = 1;
                closedOnStart = true;
                break;
            }
            if (g > kMaxCentrePoints || next == block->fCentreLine[uint64_t(g - 1)])
                continue;
            polyPermFixCorner(block);
            block->fExtent.Union(block->fCentreLine[uint64_t(g)]);
            ++g;
            const uint64_t size = uint64_t(g + 3);
            block->fCentreLine.SetCount(size);
            block->fFirstEdge.SetCount(size);
            block->fSecondEdge.SetCount(size);
            block->fCentreLine[uint64_t(g)] = next;
        } else if (phase == 1) {
            if (CurrentClickCount() > 2 || d > 3) {
                lastClick = next;
                continue;
            }
            if (g < 2)
                end = 2;
            else if (g > 2 && !block->fClosed)
                --g;
            break;
        }
    }

    if (end != 0 || plainClick)
        block->fCentreLine[1] = block->fCentreLine[0];
    if (closedOnStart) {
        // The closing release point is not a corner: the wall closes to the exact start.
        block->fCentreLine[uint64_t(block->fCurrentIndex)] = block->fCentreLine[0];
    } else if (end == 0) {
        CoordPoint p = previous;
        updateParallelBlock(block, &p);
    }
    block->DeleteTemporaryShapes();
    bool made = false;
    const int64_t g = block->fCurrentIndex;
    if (end == 0 && g > 0 && !(block->fCentreLine[1] == initial)
        && !(block->fCentreLine[0] == block->fCentreLine[1])) {
        polyPermFixCorner(block);
        if (CQLShape* wall = makeWall(block, g, block->fClosed != 0)) {
            wall->RecalcExtents();
            SaveCreatedShape(layer, wall);
            made = true;
        }
    }
    removeOverlayeView();
    palette.hide();
    block->fFirstEdge.SetCount(0);
    block->fSecondEdge.SetCount(0);
    m_feedbackParams = nullptr;
    return movedFlag || made;
}

CQLShape* QLParallelLineTool::makeWall(ParallelLineSketchBlock* block, int64_t last, bool closed)
{
    Layer* layer = activeLayer();
    if (!block || last < 1 || uint64_t(last) >= block->fCentreLine.GetCount())
        return nullptr;
    // The wall reads the whole centre line: hand it points 0 to last only.
    ParallelLineSketchBlock sketch;
    static_cast<AdvancedGenericSketcherBlock&>(sketch) = *block;
    sketch.fClosed = closed ? 1 : 0;
    sketch.fParallelAttr = block->fParallelAttr;
    sketch.fCurrentIndex = block->fCurrentIndex;
    sketch.fCentreLine.Reserve(uint64_t(last + 1));
    for (int64_t i = 0; i <= last; ++i) {
        const CoordPoint p = block->fCentreLine[uint64_t(i)];
        const uint64_t n = sketch.fCentreLine.GetCount();
        if (n == 0 || !(sketch.fCentreLine[n - 1] == p))
            sketch.fCentreLine.Append(p);
    }
    if (closed && sketch.fCentreLine.GetCount() > 2
        && sketch.fCentreLine[sketch.fCentreLine.GetCount() - 1] == sketch.fCentreLine[0])
        sketch.fCentreLine.SetCount(sketch.fCentreLine.GetCount() - 1);
    if (sketch.fCentreLine.GetCount() < 2)
        return nullptr;
    auto* wall = new CQLWall(sketch);
    wall->SetSurfaceManager(layer);
    return wall;
}

void QLParallelLineTool::updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point)
{
    CoordPoint p = point;
    updateParallelBlock(static_cast<ParallelLineSketchBlock*>(block), &p);
}

void QLParallelLineTool::updateParallelBlock(ParallelLineSketchBlock* block, CoordPoint* point)
{
    if (!block || !point)
        return;
    const int64_t g = block->fCurrentIndex;
    if (g < 1 || uint64_t(g) >= block->fCentreLine.GetCount())
        return;
    const CoordPoint mouse = *point;
    const CoordPoint anchor = block->fCentreLine[uint64_t(g - 1)];
    ConstrainToDocumentAngleSnap(activeLayer(), block->fModifierKey, anchor, point);
    if (block->fModifierKey & ModifierFlag::Option)
        SnapPointDistanceToGrid(anchor, point, FrameGridRecord(frame()));
    block->fCentreLine[uint64_t(g)] = *point;
    // The offset edges of the segment that ends at the current point.
    const uint64_t e = uint64_t(2 * (g - 1));
    if (block->fFirstEdge.GetCount() < e + 2)
        block->fFirstEdge.SetCount(e + 2);
    if (block->fSecondEdge.GetCount() < e + 2)
        block->fSecondEdge.SetCount(e + 2);
    OffsetSegment(anchor, *point, OffsetMode(block->fParallelAttr.fAlignment),
        float(block->fParallelAttr.fWidth), &block->fFirstEdge[e], &block->fFirstEdge[e + 1],
        block->fParallelAttr.fAlignment == 2 ? &block->fSecondEdge[e] : nullptr,
        block->fParallelAttr.fAlignment == 2 ? &block->fSecondEdge[e + 1] : nullptr);
    block->DeleteTemporaryShapes();
    block->fFirstTemporary = makeWall(block, g, block->fClosed != 0);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showLineSizeForLocation(mouse, anchor, *point, std::nullopt);
}

void QLParallelLineTool::polyPermFixCorner(ParallelLineSketchBlock* block)
{
    if (!block)
        return;
    const int64_t g = block->fCurrentIndex;
    if (g <= 1)
        return;
    const auto mitre = [g](TDynamicArray<CoordPoint>& edge) {
        const uint64_t a = uint64_t(2 * (g - 2));
        if (edge.GetCount() < a + 4)
            return;
        CoordPoint corner;
        if (IntersectLines(edge[a], edge[a + 1], edge[a + 2], edge[a + 3], corner)) {
            edge[a + 1] = corner;
            edge[a + 2] = corner;
        }
    };
    mitre(block->fFirstEdge);
    if (block->fParallelAttr.fAlignment == 2)
        mitre(block->fSecondEdge);
}

void QLParallelLineTool::updateFeedbackForSketcherBlock(GenericSketcherBlock*)
{
    InvalidateWholeOverlay(overlayView());
}

void QLParallelLineTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    if (!m_feedbackParams || !m_feedbackParams->fFirstTemporary || !layer)
        return;
    DrawSketchFeedback(context, frame(), layer, m_feedbackParams->fFirstTemporary, scrollOffset());
    if (m_feedbackParams->fSecondTemporary)
        DrawSketchFeedback(
            context, frame(), layer, m_feedbackParams->fSecondTemporary, scrollOffset());
}

void RegisterParallelLineTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLParallelLineTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLParallelLineTool>(view, frame);
        });
}
