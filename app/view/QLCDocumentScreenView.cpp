/*
 * Turns the commands a user gives on a drawing, from clicks and menu items to arrow keys and ruler
 * drags, into calls on the frame, its document and the active layer, and paints the view. Nearly
 * every method starts from the frame or from currentActiveLayer and quietly does nothing when the
 * link it needs is null. Changes to shapes mostly become undo records handed to Register, while
 * display switches write to the frame or document directly and ask for a redraw. Zoom commands
 * compute a factor relative to the current zoom and leave the rest to the frame. The context menu
 * provider and the last ruler registration are shared by all views, so ruler units are registered
 * again whenever the unit or on-screen scale differs from the last one used.
 */
#include "app/view/QLCDocumentScreenView.h"

#include "app/view/ArrangeBridges.h"
#include "app/view/DocumentFrame.h"
#include "app/view/PasteboardOperations.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLDocumentView.h"
#include "app/view/QLRulerUnit.h"
#include "app/view/QLRulerView.h"
#include "app/view/ViewBridges.h"
#include "app/view/ZoomCode.h"
#include "engine/actions/ConvertToFreehandAction.h"
#include "engine/actions/ConvertToSplineAction.h"
#include "engine/actions/SelectCommonAction.h"
#include "engine/actions/ValueLabelActions.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/actions/LayerActions.h"
#include "engine/document/LayerHelpers.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/GridSnap.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"
#include "engine/undo/DuplicateCommand.h"
#include "engine/undo/HideAreaUndoInfo.h"
#include "engine/undo/HidePerimeterUndoInfo.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/SetAngleSnapUndoInfo.h"
#include "engine/undo/SetGridUndoInfo.h"
#include "engine/undo/ShowAreaUndoInfo.h"
#include "engine/undo/ShowPerimeterUndoInfo.h"
#include "engine/undo/SmoothUndoInfo.h"
#include "engine/undo/ToggleSnapAttributesUndoInfo.h"
#include "engine/undo/UnsmoothUndoInfo.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/graphics/GraphicsContext.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <cmath>
#include <memory>

namespace {

// Fills the desk over the bounds within the dirty rectangle, except where the page, drawn
// opaque over it next, surely covers it: a pixel well inside the page is not filled twice.
// The bands overlap by a unit so that no seam shows between them.
void FillDesk(
    GraphicsContext& context, const GRect& bounds, const QRectF& dirty, const CoordRect& page)
{
    // The dirty rectangle is rounded outward, widened by one unit and then cut to the bounds. A
    // dirty span from 10.4 to 20.2 becomes 9 to 22, so pixels touched only in part are still
    // filled.
    const double left = std::max(bounds.x, std::floor(dirty.left()) - 1);
    const double top = std::max(bounds.y, std::floor(dirty.top()) - 1);
    const double right = std::min(bounds.x + bounds.width, std::ceil(dirty.right()) + 1);
    const double bottom = std::min(bounds.y + bounds.height, std::ceil(dirty.bottom()) + 1);
    // Written as a negated test so that a NaN coordinate also ends here, besides an empty
    // intersection.
    if (!(left < right && top < bottom))
        return;
    // The page covers every whole pixel the dirty rectangle touches: nothing of the desk shows.
    if (std::floor(dirty.left()) >= page.left && std::floor(dirty.top()) >= page.top
        && std::ceil(dirty.right()) <= page.right && std::ceil(dirty.bottom()) <= page.bottom)
        return;
    // Pixels the clip covers only in part are left to the desk too.
    const double innerLeft = std::ceil(std::max(dirty.left(), double(page.left))) + 1;
    // The inner rectangle is the part left unfilled. It is rounded inward and shrunk by one more
    // unit: a page from 20 to 80 inside a dirty area from 0 to 100 leaves 21 to 79 unfilled.
    const double innerTop = std::ceil(std::max(dirty.top(), double(page.top))) + 1;
    const double innerRight = std::floor(std::min(dirty.right(), double(page.right))) - 1;
    const double innerBottom = std::floor(std::min(dirty.bottom(), double(page.bottom))) - 1;
    // The page misses the dirty area or overlaps it too thinly to leave an inner rectangle, so one
    // fill does the whole job.
    if (!(innerLeft < innerRight && innerTop < innerBottom)) {
        context.FillRect(GRect {left, top, right - left, bottom - top});
        return;
    }
    // The top and bottom bands take the full width, which leaves the side bands only the height
    // between them.
    if (innerTop > top)
        context.FillRect(GRect {left, top, right - left, innerTop - top});
    if (innerBottom < bottom)
        context.FillRect(GRect {left, innerBottom, right - left, bottom - innerBottom});
    // The side bands reach one unit into the top and bottom bands, but not past the filled area.
    // With an inner span of 21 to 79 they run from 20 to 80.
    const double bandTop = std::max(top, innerTop - 1);
    const double bandBottom = std::min(bottom, innerBottom + 1);
    if (innerLeft > left)
        context.FillRect(GRect {left, bandTop, innerLeft - left, bandBottom - bandTop});
    if (innerRight < right)
        context.FillRect(GRect {innerRight, bandTop, right - innerRight, bandBottom - bandTop});
}

// One sixteenth. Halving from 0.125 lands exactly on it, which is why the zoom-out code compares
// against 0.125 before it halves.
constexpr double kMinZoom = 0.0625;
constexpr int32_t kTextType = 41;
constexpr int32_t kBitmapType = 48;

// A function-local static is built on first use, so a provider can be installed during start-up
// regardless of the order in which other globals are constructed.
QLCDocumentScreenView::ContextMenuProvider& MenuProvider()
{
    static QLCDocumentScreenView::ContextMenuProvider provider;
    return provider;
}

// The last registration shared by every screen view: unit code and on-screen scale.
struct RulerRegistration {
    // False until the first registration and after a reset. It forces a registration even if the
    // unit code and scale happen to equal the defaults.
    bool valid = false;
    uint16_t unit = 0;
    double scale = 0;
};

RulerRegistration& LastRegistration()
{
    static RulerRegistration registration;
    return registration;
}

// Subdivision steps handed to the ruler as fractions of the step above. Here each one halves the
// one before it, which suits fractional inches.
const QList<double> kHalves {1.0 / 2, 1.0 / 4, 1.0 / 8, 1.0 / 16, 1.0 / 32, 1.0 / 64, 1.0 / 128};
// For feet, 1/12 is one inch and 1/24 half an inch.
const QList<double> kInchFeet {0.5, 0.25, 1.0 / 12, 1.0 / 24};
const QList<double> kDecimal {0.5, 0.1, 0.2, 0.05};

// Halves go towards positive infinity, also below zero: -2.5 gives -2, where std::lround would
// give -3. Positions therefore round the same way on both sides of the origin.
long RoundHalfUp(double v)
{
    return long(std::floor(v + 0.5));
}

// Menu and key actions arrive with a sender and no event, so the modifier keys are read from the
// keyboard state at the moment of the call.
bool HasCommand()
{
    return AppKitServices::modifierKeys().currentModifierFlags() & ModifierFlag::Command;
}

bool HasOption()
{
    return AppKitServices::modifierKeys().currentModifierFlags() & ModifierFlag::Option;
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("QLCDocumentScreenView", text);
}

// Hands a newly allocated record to the document's undo manager to be performed. Callers finish
// setting the record up beforehand and do not touch it afterwards. Without a manager, a temporary
// one performs the record; its history ends with this function, so the edit cannot be undone
// later.
void Register(CDocument* document, BaseUndoInfo* record)
{
    CUndoManager* undo = DocumentUndoManager(document);
    if (undo) {
        undo->PerformUndoInfo(record);
        return;
    }
    CUndoManager none;
    none.PerformUndoInfo(record);
}

// Stops at the first linked point and skips null ones; a shape without points has no linked
// vertex.
bool HasLinkedVertex(CQLShape* shape)
{
    const long n = shape->GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        const DBPoint* p = shape->GetShapeDBPointConst(i);
        if (p && p->IsLinked())
            return true;
    }
    return false;
}

} // namespace

