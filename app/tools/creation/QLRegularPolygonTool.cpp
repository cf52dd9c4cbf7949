/*
 * Creates regular polygons and stars from a drag between two points or from a typed size. For each
 * new mouse position updateSketcherBlock constrains the point and calls the virtual setupSketcher,
 * which the star tool overrides, to fill the block's vertex table; the overlay, the extent and the
 * saved shape are built from that table. The block lives on doItsStuff's stack for one operation,
 * with m_feedbackParams pointing to it meanwhile. A typed size first gives a regular shape, which
 * regularPolygonSave then stretches to the wanted width and height.
 */
#include "app/tools/creation/QLRegularPolygonTool.h"

#include "app/tools/QLCreateShapeDialogs.h"
#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/PolySketchSupport.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/tools/framework/SketchFeedback.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "engine/undo/RegularPolygonToolPropertiesUndoInfo.h"
#include "engine/undo/StarToolPropertiesUndoInfo.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierFlags.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kFractOne = 1073741824.0; // 2^30
constexpr int kPolygonMemberFlags = 167; // after the group, not selected, datum reset
constexpr double kPi = 3.14159265358979323846;

CoordPoint Plus(const CoordPoint& a, const CoordPoint& b)
{
    return CoordPoint(a.v + b.v, a.h + b.h);
}
CoordPoint Minus(const CoordPoint& a, const CoordPoint& b)
{
    return CoordPoint(a.v - b.v, a.h - b.h);
}
CoordPoint Times(const CoordPoint& a, double k)
{
    // The product is formed in double and narrowed to float once, at the end.
    return CoordPoint(float(a.v * k), float(a.h * k));
}
CoordPoint Turned(const CoordPoint& p, const CoordPoint& centre, double degrees)
{
    CoordPoint out;
    RotatePointByAngle(float(degrees), out, p, centre);
    return out;
}
double Cos(double degrees)
{
    return std::cos(degrees * kPi / 180.0);
}
double Sin(double degrees)
{
    return std::sin(degrees * kPi / 180.0);
}

// The centre and the seed vertex of the table shared by the polygon (-441 rows) and the star.
void CentreAndSeed(bool centred, int n, double h, double c, double k, const CoordPoint& p,
    const CoordPoint& q, CoordPoint* centre, CoordPoint* seed, bool* turnedSeed)
{
    // The parity matters because, with an even count, corners face corners and edges face edges,
    // while with an odd count a corner faces the middle of an edge. In a polygon, c is the
    // distance from centre to edge divided by the distance from centre to corner.
    const bool even = n % 2 == 0;
    if (centred) {
        *centre = p;
        // Here q marks the middle of an edge, so dividing its distance by c reaches the corner
        // circle and turning by h reaches a corner. For a square, q at distance 10 becomes 14.14,
        // turned by 45 degrees.
        if (even) {
            *seed = Turned(Plus(p, Times(Minus(q, p), 1 / c)), p, h);
            *turnedSeed = true;
        } else {
            *seed = Plus(q, Times(Minus(p, q), 1 / k));
            *turnedSeed = false;
        }
    } else if (even) {
        *centre = Times(Plus(p, q), 0.5);
        *seed = Turned(Plus(*centre, Times(Minus(q, *centre), 1 / c)), *centre, h);
        *turnedSeed = true;
    } else {
        *centre = Plus(p, Times(Minus(q, p), k));
        *seed = q;
        *turnedSeed = false;
    }
}

} // namespace

// Divides in fixed point with 30 fractional bits and truncates towards zero: 0.5 / 1.5 becomes
// 357913941 / 2^30, just under 1/3. The numerator must stay below 8 in magnitude, or the product
// with 2^30 overflows 64 bits. A denominator that truncates to zero gives 2, or -2 for a negative
// numerator, instead of a division by zero.
double FracDivQuotient(double numerator, double denominator)
{
    const int64_t a = int64_t(numerator * kFractOne);
    const int64_t b = int64_t(denominator * kFractOne);
    if (b == 0)
        return a < 0 ? -2.0 : 2.0;
    const int64_t q = (a * (int64_t(1) << 30)) / b;
    return double(q) / kFractOne;
}

// --- Settings

