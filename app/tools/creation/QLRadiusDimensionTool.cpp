/*
 * Runs the creation of a radial dimension on a circle, ellipse or arc. One doItsStuff call covers
 * the whole operation: the first click fills the sketch block m_pb with the shape's centre and
 * radii, mouse moves update that block and repaint the overlay from it, and the closing click
 * turns it into a dimension with an undo record. The picking state steers this: 1 waits for a
 * shape, 2 has one, 3 follows the mouse and 4 means place the dimension.
 */
#include "app/tools/creation/QLRadiusDimensionTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLToolsController.h"
#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLEllipticalShape.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <iterator>

CQLShape* FindCircularShapeAtPoint(Layer* layer, const CoordPoint& p)
{
    static const int16_t kTypes[] = {20, 21, 22, 23, 24};
    if (!layer)
        return nullptr;
    CQLShape* shape = FindShapeAtPoint(layer, p, int16_t(std::size(kTypes)), kTypes);
    // The type list stands for the elliptical shapes; anything else is not measured.
    return dynamic_cast<CQLEllipticalShape*>(shape) ? shape : nullptr;
}

QLRadiusDimensionTool::~QLRadiusDimensionTool() = default;

void QLRadiusDimensionTool::activate()
{
    QLDimensionTool::activate();
    setPickingState(1);
    setPickingEdgeErrorCount(0);
}

QString QLRadiusDimensionTool::cursorStringForState(int32_t state) const
{
    switch (state) {
    case 1:
        return ToolString("Click Circle/Arc");
    case 2:
    case 3:
        return ToolString("Anchor");
    default:
        return QString();
    }
}

bool QLRadiusDimensionTool::doItsStuff(const ToolEvent& event)
{
    // Holding a shared pointer to itself keeps the tool alive until this method returns, even if
    // its owner drops it while pickPoint handles events; the callbacks below capture this and rely
    // on that.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool result = QLDimensionTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return result;
    const CoordPoint p = initialLPointForEvent(event);
    setupOverlayView();
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, view());
    if (!pickFirstPoint(p)) {
        removeOverlayeView();
        return result;
    }
    if (pickingState() == 2) {
        pickPoint(
            [this](const CoordPoint& point, quint64 modifiers) {
                setPickingState(3);
                // The block has to be tracked before the palette and the overlay are updated, as
                // both read their points from m_pb.
                track(point, modifiers);
                updateMovedPointAndShowSize(point, 0);
                updateFeedback();
            },
            // Escape places the dimension at the last mouse position like a click.
            [this](const CoordPoint& point, quint64 modifiers, bool) {
                setPickingState(4);
                track(point, modifiers);
            });
    }
    // State 4 is set in the second callback alone, so if picking ends without it the state is
    // still 2 or 3 and no dimension is made.
    if (pickingState() == 4 && m_pb) {
        if (CQLLineDim* d = NewRadialDimension(*m_pb, layer, DimensionLinkingOn())) {
            // The value text is filled in before the extents are recalculated, and the undo record
            // comes last, for the finished dimension.
            CQLLineDim::UpdateValueText(layer, d);
            d->RecalcExtents();
            PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, d, kCreateAddFlags));
        }
    }
    palette.hide();
    removeOverlayeView();
    setPickingState(1);
    return result;
}

void QLRadiusDimensionTool::track(const CoordPoint& p, quint64 modifiers)
{
    if (m_pb)
        m_pb->TrackPoint(p, (modifiers & ModifierFlag::Shift) != 0, activeLayer());
}

void QLRadiusDimensionTool::setupLineDimSketcherBlockWithPoint(const CoordPoint& p)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    auto block = std::make_unique<RadDimSketchPB>();
    SetupDimensionBlockFromDocument(*block, document, 1);
    // Tool 544 gives block id 70 and tool 545 gives 69. The size palette later receives this
    // number as its type.
    block->fID = toolId() == 544 ? 70 : toolId() == 545 ? 69 : 0;
    block->fLocation = p;
    ApplyDimensionEndMarks(block->fPenModel, document);
    // Option on the first click flips the arrow setting for this one dimension: 0 becomes 1, a
    // nonzero value becomes 0.
    if (initialEventHasOptionModifier())
        block->fFormat.fArrowsInside = block->fFormat.fArrowsInside ? 0 : 1;
    m_pb = std::move(block);
}

bool QLRadiusDimensionTool::pickFirstPoint(const CoordPoint& p)
{
    // The block is built before the hit test because checkEdgePoint writes into m_pb and fails
    // without it. A missed click therefore also replaces the previous block.
    setupLineDimSketcherBlockWithPoint(p);
    if (!checkEdgePoint(p))
        return countMissWithAlert(
            ToolString("You must click on a circle, ellipse, or circular arc."));
    setPickingEdgeErrorCount(0);
    setPickingState(2);
    updateFeedback();
    return true;
}

bool QLRadiusDimensionTool::checkEdgePoint(const CoordPoint& p)
{
    // The static cast is valid because FindCircularShapeAtPoint returns null for a shape that is
    // not a CQLEllipticalShape.
    auto* shape = static_cast<CQLEllipticalShape*>(FindCircularShapeAtPoint(activeLayer(), p));
    if (!shape || !m_pb)
        return false;
    m_pb->fCenter = shape->GetCenter();
    m_pb->fRadiusV = shape->GetRadii().v;
    m_pb->fRadiusH = shape->GetRadii().h;
    m_pb->fTarget = shape;
    m_pb->fPlacement = int16_t(shape->fShapeType);
    return true;
}

void QLRadiusDimensionTool::updateFeedback()
{
    InvalidateWholeOverlay(overlayView());
}

void QLRadiusDimensionTool::updateMovedPointAndShowSize(const CoordPoint& p, quint64)
{
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (!m_pb || !palette.isActive())
        return;
    const int type = pickingState() >= 5 ? ~m_pb->fID : m_pb->fID;
    palette.showRadDimSizeForLocation(
        p, type, m_pb->fFirstPoint, m_pb->fSecondPoint, m_pb->fCenter, p);
}

void QLRadiusDimensionTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    if (!m_pb || pickingState() != 3)
        return;
    const RadDimSketchPB& b = *m_pb;
    context.SaveGState();
    context.SetRGBStrokeColor(0, 0, 0, 1);
    context.SetLineWidth(b.fPenModel.fWidth);
    context.BeginPath();
    auto segment = [&](const CoordPoint& from, const CoordPoint& to) {
        const QPointF a = convertPoint(from), c = convertPoint(to);
        context.MoveToPoint(a.x(), a.y());
        context.AddLineToPoint(c.x(), c.y());
    };
    segment(b.fFirstPoint, b.fSecondPoint);
    segment(b.fLeaderStart, b.fLeaderEnd);
    segment(b.fShoulderStart, b.fShoulderEnd);
    // The text box is outlined only when text is shown and its rectangle is usable: a NaN or
    // infinite top, or a top greater than the bottom, leaves it out. Its corners join the same
    // path as the three lines, so one stroke draws the lot.
    if (b.fFormat.fTextDisplayType != 0 && std::isfinite(b.fTextRect.top)
        && b.fTextRect.top <= b.fTextRect.bottom) {
        CoordPoint corners[4];
        GetRotatedRectCorners(b.fTextRect, b.fLocation, corners, b.fAngle);
        addViewOutline(context, corners, 4);
    }
    context.StrokePath();
    context.RestoreGState();
}

void RegisterRadiusDimensionTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLRadiusDimensionTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLRadiusDimensionTool>(view, frame);
        });
}