// Looks up the ruler description for a document unit code. An unknown code returns false and
// leaves the output untouched; the output may be null when only the check is wanted. The last
// member is the factor registerRulerUnits uses to convert grid steps to ruler units: 0.1 for
// millimeters against 1 for centimeters, 12 for feet and inches against 1 for inches.
bool RulerUnitInfoForCode(uint16_t code, RulerUnitInfo* out)
{
    const QString inch = QStringLiteral("\"");
    const QString foot = QStringLiteral("'");
    RulerUnitInfo r;
    switch (code) {
    case 0:
        r = {QStringLiteral("Millimeters"), {}, {1, 10}, false, 0.1};
        break;
    case 1:
        r = {QStringLiteral("Centimeters"), {}, {1}, false, 1};
        break;
    case 2:
        r = {QStringLiteral("Decimeters"), {}, {0.01, 0.1, 1}, false, 10};
        break;
    case 3:
        r = {QStringLiteral("Meters"), {}, {0.01}, false, 100};
        break;
    case 1027:
        r = {QStringLiteral("Fractional Inches"), inch, {0.125, 0.25, 0.5, 1}, true, 1};
        break;
    case 1028:
        r = {QStringLiteral("Feet & Fractional Inches"), foot,
            {1.0 / 96, 1.0 / 48, 1.0 / 24, 1.0 / 12, 1}, true, 12};
        break;
    case 0x4000:
        r = {QStringLiteral("Decimal Inches"), inch, {1}, false, 1};
        break;
    case 0x4001:
        r = {QStringLiteral("Feet & Decimal Inches"), foot, {1.0 / 120, 1.0 / 12, 1, 10, 100},
            false, 12};
        break;
    case 0x4002:
        r = {QStringLiteral("Decimal Feet"), foot, {0.1, 1}, false, 10};
        break;
    default:
        return false;
    }
    if (out)
        *out = r;
    return true;
}

// Replaces the provider for every screen view at once. An empty one turns the context menu off,
// because showPopupMenuWithEvent tests it before the call.
void QLCDocumentScreenView::setContextMenuProvider(ContextMenuProvider provider)
{
    MenuProvider() = std::move(provider);
}

// Makes the next setupRulerUnitsIfNeeded register its units again, even if neither the unit nor
// the scale has changed.
void QLCDocumentScreenView::resetRulerRegistrationCache()
{
    LastRegistration() = RulerRegistration();
}

QLCDocumentScreenView::QLCDocumentScreenView(StdFrame* frame)
    : QLCDocumentView(frame)
{
}

// The frame's owner is cleared only while it is still this object's view, so a frame that has
// since been given to another view keeps its new owner.
QLCDocumentScreenView::~QLCDocumentScreenView()
{
    if (m_frame && m_ownerView && m_frame->GetOwnerView() == m_ownerView.data())
        m_frame->SetOwnerView(nullptr);
}

// Null when there is no frame and also when the frame is of another kind. Methods that need
// DocumentFrame features must test this result, not m_frame.
DocumentFrame* QLCDocumentScreenView::documentFrame() const
{
    return dynamic_cast<DocumentFrame*>(m_frame);
}

// The base class and the frame each hold the owner, and both have to change together: the
// destructor compares the two to decide whether to detach. Without a frame only the base class is
// updated.
void QLCDocumentScreenView::setOwnerView(QLDocumentView* view)
{
    QLCDocumentView::setOwnerView(view);
    if (m_frame)
        m_frame->SetOwnerView(view);
}

// The selection marks go last so that the drawing does not cover them.
void QLCDocumentScreenView::drawRect(const QRectF& rect, GraphicsContext& context)
{
    drawUnderSelection(rect, context);
    drawSelection(rect, context);
}

namespace {

// Rounds outward so that no touched pixel is lost, and passes the vertical value first in each
// pair, as CRect expects. An area with x from 10.2 to 20.1 and y from 5.7 to 8.3 becomes top 5,
// left 10, bottom 9, right 21.
CRect DirtyRect(const QRectF& rect)
{
    return CRect(int32_t(std::floor(rect.top())), int32_t(std::floor(rect.left())),
        int32_t(std::ceil(rect.bottom())), int32_t(std::ceil(rect.right())));
}

} // namespace

void QLCDocumentScreenView::drawSelection(const QRectF& rect, GraphicsContext& context)
{
    DocumentFrame* frame = documentFrame();
    if (!frame || !frame->HasSelectionMarks())
        return;
    Layer* layer = currentActiveLayer();
    const float zoom = frame->GetZoom();
    // The second scale is the zoom times the layer's drawing scale: zoom 2 with drawing scale 0.5
    // gives 1. Without a layer the zoom is used as it is.
    ZoomedTransformedScaledQuartzIS is(
        context, zoom, zoom * (layer ? layer->GetDrawingScale() : 1.0f));
    frame->DrawSelection(&is, DirtyRect(rect));
}