int16_t QLRegularPolygonTool::numberOfVertexes() const
{
    // Fewer than three sides would divide by zero in the vertex tables.
    return std::max<int16_t>(3, SharedRegularPolygonToolSettings().fNumberOfSides);
}

QString QLRegularPolygonTool::doubleClickCreationShapeName() const
{
    return ToolString("Polygon");
}

int16_t QLAdvancedShapesTool::numberOfVertexes() const
{
    return std::max<int16_t>(3, SharedStarToolSettings().fNumberOfSides);
}

QString QLAdvancedShapesTool::doubleClickCreationShapeName() const
{
    return ToolString("Star");
}

// --- The operation

void QLRegularPolygonTool::setupBlock(
    RegularPolygonSketchBlock* block, const CoordPoint& anchor, bool option)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    block->fVertices.Reserve(128);
    block->fID = CQLPolygonShape::kTypeId;
    block->fMethod = option ? 0 : 1;
    block->fLastMethod = block->fMethod;
    block->fAnchor = anchor;
    block->fLastPoint = anchor;
    // Zero forces the first updateSketcherBlock call to compute the vertices, even when the mouse
    // is still on the anchor.
    block->fComputed = 0;
    block->fToolId = int16_t(toolId());
    // The count is read once here, so the number of sides stays the same throughout the operation.
    block->fVertexCount = numberOfVertexes();
    block->fExtent = CoordRect(anchor, anchor);
    if (document) {
        block->fPenModel = *document->GetPenModel();
        block->fFillModel = *document->GetFillModel();
        block->fPenShape = document->GetPenStyle();
    }
}

bool QLRegularPolygonTool::doItsStuff(const ToolEvent& event)
{
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    const bool inherited = QLOptionFlagHandlingModalMouseSketcherTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    const CoordPoint anchor = initialLPointForEvent(event);
    RegularPolygonSketchBlock block;
    setupBlock(&block, anchor, event.hasOptionModifier());
    block.fModifierKey = event.modifierFlags();
    m_feedbackParams = &block;
    // The flag can still be true from an earlier typed shape. It has to be false for a drag, or
    // the palette would stay silent and saving would stretch the shape to an unset size.
    m_creatingObjectViaDoubleClick = false;
    CoordPoint size;

    bool make = false;
    bool dialog = event.clickCount() == 2;
    if (!dialog) {
        setupOverlayView();
        QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
        palette.prepareToShowWithGlobalsManager(layer, view());
        CoordPoint previous = anchor;
        CoordPoint next = anchor;
        const int result = callModalLMouse(63, &previous, &next, 2, &block, true, true, 0);
        // The palette and the overlay are taken down before the size dialog can open.
        palette.hide();
        removeOverlayeView();
        if (!(next == anchor)) {
            make = result == 0;
        } else {
            const ToolEvent* current = AppKitServices::eventSource().currentEvent();
            dialog = current && current->clickCount() == 2;
        }
    }
    if (dialog) {
        // Must be set before the call: it silences the palette during the update and later tells
        // regularPolygonSave to apply the typed size.
        m_creatingObjectViaDoubleClick = true;
        make = setupSketcherBlockForRegularPolygonCreationViaDoubleClick(&block, anchor, &size);
    }
    if (make)
        regularPolygonSave(&block, size);
    m_feedbackParams = nullptr;
    if (make)
        return true;
    if (!inherited && !allowClickToStartShape())
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
    return inherited;
}