void QLCDocumentScreenView::drawUnderSelection(const QRectF& rect, GraphicsContext& context)
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    const CRect b = m_ownerView ? m_ownerView->GetBounds() : CRect();
    const GRect bounds {
        double(b.left), double(b.top), double(b.right - b.left), double(b.bottom - b.top)};
    const QColor background
        = AppKitServices::appearance().namedColor(QStringLiteral("documentViewBackground"));
    context.SetRGBFillColor(
        background.redF(), background.greenF(), background.blueF(), background.alphaF());
    // The desk has to be filled before the frame draws. FillDesk deliberately runs a little over
    // the page's edges and relies on the page being painted over that.
    FillDesk(context, bounds, rect, frame->GetZoomedExtent());

    Layer* layer = currentActiveLayer();
    const float zoom = frame->GetZoom();
    {
        // The inner block ends this stream's life before the border is drawn, so whatever its
        // destructor does to the context is done by then.
        ZoomedTransformedScaledQuartzIS is(
            context, zoom, zoom * (layer ? layer->GetDrawingScale() : 1.0f));
        frame->DrawUnderSelection(&is, DirtyRect(rect), 0, false);
    }

    // A frame one unit wide inside the bounds; the sides away from the dirty rectangle draw
    // nothing.
    const GRect sides[4] = {GRect {bounds.x, bounds.y, bounds.width, 1},
        GRect {bounds.x, bounds.y + bounds.height - 1, bounds.width, 1},
        GRect {bounds.x, bounds.y, 1, bounds.height},
        GRect {bounds.x + bounds.width - 1, bounds.y, 1, bounds.height}};
    // Intersection is false for rectangles that merely share an edge. Widening by one unit keeps
    // such a side: a dirty area starting at x = 1 still redraws the left line, which covers 0 to
    // 1.
    const QRectF reach = rect.adjusted(-1, -1, 1, 1);
    // The saved state keeps the black fill colour from reaching whoever draws on this context
    // next.
    context.SaveGState();
    context.SetRGBFillColor(0, 0, 0, 1);
    for (const GRect& side : sides) {
        if (reach.intersects(QRectF(side.x, side.y, side.width, side.height)))
            context.FillRect(side);
    }
    context.RestoreGState();
}

// --- Mouse

void QLCDocumentScreenView::mouseDown(const ToolEvent& event)
{
    // The point is kept in view coordinates because paste later uses it as the place for the
    // pasted objects. Without an owner view there is nothing to convert with, and the window
    // position is taken.
    m_lastMouseDownPoint
        = m_ownerView ? m_ownerView->convertPointFromEvent(event) : event.locationInWindow();
}

void QLCDocumentScreenView::controlLeftMouseDown(const ToolEvent& event)
{
    showPopupMenuWithEvent(event);
}

void QLCDocumentScreenView::rightMouseUp(const ToolEvent& event)
{
    showPopupMenuWithEvent(event);
}

int QLCDocumentScreenView::contextMenuType() const
{
    // Picks the menu kind from the selection: 0 without a layer, 1 with nothing selected, 2 for
    // other shapes only, 3 for text only, 4 for bitmaps only and 5 for a mixture. The number of
    // shapes does not matter: three texts give 3, one text and one bitmap give 5.
    Layer* layer = currentActiveLayer();
    if (!layer)
        return 0;
    const ShapeArray& selection = layer->GetSelection();
    if (selection.GetCount() == 0)
        return 1;
    bool text = false;
    bool bitmap = false;
    bool other = false;
    for (CQLShape* shape : selection) {
        if (!shape)
            continue;
        if (shape->fShapeType == kTextType)
            text = true;
        else if (shape->fShapeType == kBitmapType)
            bitmap = true;
        else
            other = true;
    }
    if (int(text) + int(bitmap) + int(other) > 1)
        return 5;
    return text ? 3 : bitmap ? 4 : 2;
}

// Runs for a control-click on press and for the right button on release. Ends without a menu if
// there is no layer, provider or owner view, or if the provider returns null.
void QLCDocumentScreenView::showPopupMenuWithEvent(const ToolEvent& event)
{
    Layer* layer = currentActiveLayer();
    if (!layer)
        return;
    // The click position is recorded first, so that a paste chosen from the menu lands where the
    // menu was opened.
    mouseDown(event);
    const ContextMenuProvider& provider = MenuProvider();
    if (!provider || !m_ownerView)
        return;
    // The provider must return a new menu for each call, because this code takes charge of
    // deleting it.
    QMenu* menu = provider(contextMenuType(), layer->GetDocument());
    if (!menu)
        return;
    // A menu is still handling the click on its item when it hides, and that item may run a
    // modal window's loop: it is kept until the next one replaces it or its view goes.
    static QPointer<QMenu> shown;
    // The guarded pointer turns null by itself if the earlier menu went away with its view. A menu
    // that is still visible is not deleted here.
    if (shown && !shown->isVisible())
        shown->deleteLater();
    shown = menu;
    QObject::connect(m_ownerView.data(), &QObject::destroyed, menu, &QObject::deleteLater);
    // popup returns at once, unlike exec, so the menu has to outlive this call.
    menu->popup(m_ownerView->mapToGlobal(event.locationInView(m_ownerView.data()).toPoint()));
}

// --- Zoom

double QLCDocumentScreenView::zoom() const
{
    // Falls back to 1 without a frame, so the callers that divide by the zoom have a usable value.
    return m_frame ? m_frame->GetZoom() : 1.0;
}

// The frame takes a relative factor, not a target. Going from zoom 2 to zoom 3 passes 1.5.
void QLCDocumentScreenView::setZoom(double z)
{
    if (DocumentFrame* frame = documentFrame())
        frame->ZoomCentered(float(z / zoom()));
}

double QLCDocumentScreenView::maxZoom() const
{
    DocumentFrame* frame = documentFrame();
    return frame ? ZoomCodeToFactor(uint16_t(frame->GetMaxZoomCode())) : 1.0;
}

// Finds the point to zoom around: the centre of the selection, or the centre of the visible area
// if nothing is selected or the selection has no valid bounds. False is returned, with the point
// left unset, only without a layer or frame. Points take the vertical value first.
bool QLCDocumentScreenView::selectedObjsScreenZoomPoint(CPoint* point) const
{
    Layer* layer = currentActiveLayer();
    DocumentFrame* frame = documentFrame();
    if (!layer || !frame)
        return false;
    if (layer->HasSelection()) {
        CoordRect r;
        GetSelectionBounds(layer, &r);
        if (IsValidCoordRect(r)) {
            *point = layer->ModelToSurfacePoint(
                CoordPoint((r.top + r.bottom) / 2, (r.left + r.right) / 2));
            return true;
        }
    }
    const CRect v = frame->GetVisibleRect();
    *point = CPoint((v.top + v.bottom) / 2, (v.left + v.right) / 2);
    return true;
}

void QLCDocumentScreenView::zoomIn(const ActionSender&)
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    const double m = maxZoom();
    const double z = zoom();
    frame->SetPreviousZoomAvailable(true);
    CPoint p;
    if (!selectedObjsScreenZoomPoint(&p))
        return;
    // Doubles the zoom, but no further than the maximum: at zoom 12 with a maximum of 16 the
    // factor is 16 / 12, about 1.33. The false argument goes with a point to zoom around, not a
    // new scroll origin.
    const float factor = 2 * z > m ? float(m / z) : 2.0f;
    frame->ZoomBy(p, false, factor);
}

void QLCDocumentScreenView::zoomOut(const ActionSender&)
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    const double z = zoom();
    frame->SetPreviousZoomAvailable(true);
    CPoint p;
    if (!selectedObjsScreenZoomPoint(&p))
        return;
    // Below 0.125 a halving would pass the minimum, so the factor is chosen to land on it: at zoom
    // 0.1 it is 0.0625 / 0.1 = 0.625.
    const float factor = z < 0.125 ? float(kMinZoom / z) : 0.5f;
    frame->ZoomBy(p, false, factor);
}

// Zooms one step while keeping the given view point fixed on screen, with the same limits as
// zoomIn and zoomOut.
void QLCDocumentScreenView::zoomAtPoint(QPointF point, bool in)
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    const double z = zoom();
    const double m = maxZoom();
    float factor = 1;
    if (in)
        factor = 2 * z > m ? float(m / z) : 2.0f;
    else
        factor = z < 0.125 ? float(kMinZoom / z) : 0.5f;
    // A factor of 1 means the limit is already reached. Leaving before the next step keeps the
    // previous-zoom state as it was.
    if (!(factor > 0) || factor == 1)
        return;
    frame->SetPreviousZoomAvailable(true);
    // View coordinates are the zoomed drawing's: the point scales with the zoom, and the
    // visible origin moves so that it stays at the same place on screen.
    const CRect v = frame->GetVisibleRect();
    // With the point at y = 300, the visible top at 200 and factor 2, the point moves to 600 and
    // the new top is 600 - 100 = 500. The point stays 100 units below the top edge.
    const double top = point.y() * factor - (point.y() - v.top);
    const double left = point.x() * factor - (point.x() - v.left);
    // Here the point passed is the new visible origin, which is what the true argument goes with.
    frame->ZoomBy(CPoint(int32_t(std::lround(top)), int32_t(std::lround(left))), true, factor);
}

// With Option held this becomes the home view, which also resets the scroll position; otherwise
// the zoom changes around the centre and nothing happens at zoom 1.
void QLCDocumentScreenView::zoom1To1(const ActionSender& sender)
{
    if (HasOption()) {
        onHomeView(sender);
        return;
    }
    if (DocumentFrame* frame = documentFrame(); frame && zoom() != 1)
        frame->ZoomCentered(float(1 / zoom()));
}

void QLCDocumentScreenView::onHomeView(const ActionSender&)
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    // The default position is worked out from the unzoomed extent, which fits because the same
    // call brings the zoom to 1.
    const QPointF p = defaultDocumentPosition();
    frame->ZoomBy(
        CPoint(int32_t(RoundHalfUp(p.y())), int32_t(RoundHalfUp(p.x()))), true, float(1 / zoom()));
}

void QLCDocumentScreenView::restorePreviousZoom(const ActionSender&)
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    // The stored previous zoom is an absolute value, so it is divided by the current one to get
    // the factor.
    frame->ZoomBy(frame->GetLastZoomOrigin(), true, float(frame->GetPreviousZoom() / zoom()));
}

QPointF QLCDocumentScreenView::defaultDocumentPosition() const
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return QPointF();
    // A default QSizeF has width and height -1. Without a scroll view both differences below
    // therefore come out positive, and the position is the plain margin.
    QSizeF visible;
    if (QLDocumentScrollView* scroll = m_ownerView ? m_ownerView->enclosingScrollView() : nullptr)
        visible = scroll->documentVisibleRect().size();
    const CoordRect e = frame->GetExtent();
    const double width = e.right > e.left ? e.right - e.left : 0;
    const double height = e.bottom > e.top ? e.bottom - e.top : 0;
    // Where the page is larger than the visible area, the view starts 5 units before the page.
    // Where it is smaller, the negative half difference centres it: a page 600 wide in a view 800
    // wide gives -100, leaving 100 units on either side. Each axis is decided separately.
    const double dx = (width - visible.width()) / 2;
    const double dy = (height - visible.height()) / 2;
    return QPointF(dx > 0 ? -5 : dx, dy > 0 ? -5 : dy);
}

void QLCDocumentScreenView::scrollToDocumentArea()
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    const QPointF p = defaultDocumentPosition();
    if (m_ownerView)
        m_ownerView->ScrollPoint(p.x(), p.y());
    // A saved position of (0, 0) counts as none. Any other takes over from the default scroll just
    // made, together with the home zoom.
    const CPoint saved = frame->GetSavedScrollPosition();
    if (saved.v != 0 || saved.h != 0)
        frame->ZoomBy(saved, true, float(frame->GetHomeZoom() / zoom()));
}

// --- Arrow keys

void QLCDocumentScreenView::moveRight(const ActionSender&)
{
    moveSelectionInLayer(currentActiveLayer(), 1, 0);
}

void QLCDocumentScreenView::moveLeft(const ActionSender&)
{
    moveSelectionInLayer(currentActiveLayer(), -1, 0);
}

void QLCDocumentScreenView::moveUp(const ActionSender&)
{
    moveSelectionInLayer(currentActiveLayer(), 0, -1);
}

void QLCDocumentScreenView::moveDown(const ActionSender&)
{
    moveSelectionInLayer(currentActiveLayer(), 0, 1);
}

// Moves the selection one step in the given direction; dx and dy are -1, 0 or 1 from the arrow-key
// methods, with positive dy pointing down. The move itself is made by the undo record, so shapes
// must not be shifted here as well.
void QLCDocumentScreenView::moveSelectionInLayer(Layer* layer, int dx, int dy)
{
    if (!layer || !m_frame)
        return;
    // Read before the call below, which may empty the selection. It separates a selection that
    // could not be moved, which beeps, from no selection at all, which stays silent.
    const bool hadSelection = layer->HasSelection();
    if (!Layer::DeselectUnmovableShapes(layer)) {
        if (hadSelection)
            AppKitServices::beeper().beep();
        return;
    }
    // The normal step is the frame's unit ratio: 1/8 moves by 0.125. With Command held, or when
    // the ratio has a zero part, the step is 1 divided by the layer scale, so scale 4 moves by
    // 0.25. The absolute value keeps a negative ratio from reversing the arrow keys.
    const LongRatio step = m_frame->GetUnitRatio();
    double g;
    if (HasCommand() || step.fN == 0 || step.fD == 0) {
        const float scale = layer->GetScale();
        g = scale != 0 ? 1.0 / scale : 1.0;
    } else {
        g = std::fabs(double(step.fN) / double(step.fD));
    }
    const CoordPoint offset(float(dy * g), float(dx * g));
    ShapeArray shapes;
    // Works on a copy, so shapes dropped from the move stay selected.
    AppendShapeArray(&layer->GetSelection(), &shapes);
    RemoveUnmovableShapes(&shapes);
    if (shapes.GetCount() == 0) {
        Alert alert;
        alert.messageText = Tr("Cannot complete the action.");
        alert.informativeText = Tr("The object is linked to a locked object. Unlink or unlock "
                                   "the corresponding object.");
        AppKitServices::alerts().runModal(alert);
        return;
    }
    Register(layer->GetDocument(), new MoveUndoInfo(layer, shapes, offset, false, false));
    // The nudge is added to the remembered duplicate offset, which duplicate uses for its next
    // copy. After an offset of 10 across and one nudge of 1 to the right, the next duplicate is
    // placed 11 across.
    if (m_frame->IsLastDuplicateValid()) {
        CoordPoint d = m_frame->GetLastDuplicateOffset();
        d.v += offset.v;
        d.h += offset.h;
        m_frame->SetLastDuplicateOffset(d);
    }
}