void QLRegularPolygonTool::updateSketcherBlock(
    GenericSketcherBlock* generic, const CoordPoint& mouse)
{
    auto* block = static_cast<RegularPolygonSketchBlock*>(generic);
    if (!block)
        return;
    CoordPoint point = mouse;
    const CoordPoint anchor = block->fAnchor;
    Layer* layer = activeLayer();
    const int snap = layer && layer->GetDocument() ? layer->GetDocument()->GetAngleSnap() : 0;
    const bool shift = block->fModifierKey & ModifierFlag::Shift;
    // n is the number of allowed directions in a full turn, 0 meaning free movement. With a
    // document angle snap, Shift switches the snap off; without one, Shift turns on 8 directions,
    // 45 degrees apart.
    const int n = snap != 0 ? (shift ? 0 : snap) : (shift ? 8 : 0);
    // A point on the anchor has no direction, so it is left alone.
    if (n > 0 && !(point == anchor)) {
        const double a = PointAngle(Minus(point, anchor));
        // Rounds to the nearest allowed angle, then to 1/65536 degree so that the tests for
        // multiples of 45 below compare clean values. With n = 8, an angle of 50 degrees gives
        // round(1.11) = 1 and so 45.
        const double s = std::round(std::round(a * n / 360.0) * 360.0 / n * 65536.0) / 65536.0;
        if (std::fmod(s, 45.0) != 0) {
            // The horizontal position is kept and the vertical one follows from the angle: at 30
            // degrees and 100 to the right, the point goes 57.7 above the anchor. The minus sign
            // is there because v grows downwards.
            point.v = float(anchor.v - (point.h - anchor.h) * std::tan(s * kPi / 180.0));
        } else {
            if (std::fmod(s, 180.0) == 0)
                point.v = anchor.v;
            else if (std::fmod(s, 90.0) == 0)
                point.h = anchor.h;
            ConstrainToAxisOrDiagonal(point, anchor);
        }
    }
    // Compared after snapping, so mouse moves that land on the same constrained point cost no
    // recomputation. A change of fMethod alone is enough to compute the vertices again.
    if (!(block->fComputed && point == block->fLastPoint && block->fMethod == block->fLastMethod)) {
        setupSketcher(block, anchor, point);
        // Vertices on the line through the two points land on it exactly.
        for (CoordPoint& v : block->fVertices) {
            // With the two points exactly above each other, vertices level with one of them take
            // over its v, which removes rotation rounding and keeps level edges straight. The
            // other branch does the same for h; a slanted line gets no correction.
            if (anchor.h == point.h) {
                if (std::fabs(v.v - anchor.v) <= kAlignTolerance)
                    v.v = anchor.v;
                else if (std::fabs(v.v - point.v) <= kAlignTolerance)
                    v.v = point.v;
            } else if (anchor.v == point.v) {
                if (std::fabs(v.h - anchor.h) <= kAlignTolerance)
                    v.h = anchor.h;
                else if (std::fabs(v.h - point.h) <= kAlignTolerance)
                    v.h = point.h;
            }
        }
        QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
        if (palette.isActive() && !m_creatingObjectViaDoubleClick)
            palette.showCircleSizeForLocation(point, block->fMethod, anchor, point);
        // The constrained point is stored, not the raw mouse position; the overlay draws its
        // construction line to it.
        block->fLastPoint = point;
        block->fLastMethod = block->fMethod;
        block->fComputed = 1;
        block->fCurrent = point;
    }
    block->fClosed = 1;
}

void QLRegularPolygonTool::setupSketcher(
    RegularPolygonSketchBlock* block, const CoordPoint& p, const CoordPoint& q)
{
    const int n = std::max<int>(3, block->fVertexCount);
    const double step = 360.0 / n;
    const double h = step / 2;
    const double c = Cos(h);
    const double k = FracDivQuotient(c, 1 + c);
    const bool centred = block->fMethod == 0;
    const bool even = n % 2 == 0;
    CoordPoint centre = p;
    CoordPoint first = q;
    // For -441 the drag points refer to edges, as worked out in CentreAndSeed. For another tool id
    // q is itself a corner, and p is the centre, the opposite corner (even count) or the middle of
    // the opposite edge (odd count).
    if (block->fToolId == -441) {
        bool turned = false;
        CentreAndSeed(centred, n, h, c, k, p, q, &centre, &first, &turned);
    } else if (!centred) {
        centre = even ? Times(Plus(p, q), 0.5) : Plus(p, Times(Minus(q, p), k));
    }
    block->fVertices.SetCount(uint64_t(n));
    block->fVertices[0] = first;
    // Each corner is turned from the first one rather than from its neighbour, so rounding errors
    // do not add up around the shape. A hexagon uses 0, -60, -120 and so on to -300 degrees.
    for (int i = 1; i < n; ++i)
        block->fVertices[uint64_t(i)] = Turned(first, centre, -i * step);
    block->fExtent = BoundsOfPoints(block->fVertices);
}