// --- Edit commands

void QLCDocumentScreenView::deleteSelectedShapes(int kind)
{
    Layer* layer = currentActiveLayer();
    if (!layer || !layer->HasSelection())
        return;
    // Checked before anything is deselected, so a selection made up of locked shapes stays as it
    // is.
    bool unlocked = false;
    for (CQLShape* shape : layer->GetSelection())
        unlocked = unlocked || (shape && !shape->IsLocked());
    if (!unlocked)
        return;
    // The record is built from the layer alone, so the locked shapes must leave the selection
    // before it is created.
    Layer::DeselectLockedShapes(layer);
    auto* record = new DeleteSelectionUndoInfo(layer);
    record->SetKind(kind);
    Register(layer->GetDocument(), record);
}

void QLCDocumentScreenView::copy(const ActionSender&)
{
    CopySelectionToPasteboard(currentActiveLayer());
}

// Repeats the test made in deleteSelectedShapes, because otherwise a selection of locked shapes
// would replace the pasteboard contents without anything being removed.
void QLCDocumentScreenView::cut(const ActionSender& sender)
{
    Layer* layer = currentActiveLayer();
    if (!layer || !layer->HasSelection())
        return;
    bool unlocked = false;
    for (CQLShape* shape : layer->GetSelection())
        unlocked = unlocked || (shape && !shape->IsLocked());
    if (!unlocked)
        return;
    // The copy must come first: the next call deselects the locked shapes and deletes the rest.
    copy(sender);
    deleteSelectedShapes(DeleteSelectionUndoInfo::kCut);
}

// Rounds to whole surface units and converts through the active layer; x becomes h and y becomes
// v. Without a layer the rounded view position is returned unconverted.
CoordPoint QLCDocumentScreenView::modelPointFromViewPoint(const QPointF& point) const
{
    Layer* layer = currentActiveLayer();
    const CPoint surface(int32_t(std::floor(point.y() + 0.5)), int32_t(std::floor(point.x() + 0.5)));
    return layer ? layer->SurfaceToModelPoint(surface) : CoordPoint(float(surface.v), float(surface.h));
}

// Objects go to the last mouse-down position, whether that was a plain click or the one that
// opened the context menu.
void QLCDocumentScreenView::paste(const ActionSender&, bool unscaled)
{
    Layer* layer = currentActiveLayer();
    if (!layer)
        return;
    const CoordPoint where = modelPointFromViewPoint(m_lastMouseDownPoint);
    PasteFromGeneralPasteboard(layer, &where, unscaled);
}

bool QLCDocumentScreenView::performDragOperation(Pasteboard& pasteboard, const QPointF& location)
{
    Layer* layer = currentActiveLayer();
    if (!layer)
        return false;
    const CoordPoint where = modelPointFromViewPoint(location);
    ReadDraggedObjects(pasteboard, layer, &where, false);
    // True means the drop was taken by a layer; the result of reading the objects is not reported.
    return true;
}

bool QLCDocumentScreenView::canPasteFromPasteboard() const
{
    return Pasteboard::general()->canReadObjectForClasses(PasteboardReadableClasses(false));
}

void QLCDocumentScreenView::deleteSelection(const ActionSender&)
{
    deleteSelectedShapes(DeleteSelectionUndoInfo::kDelete);
}

// Common path of the four duplicate commands. A zero offset puts the copies on top of the
// originals; otherwise the remembered offset is used, which arrow-key moves may have adjusted
// since the last duplicate.
void QLCDocumentScreenView::duplicateSelectionWith(bool force, bool withOffset)
{
    Layer* layer = currentActiveLayer();
    if (!layer || !m_frame)
        return;
    DuplicateSelectionWithUndo(layer, m_frame, force,
        withOffset ? m_frame->GetLastDuplicateOffset() : CoordPoint(0, 0), nullptr, false);
}

void QLCDocumentScreenView::duplicate(const ActionSender&)
{
    duplicateSelectionWith(true, true);
}

void QLCDocumentScreenView::duplicateWithoutOffset(const ActionSender&)
{
    duplicateSelectionWith(true, false);
}

void QLCDocumentScreenView::duplicateUnlocked(const ActionSender&)
{
    duplicateSelectionWith(false, true);
}

void QLCDocumentScreenView::duplicateUnlockedWithoutOffset(const ActionSender&)
{
    duplicateSelectionWith(false, false);
}

void QLCDocumentScreenView::selectAll(const ActionSender&)
{
    Layer* layer = currentActiveLayer();
    DocumentFrame* frame = documentFrame();
    if (!layer || !frame)
        return;
    SelectCommonAction action(108, layer, frame->GetExtent());
    action.ApplyToLayer(true);
}

void QLCDocumentScreenView::selectNone(const ActionSender&)
{
    // Has to be a named object that lives through DeselectAll; an unnamed temporary would be
    // destroyed before that call.
    SelectionOnlyChange only;
    if (Layer* layer = currentActiveLayer())
        layer->DeselectAll();
}

void QLCDocumentScreenView::convertSelection(bool toSpline)
{
    Layer* layer = currentActiveLayer();
    if (!layer || Layer::DeselectLockedShapes(layer))
        return;
    std::unique_ptr<ConvertAction> action;
    if (toSpline)
        action = std::make_unique<ConvertToSplineAction>(layer);
    else
        action = std::make_unique<ConvertToFreehandAction>(layer);
    // The conversion happens here, ahead of the undo record. The record is then given the pairs of
    // shapes the action collected.
    action->ApplyToSelection();
    // Nothing was converted, so no empty step is added to the undo history.
    if (!action->DidConvert()) {
        AppKitServices::beeper().beep();
        return;
    }
    const std::vector<ConvertAction::Pair> pairs = action->GetConvertedShapes();
    if (toSpline)
        Register(layer->GetDocument(), new SmoothUndoInfo(layer, pairs));
    else
        Register(layer->GetDocument(), new UnsmoothUndoInfo(layer, pairs));
}

void QLCDocumentScreenView::smooth(const ActionSender&)
{
    convertSelection(true);
}

void QLCDocumentScreenView::unsmooth(const ActionSender&)
{
    convertSelection(false);
}

// Serves the four label commands. Shapes that cannot take the change are filtered out first, and
// the record gets only the rest. If none is left it beeps and leaves the history alone.
void QLCDocumentScreenView::changeValueLabels(bool area, bool show)
{
    Layer* layer = currentActiveLayer();
    if (!layer)
        return;
    // The predicates name what to exclude: area with show gives CannotShowArea, perimeter with
    // hide gives CannotHidePerimeter.
    bool (*leaveOut)(CQLShape*) = area ? (show ? CannotShowArea : CannotHideArea)
                                       : (show ? CannotShowPerimeter : CannotHidePerimeter);
    ShapeArray shapes;
    for (CQLShape* shape : layer->GetSelection())
        if (shape && !leaveOut(shape))
            shapes.Append(shape);
    if (shapes.GetCount() == 0) {
        AppKitServices::beeper().beep();
        return;
    }
    BaseUndoInfo* record = nullptr;
    if (area && show)
        record = new ShowAreaUndoInfo(layer, shapes);
    else if (area)
        record = new HideAreaUndoInfo(layer, shapes);
    else if (show)
        record = new ShowPerimeterUndoInfo(layer, shapes);
    else
        record = new HidePerimeterUndoInfo(layer, shapes);
    Register(layer->GetDocument(), record);
}

void QLCDocumentScreenView::showArea(const ActionSender&)
{
    changeValueLabels(true, true);
}

void QLCDocumentScreenView::hideArea(const ActionSender&)
{
    changeValueLabels(true, false);
}

void QLCDocumentScreenView::showPerimeter(const ActionSender&)
{
    changeValueLabels(false, true);
}

void QLCDocumentScreenView::hidePerimeter(const ActionSender&)
{
    changeValueLabels(false, false);
}

// --- Switches

bool QLCDocumentScreenView::gridLinesVisible() const
{
    return m_frame && m_frame->fShowGrid;
}

// Grid lines, page breaks and guide lines change directly and leave no undo step, unlike the snap
// settings further down. The grid flag is held by both frame and document, and both are set here.
void QLCDocumentScreenView::showHideGridLines()
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    frame->fShowGrid = frame->fShowGrid ? 0 : 1;
    // The table is needed only for drawing a visible grid, so it is brought up to date when the
    // grid is switched on and before the redraw.
    if (frame->fShowGrid)
        frame->UpdateGridTable();
    if (CDocument* document = frame->GetDocument())
        document->SetShowGridLines(frame->fShowGrid);
    frame->InvalidateView();
}

bool QLCDocumentScreenView::pageBreaksVisible() const
{
    return m_frame && m_frame->GetDocument() && m_frame->GetDocument()->IsShowPageBreaks();
}

void QLCDocumentScreenView::showHidePageBreaks()
{
    if (!m_frame || !m_frame->GetDocument())
        return;
    m_frame->GetDocument()->SetShowPageBreaks(!pageBreaksVisible());
    m_frame->InvalidateView();
}

void QLCDocumentScreenView::showHideGuideLines(const ActionSender&)
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    if (!document)
        return;
    document->SetShowGuideLines(!document->IsShowGuideLines());
    m_frame->InvalidateView();
}

bool QLCDocumentScreenView::isCrossCursorActive() const
{
    DocumentFrame* frame = documentFrame();
    return frame && frame->GetUseCrossCursor();
}

void QLCDocumentScreenView::toggleCrossCursor()
{
    if (DocumentFrame* frame = documentFrame())
        frame->SetUseCrossCursor(!frame->GetUseCrossCursor());
}

bool QLCDocumentScreenView::isStandardRulers() const
{
    return m_frame && m_frame->GetStandardRulers();
}

void QLCDocumentScreenView::setStandardRulers(bool standard)
{
    if (DocumentFrame* frame = documentFrame())
        frame->SetStandardRulers(standard);
}

bool QLCDocumentScreenView::isShowRulers() const
{
    return m_frame && m_frame->GetShowRulers();
}

void QLCDocumentScreenView::setShowRulers(bool show)
{
    if (m_frame)
        m_frame->SetShowRulers(show);
}

// Without a document the angle is 0, so isAngleSnapActive(0) is then true.
int QLCDocumentScreenView::angleSnap() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document ? document->GetAngleSnap() : 0;
}

bool QLCDocumentScreenView::isAngleSnapActive(int16_t value) const
{
    return value == angleSnap();
}

bool QLCDocumentScreenView::isGridSnapActive(int16_t index) const
{
    Layer* layer = currentActiveLayer();
    return layer && layer->GetSnapIndex() == index;
}

bool QLCDocumentScreenView::isSnapToObjectsActive() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document && document->IsSnapToObject();
}

bool QLCDocumentScreenView::isSmartSnapActive() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document && document->IsSmartSnap();
}

bool QLCDocumentScreenView::isSnapToGuidesActive() const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document && document->IsSnapToGuides();
}

// Answers from the first selected shape if the whole selection shares one pen style. With mixed
// styles or no selection, the document's setting decides.
bool QLCDocumentScreenView::isBorderPositionActive(int16_t value) const
{
    Layer* layer = currentActiveLayer();
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    if (layer && layer->HasSelection() && activeLayerSelectionHasSamePenStyle()) {
        CQLShape* first = layer->GetSelection()[0];
        return first && first->GetPenModel().fAlignment == value;
    }
    return document && document->GetPenAlignment() == value;
}

bool QLCDocumentScreenView::isGridTypeActive(int16_t value) const
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document && document->fAttributes.fGridType == value;
}

void QLCDocumentScreenView::changeGridType(int16_t value)
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    if (!document)
        return;
    document->fAttributes.fGridType = value;
    // With the grid hidden the new type changes nothing on screen, so no redraw is asked for.
    if (m_frame->fShowGrid)
        m_frame->InvalidateView();
}

// The record names only which setting to flip, not a value. The three snap toggles differ in
// nothing but that constant.
void QLCDocumentScreenView::toggleSnapToObjects()
{
    if (CDocument* document = m_frame ? m_frame->GetDocument() : nullptr)
        Register(document,
            new ToggleSnapAttributesUndoInfo(
                document, ToggleSnapAttributesUndoInfo::kSnapToObjects));
}

void QLCDocumentScreenView::toggleSmartSnap()
{
    if (CDocument* document = m_frame ? m_frame->GetDocument() : nullptr)
        Register(document,
            new ToggleSnapAttributesUndoInfo(document, ToggleSnapAttributesUndoInfo::kSmartSnap));
}

void QLCDocumentScreenView::toggleSnapToGuides()
{
    if (CDocument* document = m_frame ? m_frame->GetDocument() : nullptr)
        Register(document,
            new ToggleSnapAttributesUndoInfo(
                document, ToggleSnapAttributesUndoInfo::kSnapToGuides));
}

void QLCDocumentScreenView::setAngleSnap(int16_t value)
{
    // The value in force already is no step to undo.
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    if (document && document->GetAngleSnap() != value)
        Register(document, new SetAngleSnapUndoInfo(document, value));
}