// Gives the inner radius as a fraction of the outer one. For n = 5, step is 36, m is 2 and g is
// 18, so 100 percent gives 2 * 0.309 / 0.809 = 0.764, and 50 percent gives 0.382, the proportion
// of a pentagram. The result can exceed 1: n = 4 at 100 percent gives 1.414.
double QLAdvancedShapesTool::innerRatio(int n, int percentage)
{
    n = std::max(3, n);
    const double step = 180.0 / n;
    const int m = (n - 1) / 2;
    const double g = (180.0 - m * 360.0 / n) / 2;
    return 2 * Sin(g) / Sin(step + g) * percentage / 100.0;
}

void QLAdvancedShapesTool::setupSketcher(
    RegularPolygonSketchBlock* block, const CoordPoint& p, const CoordPoint& q)
{
    if (block->fToolId != 46)
        return;
    const int n = std::max<int>(3, block->fVertexCount);
    const double step = 180.0 / n;
    const double h = step / 2;
    const double c = Cos(h);
    const double k = FracDivQuotient(c, 1 + c);
    CoordPoint centre, seed;
    bool outerFirst = false;
    CentreAndSeed(block->fMethod == 0, n, h, c, k, p, q, &centre, &seed, &outerFirst);
    const double ratio = innerRatio(n, SharedStarToolSettings().fThickness);
    // The inner corner starts on the same ray as the seed; the half step between inner and outer
    // corners is added in the loop.
    const CoordPoint inner = Plus(centre, Times(Minus(seed, centre), ratio));
    block->fVertices.SetCount(uint64_t(2 * n));
    // Inner and outer corners alternate, step degrees apart. With n = 5 the inner ones are at 0,
    // -72 and so on and the outer ones at -36, -108 and so on; with an even count the outer ones
    // come first.
    for (int i = 0; i < n; ++i) {
        const double a = -2.0 * i * step;
        block->fVertices[uint64_t(2 * i)] = Turned(outerFirst ? seed : inner, centre, a);
        block->fVertices[uint64_t(2 * i + 1)] = Turned(outerFirst ? inner : seed, centre, a - step);
    }
    block->fExtent = BoundsOfPoints(block->fVertices);
}

float QLRegularPolygonTool::additionalRefreshInsetForSketch(
    const RegularPolygonSketchBlock* block) const
{
    Layer* layer = activeLayer();
    if (!block || !layer)
        return 0;
    const int n = std::max<int>(3, block->fVertexCount);
    const double width = GetZoomedLineWidth(layer, block->fPenModel.GetWidth());
    // A mitred corner reaches further out than the line is wide, by the sine of half the interior
    // angle. A width of 10 gives 14 for a square and 20 for a triangle; the rounding is done in
    // surface units before converting to model length.
    const double inset = width / std::sin((n - 2) * kPi / (2.0 * n));
    return layer->SurfaceToModelLength(int(std::lround(inset)));
}

CoordRect QLRegularPolygonTool::extentForSketch(const RegularPolygonSketchBlock* block) const
{
    if (!block)
        return CoordRect();
    // The anchor and the last point are part of the extent because the overlay also draws the line
    // between them, which can lie outside the outline.
    CoordRect rect(block->fAnchor, block->fAnchor);
    rect.Union(block->fLastPoint);
    if (block->fVertices.GetCount() == 0)
        return rect;
    CQLPolygonShape polygon(*block);
    polygon.SetSurfaceManager(activeLayer());
    polygon.RecalcExtents();
    CoordRect extent = polygon.GetExtents();
    // A negative margin (a star beyond 100 %) shrinks the rectangle, at most to its centre.
    const float margin = additionalRefreshInsetForSketch(block);
    // For a box of 60 by 80 the limit is -30, so a margin of -50 closes the width to zero instead
    // of turning the rectangle inside out.
    const float most = -std::min(extent.Width(), extent.Height()) / 2;
    extent.Inset(-std::max(margin, most));
    extent.Union(rect);
    return extent;
}

float QLAdvancedShapesTool::additionalRefreshInsetForSketch(
    const RegularPolygonSketchBlock* block) const
{
    Layer* layer = activeLayer();
    if (!block || !layer)
        return 0;
    const int n = std::max<int>(3, block->fVertexCount);
    const int p = SharedStarToolSettings().fThickness;
    // The angle shrinks with the thickness percentage, so thin points get a larger allowance: n =
    // 5 at 50 percent gives sin 27 = 0.454, and a width of 10 needs 22. A zero percentage gives a
    // zero sine and returns before the division.
    const double s = std::sin((kPi / 2 - kPi / n) * p / 100.0);
    if (s == 0)
        return 0;
    const double width = GetZoomedLineWidth(layer, block->fPenModel.GetWidth());
    const float inset = layer->SurfaceToModelLength(int(std::lround(width / s)));
    return p > 100 ? -inset : inset;
}