void QLCDocumentScreenView::setGrid(int16_t index)
{
    Layer* layer = currentActiveLayer();
    // Choosing the index already in force adds no undo step. A layer can only be reached through
    // the frame's document, so that document is not null here.
    if (layer && m_frame && layer->GetSnapIndex() != index)
        Register(m_frame->GetDocument(), new SetGridUndoInfo(layer, index));
}

void QLCDocumentScreenView::changeBorderPosition(int16_t value)
{
    // The document's own setting is written directly only when there is no active layer.
    if (Layer* layer = currentActiveLayer())
        SetPenBorderPositionOfSelection(layer, value);
    else if (CDocument* document = m_frame ? m_frame->GetDocument() : nullptr)
        document->SetPenAlignment(value);
}

// --- Selection questions

Layer* QLCDocumentScreenView::currentActiveLayer() const
{
    // The common starting point for layer commands. Any missing link from frame to document gives
    // null, so a non-null layer also guarantees that frame and document exist.
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    return document ? document->GetActiveLayer() : nullptr;
}

bool QLCDocumentScreenView::activeLayerHasSelection() const
{
    Layer* layer = currentActiveLayer();
    return layer && layer->HasSelection();
}

// Walks the layer's linked list and stops at the first unselected shape. An empty layer gives
// false, which disables Select All.
bool QLCDocumentScreenView::activeLayerNotAllObjectsAreSelected() const
{
    Layer* layer = currentActiveLayer();
    if (!layer)
        return false;
    for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
        if (!layer->IsInSelection(shape))
            return true;
    return false;
}

// An empty selection counts as uniform, so callers that go on to read the first shape have to test
// for a selection themselves.
bool QLCDocumentScreenView::activeLayerSelectionHasSamePenStyle() const
{
    Layer* layer = currentActiveLayer();
    if (!layer || !layer->HasSelection())
        return true;
    const ShapeArray& selection = layer->GetSelection();
    const int style = selection[0]->GetPenStyle();
    for (CQLShape* shape : selection)
        if (shape && shape->GetPenStyle() != style)
            return false;
    return true;
}

// A single locked shape, linked vertex or null entry is enough to refuse, and so is an empty
// selection.
bool QLCDocumentScreenView::hasSelectionWithoutLockedShapesAndVertexes() const
{
    Layer* layer = currentActiveLayer();
    if (!layer || !layer->HasSelection())
        return false;
    for (CQLShape* shape : layer->GetSelection())
        if (!shape || shape->IsLocked() || HasLinkedVertex(shape))
            return false;
    return true;
}

namespace {

// Whether some selected shape can carry the label and has it shown (or not yet).
bool SelectionHasValueLabel(Layer* layer, bool area, bool shown)
{
    if (!layer)
        return false;
    for (CQLShape* shape : layer->GetSelection()) {
        if (!shape || !(area ? shape->HasArea() : shape->HasPerimeter()))
            continue;
        const bool has
            = (area ? shape->GetAttachedArea() : shape->GetAttachedPerimeter()) != nullptr;
        // One matching shape is enough. With one labelled and one unlabelled shape selected, both
        // the show and the hide command are therefore available.
        if (has == shown)
            return true;
    }
    return false;
}

} // namespace

bool QLCDocumentScreenView::selectionHasAreaObject() const
{
    return SelectionHasValueLabel(currentActiveLayer(), true, true);
}

bool QLCDocumentScreenView::selectionCanHasAreaObject() const
{
    return SelectionHasValueLabel(currentActiveLayer(), true, false);
}

bool QLCDocumentScreenView::selectionHasPerimeterObject() const
{
    return SelectionHasValueLabel(currentActiveLayer(), false, true);
}

bool QLCDocumentScreenView::selectionCanHasPerimeterObject() const
{
    return SelectionHasValueLabel(currentActiveLayer(), false, false);
}

bool QLCDocumentScreenView::isEditDatumAvailable() const
{
    Layer* layer = currentActiveLayer();
    return layer && layer->GetSelectionCount() == 1 && layer->GetSelection()[0]
        && !layer->GetSelection()[0]->IsLocked();
}

// Matches the item's action name. Any name not handled here is disabled by the final return, so a
// new menu command needs an entry of its own.
bool QLCDocumentScreenView::validateMenuItem(UserInterfaceItem& item) const
{
    const QString a = item.action();
    static const QStringList needSelection {QStringLiteral("delete:"), QStringLiteral("duplicate:"),
        QStringLiteral("duplicateWithoutOffset:"), QStringLiteral("duplicateUnlocked:"),
        QStringLiteral("duplicateUnlockedWithoutOffset:"), QStringLiteral("selectNone:")};
    if (needSelection.contains(a) || a == QLatin1String("smooth:")
        || a == QLatin1String("unsmooth:"))
        return activeLayerHasSelection();
    if (a == QLatin1String("showArea:"))
        return activeLayerHasSelection() && selectionCanHasAreaObject();
    if (a == QLatin1String("hideArea:"))
        return activeLayerHasSelection() && selectionHasAreaObject();
    if (a == QLatin1String("showPerimeter:"))
        return activeLayerHasSelection() && selectionCanHasPerimeterObject();
    if (a == QLatin1String("hidePerimeter:"))
        return activeLayerHasSelection() && selectionHasPerimeterObject();
    if (a == QLatin1String("copy:") || a == QLatin1String("cut:"))
        return activeLayerHasSelection();
    if (a == QLatin1String("paste:") || a == QLatin1String("pasteUnscaled:"))
        return canPasteFromPasteboard();
    if (a == QLatin1String("selectAll:"))
        return activeLayerNotAllObjectsAreSelected();
    if (a == QLatin1String("showHideGuideLines:")) {
        CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
        // Validation also sets the check mark. The item stays enabled without a document and then
        // shows as off.
        item.setState(
            document && document->IsShowGuideLines() ? ControlState::On : ControlState::Off);
        return true;
    }
    // Strictly below the maximum, because at the maximum zoomIn would work out a factor of 1.
    if (a == QLatin1String("zoomIn:"))
        return zoom() < maxZoom();
    if (a == QLatin1String("zoomOut:"))
        return zoom() > kMinZoom;
    if (a == QLatin1String("restorePreviousZoom:")) {
        DocumentFrame* frame = documentFrame();
        return frame && frame->IsPreviousZoomAvailable();
    }
    if (a == QLatin1String("onHomeView:"))
        return true;
    return false;
}

// The reverse of the menu rule: with a frame present, items are enabled unless one of the two
// selection tests refuses.
bool QLCDocumentScreenView::validateToolbarItem(UserInterfaceItem& item) const
{
    if (!m_frame)
        return false;
    const QString a = item.action();
    if (a == QLatin1String("selectAll:"))
        return activeLayerNotAllObjectsAreSelected();
    if (a == QLatin1String("selectNone:"))
        return activeLayerHasSelection();
    return true;
}

// --- Rulers