void QLRegularPolygonTool::updateFeedbackForSketcherBlock(GenericSketcherBlock*)
{
    InvalidateWholeOverlay(overlayView());
}

void QLRegularPolygonTool::overlayViewDrawRect(
    QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    if (!m_feedbackParams || !layer || m_feedbackParams->fVertices.GetCount() < 3)
        return;
    CQLPolygonShape polygon(*m_feedbackParams);
    DrawSketchFeedback(context, frame(), layer, &polygon, scrollOffset());
    const CoordPoint line[2] = {m_feedbackParams->fAnchor, m_feedbackParams->fLastPoint};
    DrawConstructionLines(context, layer, line, 2, scrollOffset());
}

bool QLRegularPolygonTool::setupSketcherBlockForRegularPolygonCreationViaDoubleClick(
    RegularPolygonSketchBlock* block, const CoordPoint& first, CoordPoint* size)
{
    bool made = false;
    float width = 0, height = 0;
    if (block && AskShapeSize(activeLayer(), doubleClickCreationShapeName(), &width, &height)) {
        block->fMethod = 0;
        // Height plays no part here: the shape is first built centred on the click with half the
        // typed width as the drag distance, and the stretch on saving brings in both dimensions.
        updateSketcherBlock(block, CoordPoint(first.v - width / 2, first.h));
        if (size)
            *size = CoordPoint(height, width);
        made = true;
    }
    QLShowSizePalette::sharedPalette().hide();
    return made;
}

void QLRegularPolygonTool::regularPolygonSave(
    RegularPolygonSketchBlock* block, const CoordPoint& size)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!block || !document || block->fVertices.GetCount() < 3)
        return;
    block->fClosed = 1;
    InitPenModelFromDocument(block->fPenModel, document, true);
    block->fPenShape = document->GetPenStyle();

    if (m_creatingObjectViaDoubleClick) {
        // Stretch the regular shape about its own centre to the typed width and height.
        const CoordRect box = BoundsOfPoints(block->fVertices);
        // The box is measured once before the loop, which overwrites the vertices it was taken
        // from.
        const double hb = box.bottom - box.top;
        const double wb = box.right - box.left;
        const double H = size.v;
        const double W = size.h;
        for (CoordPoint& v : block->fVertices) {
            // With top 10, height 20 and a typed height of 40, the edges at 10 and 30 move to 0
            // and 40, and the centre stays at 20. A flat box is skipped, as the scaling would
            // divide by zero.
            if (hb > 0 && hb != H)
                v.v = float((v.v - box.top) * H / hb + box.top - (H - hb) / 2);
            if (wb > 0 && wb != W)
                v.h = float((v.h - box.left) * W / wb + box.left - (W - wb) / 2);
        }
        block->fExtent = BoundsOfPoints(block->fVertices);
    }

    auto* group = new CQLGroupShape();
    group->SetSurfaceManager(layer);
    auto* polygon = new CQLPolygonShape(*block);
    polygon->SetSurfaceManager(layer);
    // The polygon goes into the group before RecalcExtents, so the group's extents take it in.
    group->AddShape(polygon);
    group->SetPenModel(polygon->GetPenModel());
    group->RecalcExtents();
    // The group enters the layer first, because the polygon is then added with that group as its
    // reference.
    layer->AddShape(group, nullptr, kCreateAddFlags, true);
    layer->AddShape(polygon, group, kPolygonMemberFlags, true);
    group->SetDatumKind(0);
    PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, nullptr, kCreateAddFlags));
}

void RegisterRegularPolygonTools()
{
    QLToolsController::registerToolClass(QStringLiteral("QLRegularPolygonTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLRegularPolygonTool>(view, frame);
        });
    // The star tool reuses the polygon tool's whole operation and replaces only the settings, the
    // name, the vertex table and the refresh margin.
    QLToolsController::registerToolClass(QStringLiteral("QLAdvancedShapesTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLAdvancedShapesTool>(view, frame);
        });
}