void QLCDocumentScreenView::getCurrentUnitInfo(
    const std::function<void(const RulerUnitInfo&)>& block) const
{
    // The block runs before this method returns, at most once, and not at all without a document
    // or for an unknown unit code. Callers may therefore capture local variables by reference.
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    RulerUnitInfo info;
    if (document && RulerUnitInfoForCode(document->GetUnits(), &info))
        block(info);
}

// Registers the ruler units only when the unit or the scale differs from the last registration
// made by any view. Registrations go by unit name and not by view, so moving between documents at
// different zooms triggers a new one.
void QLCDocumentScreenView::setupRulerUnitsIfNeeded()
{
    CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
    if (!document)
        return;
    const uint16_t u = document->GetUnits();
    double s = m_frame->GetZoom();
    // Standard rulers ignore the layer's scale. Otherwise it is multiplied in: zoom 2 with a layer
    // scale of 1/4 gives 0.5.
    if (!m_frame->GetStandardRulers()) {
        Layer* layer = currentActiveLayer();
        const LongRatio scale = layer ? layer->GetScaleRatio() : LongRatio {1, 1};
        if (scale.fD != 0)
            s *= double(scale.fN) / double(scale.fD);
    }
    RulerRegistration& last = LastRegistration();
    if (last.valid && last.unit == u && last.scale == s)
        return;
    getCurrentUnitInfo([this](const RulerUnitInfo& info) { registerRulerUnits(info); });
    last = RulerRegistration {true, u, s};
}

// Derives the ruler's unit size and step from the grid spacing at the current zoom, so that ruler
// marks line up with the grid. Leaves without registering if there is no frame, no grid level or
// no usable step.
void QLCDocumentScreenView::registerRulerUnits(const RulerUnitInfo& info)
{
    DocumentFrame* frame = documentFrame();
    if (!frame)
        return;
    GridDivisions t {};
    frame->ComputeGridDivisions(t, frame->GetZoom());
    if (t.fCount <= 0)
        return;
    // Keeps the index inside the filled levels, whatever the computation returned.
    const int64_t major = std::clamp<int64_t>(t.fMajorIndex, 0, t.fCount - 1);
    LongRatio a = t.fLevelRatio[major];
    const LongRatio r0 = t.fLevelRatio[0];
    // On standard rulers a major step below one unit is raised to 1/1.
    if (frame->GetStandardRulers() && a.fN < a.fD)
        a = LongRatio {1, 1};
    const int64_t gd = int64_t(a.fD) * r0.fN;
    // Counts how many finest grid steps make one major step, by dividing the two ratios: 1/1 over
    // 1/8 gives (1 * 8) / (1 * 1) = 8. The integer division drops any remainder, and a zero
    // divisor falls back to 1.
    const int64_t g = gd != 0 ? (int64_t(a.fN) * r0.fD) / gd : 1;
    const double h = a.fD != 0 ? double(a.fN) / double(a.fD) : 1;
    const double pixels = double(g) * t.fLevelSpacing[0];
    const uint16_t code = frame->GetDocument()->GetUnits();
    QList<double> down;
    // For this unit the grid itself decides: a major step of 10 fine steps gets decimal
    // subdivisions, one of 12 gets the inch-based ones.
    if (code == 0x4001)
        down = g % 10 == 0 ? kDecimal : kInchFeet;
    else if (info.fractional)
        down = code == 1028 ? kInchFeet : kHalves;
    else
        down = kDecimal;
    const double x = info.factor;
    // Both values are divisors in the registration below.
    if (h == 0 || x == 0)
        return;
    // Eight fine steps of 9 pixels make a major step of 72 pixels. With h = 1 and factor 12, one
    // ruler unit is 72 * 12 / 1 = 864 pixels and the step is 1/12 of a unit. With factor 0.1, a
    // unit is 7.2 pixels and the step is 10 units.
    QLRulerView::registerUnitWithName(
        info.name, info.abbreviation, pixels * x / h, info.fractional, {h / x}, down);
    const QString inch = QStringLiteral("\"");
    // The two feet-and-inches units also get inches as a subunit of 1/12. This follows the main
    // registration because it refers to that unit by name.
    if (code == 0x4001)
        QLRulerView::registerSubunitOf(info.name, QStringLiteral("Decimal Inches"), inch, 1.0 / 12,
            {0.001, 0.01, 0.1, 1}, kDecimal);
    else if (code == 1028)
        QLRulerView::registerSubunitOf(info.name, QStringLiteral("Fractional Inches"), inch,
            1.0 / 12,
            {1.0 / 256, 1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1},
            kHalves);
}

void QLCDocumentScreenView::updateRuler(QLRulerView* ruler)
{
    if (!m_frame || !ruler)
        return;
    // Runs before the unit is set by name, so that the name stands for this view's unit and scale
    // and not for those of another view.
    setupRulerUnitsIfNeeded();
    getCurrentUnitInfo(
        [ruler](const RulerUnitInfo& info) { ruler->setMeasurementUnits(info.name); });
}

// Gives the ruler origin in view coordinates, or zero without a frame or layer. The stored origin
// is in model coordinates, so it does not change with the zoom.
QPointF QLCDocumentScreenView::rulerOriginOffset() const
{
    Layer* layer = currentActiveLayer();
    if (!m_frame || !layer)
        return QPointF();
    const CPoint p = layer->ModelToSurfacePoint(m_frame->GetRulerOrigin());
    return QPointF(p.h, p.v);
}

// The reverse of rulerOriginOffset. The offset is rounded to whole surface units before
// conversion, so a fraction does not survive the round trip.
void QLCDocumentScreenView::setRulerOriginOffset(QPointF offset)
{
    Layer* layer = currentActiveLayer();
    DocumentFrame* frame = documentFrame();
    if (!frame || !layer)
        return;
    const CPoint p(int32_t(RoundHalfUp(offset.y())), int32_t(RoundHalfUp(offset.x())));
    frame->SetRulerOrigin(layer->SurfaceToModelPoint(p));
}

double QLCDocumentScreenView::allowedRulerOffsetFor(double offset) const
{
    Layer* layer = currentActiveLayer();
    if (!m_frame || !layer)
        return offset;
    // The offset is one length along either ruler. It fills both coordinates of the point, so one
    // snap call serves both directions and only h is read back at the end.
    const float length = layer->SurfaceToModelLength(int(RoundHalfUp(offset)));
    CoordPoint p(length, length);
    const LongRatio step = m_frame->GetUnitRatio();
    // Snaps to the frame's unit ratio measured from its snap origin, so a dragged ruler origin
    // lands on the grid in use.
    SnapGridRecord grid;
    grid.fGrid.fNumerator = step.fN;
    grid.fGrid.fDenominator = step.fD;
    grid.fOrigin = m_frame->GetSnapOrigin();
    SnapPointToGrid(&p, grid);
    return layer->ModelToSurfaceLength(p.h);
}
