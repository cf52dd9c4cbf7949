#include "engine/actions/RedrawAction.h"

#include "engine/actions/LayerActions.h"
#include "engine/actions/RedrawGrayAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/actions/ShapeRedraw.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/PenExtents.h"
#include "engine/shapes/ShapeHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sets a scaled imaging system's Quartz scale for the walk and puts the old one back.
class QuartzScaleScope {
public:
    QuartzScaleScope(IS* is, float scale)
        : fIS(dynamic_cast<ScaledQuartzIS*>(is))
    {
        if (fIS) {
            fSaved = fIS->GetQuartzScale();
            fIS->SetQuartzScale(scale);
        }
    }
    ~QuartzScaleScope()
    {
        if (fIS)
            fIS->SetQuartzScale(fSaved);
    }
    QuartzScaleScope(const QuartzScaleScope&) = delete;
    QuartzScaleScope& operator=(const QuartzScaleScope&) = delete;

private:
    ScaledQuartzIS* fIS;
    float fSaved = 1;
};

// Whether the segment a-b meets the rectangle (edges included).
bool SegmentMeetsRect(const CoordPoint& a, const CoordPoint& b, const CoordRect& r)
{
    if (std::max(a.h, b.h) < r.left || std::min(a.h, b.h) > r.right || std::max(a.v, b.v) < r.top
        || std::min(a.v, b.v) > r.bottom)
        return false;
    // The boxes meet: the segment misses only if every corner lies on one side of its line.
    const double dh = double(b.h) - a.h;
    const double dv = double(b.v) - a.v;
    auto side = [&](float v, float h) { return dh * (double(v) - a.v) - dv * (double(h) - a.h); };
    const double s[4] = {
        side(r.top, r.left), side(r.top, r.right), side(r.bottom, r.left), side(r.bottom, r.right)};
    const bool above = s[0] > 0 && s[1] > 0 && s[2] > 0 && s[3] > 0;
    const bool below = s[0] < 0 && s[1] < 0 && s[2] < 0 && s[3] < 0;
    return !above && !below;
}

// What the line test asks of the imaging system, read when first needed and then kept: the
// zoom, the output factor, and the model length of the last count of pixels asked. Kept over a
// batch of lines, in which nothing draws.
class LineReach {
public:
    explicit LineReach(IS* is)
        : fIS(is)
    {
    }
    float Zoom()
    {
        if (!fHasZoom) {
            fZoom = fIS->GetZoom();
            fHasZoom = true;
        }
        return fZoom;
    }
    double Factor()
    {
        if (!fHasFactor) {
            fFactor = fIS->GetOutputFactor();
            fHasFactor = true;
        }
        return fFactor;
    }
    float SurfaceLength(int pixels)
    {
        if (!fHasLength || pixels != fPixels) {
            fLength = fIS->SurfaceToModelLength(pixels);
            fPixels = pixels;
            fHasLength = true;
        }
        return fLength;
    }
    // The update rectangle grown by the last margin asked.
    const CoordRect& Grown(const CoordRect& update, float margin)
    {
        if (!fHasGrown || !(margin == fMargin) || !(update == fUpdate)) {
            fGrown = InsetCoordRect(update, margin);
            fMargin = margin;
            fUpdate = update;
            fHasGrown = true;
        }
        return fGrown;
    }

private:
    IS* fIS;
    float fZoom = 1;
    double fFactor = 1;
    int fPixels = 0;
    float fLength = 0;
    float fMargin = 0;
    CoordRect fUpdate;
    CoordRect fGrown;
    bool fHasZoom = false;
    bool fHasFactor = false;
    bool fHasLength = false;
    bool fHasGrown = false;
};

// Whether the stroke of the plain segment a-b (no end marks) with extents e stays out of the
// update rectangle although e reaches into it. The stroke is taken as the segment grown by how
// far the extents reach past its ends, by the pen, and by the margins the extents were grown
// by.
bool SegmentMissesRect(const CoordPoint& a, const CoordPoint& b, const CoordRect& e,
    const PenModel& pen, LineReach& is, const CoordRect& update, float grownBy)
{
    const float reach = std::max({0.0f, std::min(a.h, b.h) - e.left, e.right - std::max(a.h, b.h),
        std::min(a.v, b.v) - e.top, e.bottom - std::max(a.v, b.v)});
    const float zoom = is.Zoom();
    const float width = GetOutsideWidth(pen);
    const float penPixels = std::fabs(width * std::max(1.0f, std::isfinite(zoom) ? zoom : 1.0f));
    if (!(penPixels < 1e6f))
        return false;
    const float margin
        = reach + grownBy + std::fabs(width) + is.SurfaceLength(int(std::ceil(penPixels)) + 4);
    const double f = is.Factor();
    if (!std::isfinite(margin) || !(f > 0) || !std::isfinite(f))
        return false;
    const CoordRect& grown = is.Grown(update, -float(std::fabs(double(margin)) * f * 1.0001));
    return !SegmentMeetsRect(IS::ScalePoint(a, f), IS::ScalePoint(b, f), grown);
}

// The same for a line of exactly its class.
bool PlainLineMissesRect(CQLLineShape& line, LineReach& is, const CoordRect& update)
{
    const PenModel& pen = line.fPenModel;
    if (line.fShapeType != kLineKind || pen.GetEndCap1() != 0 || pen.GetEndCap2() != 0)
        return false;
    return SegmentMissesRect(line.CQLLineShape::GetShapePoint(0),
        line.CQLLineShape::GetShapePoint(1), line.CQLLineShape::GetExtents(), pen, is, update, 0);
}

// The same for any shape, when it is a plain line.
bool LineMissesRect(CQLShape* line, IS* is, const CoordRect& update, float grownBy)
{
    if (line->fShapeType != kLineKind || line->IsContainer() || line->GetShapeCount() != 0)
        return false;
    const PenModel& pen = line->fPenModel;
    if (pen.GetEndCap1() != 0 || pen.GetEndCap2() != 0 || line->GetNumShapePoints() != 2)
        return false;
    LineReach reach(is);
    return SegmentMissesRect(line->GetShapePoint(0), line->GetShapePoint(1), line->GetExtents(),
        pen, reach, update, grownBy);
}

} // namespace

RedrawAction::RedrawAction(Layer* layer, RedrawParams* params, IS* is, bool drawAllInColor)
    : NonDestructiveAction(0, layer, nullptr)
    , fParams(params)
    , fIS(is)
    , fDrawAllInColor(drawAllInColor)
{
}

int RedrawAction::ApplyToShape(CQLShape* shape)
{
    DrawShape(shape);
    return 0;
}

bool RedrawAction::DrawShape(CQLShape* shape)
{
    if ((shape->fFlags & CQLShape::kMemberFlag) || !fIS || !fParams || !Reaches(shape))
        return false;
    fParams->fMode = RedrawParams::kNormalMode;
    shape->Redraw(fIS, this, fParams);
    return true;
}

bool RedrawAction::Reaches(CQLShape* shape)
{
    CoordRect e = shape->GetExtents();
    Layer* layer = fSrcLayer ? fSrcLayer : LayerOfShape(shape, nullptr);
    const bool walked = layer && layer == fWalkedLayer;
    float grownBy = 0;
    if (walked ? fWalkedZoomsWeights : layer && layer->GetZoomLineWeights()) {
        const PenModel pen = shape->GetPenModel();
        const float scale = fIS->GetScale();
        if (scale != 0) {
            const float d
                = (GetOutsideWidth(pen) + GetEndMarksExtent(pen)) * fIS->GetZoom() / scale;
            e.Inset(-d);
            grownBy += std::fabs(d);
        }
    }
    if (shape->IsSelected()) {
        const float d = fIS->SurfaceToModelLength(4);
        e.Inset(-d);
        grownBy += std::fabs(d);
    }
    return MeetsUpdate(
        shape, walked ? IS::ScaleRect(e, fWalkedFactor) : fIS->ScaleRectForOutput(e), grownBy);
}

namespace {

// Whether extents e meet the update rectangle and, unless they lie wholly inside it (then no
// closer look is needed), the drawing does not miss it.
template <class Misses>
bool ExtentsMeetUpdate(const CoordRect& e, const CoordRect& update, Misses&& misses)
{
    const bool inside = e.top >= update.top && e.left >= update.left && e.bottom <= update.bottom
        && e.right <= update.right;
    return CoordRectsIntersect(e, update) && (inside || !misses());
}

} // namespace

inline bool RedrawAction::MeetsUpdate(CQLShape* shape, const CoordRect& e, float grownBy)
{
    const CoordRect& update = fParams->fUpdateRect;
    return ExtentsMeetUpdate(
        e, update, [&] { return LineMissesRect(shape, fIS, update, grownBy); });
}

// The shapes of a layer walk in drawing order: those collected for the update rectangle, or
// the layer's list. A place in it can be kept and gone back to.
class RedrawAction::WalkCursor {
public:
    struct Place {
        std::size_t index;
        CQLShape* node;
    };
    WalkCursor(const std::vector<CQLShape*>* list, CQLShape* first, bool fromBack)
        : fList(list)
        , fNode(first)
        , fFromBack(fromBack)
    {
    }
    CQLShape* Next()
    {
        if (fList) {
            const std::size_t n = fList->size();
            if (fIndex >= n)
                return nullptr;
            // The collected shapes lie anywhere in memory, each on a page of its own. The
            // first bytes of a stretch further on are asked for together, in a short loop, so
            // that their pages are looked up side by side: one at a time, each lookup would
            // hold up the walk. Those a few places on are then asked for in whole.
            if (fIndex + kFar >= fTouched && fTouched < n) {
                const std::size_t end = std::min(n, fTouched + kStretch);
                for (std::size_t i = fTouched; i < end; ++i)
                    __builtin_prefetch((*fList)[i]);
                fTouched = end;
            }
            if (fIndex + kAhead < n) {
                const char* ahead = reinterpret_cast<const char*>((*fList)[fIndex + kAhead]);
                for (std::size_t at = 0; at < sizeof(CQLLineShape); at += 64)
                    __builtin_prefetch(ahead + at);
            }
            return (*fList)[fIndex++];
        }
        CQLShape* shape = fNode;
        if (shape) {
            fNode = fFromBack ? shape->fNext : shape->fPrev;
            __builtin_prefetch(fNode);
        }
        return shape;
    }
    Place Here() const { return {fIndex, fNode}; }
    // How many collected shapes are still to come; 0 along the layer's list.
    std::size_t Remaining() const { return fList ? fList->size() - fIndex : 0; }
    void GoBack(const Place& place)
    {
        fIndex = place.index;
        fNode = place.node;
    }

private:
    static constexpr std::size_t kAhead = 8;
    static constexpr std::size_t kFar = 64;
    static constexpr std::size_t kStretch = 32;
    const std::vector<CQLShape*>* fList;
    std::size_t fIndex = 0;
    std::size_t fTouched = 0; // the shapes before it have been asked for
    CQLShape* fNode;
    bool fFromBack;
};

// The plain lines that follow one just drawn with the same stroke, handed to the imaging system
// to be stroked as that one was. The shapes the walk would not draw, or that lie outside the
// update rectangle, are passed by as the walk passes them.
class RedrawAction::LineRun final : public LineSource {
public:
    LineRun(RedrawAction& action, WalkCursor& cursor)
        : fAction(action)
        , fCursor(cursor)
    {
    }

    // After line, just drawn by its Redraw.
    void After(CQLLineShape* line)
    {
        fPen = &line->fPenModel;
        fSurface = line->GetSurfaceManager();
        fPenStyle = line->GetPenStyle();
        fGlobals = GlobalsOf(fSurface);
        fAction.fIS->StrokeLinesAgain(LineStroke {fPen, fPenStyle, fGlobals, false}, *this);
    }

    int NextLines(GPoint* ends, int count) override
    {
        RedrawAction& action = fAction;
        const double factor = action.fIS->GetOutputFactor();
        const bool zoomsWeights = action.fWalkedZoomsWeights;
        const double walkedFactor = action.fWalkedFactor;
        count = std::min(count, kLineBatch);
        const CoordRect& update = action.fParams->fUpdateRect;
        LineReach reach(action.fIS);
        const uint64_t mask = action.fObjectFlagMask;
        const uint64_t required = action.fObjectFlagRequired;
        IS* is = action.fIS;
        CGlobalsManager* globals = fGlobals;
        // Walked in a copy, which nothing written in the loop can be taken to change.
        WalkCursor cursor = fCursor;
        int n = 0;
        while (n < count) {
            const WalkCursor::Place place = cursor.Here();
            CQLShape* shape = cursor.Next();
            if (!shape)
                break;
            const uint64_t flags = uint64_t(shape->fFlags);
            if ((flags & mask) != required || (flags & CQLShape::kMemberFlag))
                continue;
            if (!CQLLineShape::IsExactly(*shape)) {
                if (shape->GetOwner())
                    continue;
                cursor.GoBack(place);
                break;
            }
            // A line's own functions are called as such: it is of no class derived from it.
            auto* line = static_cast<CQLLineShape*>(shape);
            if (line->CQLLineShape::GetOwner())
                continue;
            // What Reaches does for a shape of the walked layer, unselected and with line
            // weights not zoomed.
            const bool reached = !zoomsWeights && !line->CQLLineShape::IsSelected()
                ? ExtentsMeetUpdate(IS::ScaleRect(line->CQLLineShape::GetExtents(), walkedFactor),
                    update, [&] { return PlainLineMissesRect(*line, reach, update); })
                : action.Reaches(line);
            if (!reached)
                continue;
            if (!SameStroke(*line)) {
                cursor.GoBack(place);
                break;
            }
            fPlaces[n] = place;
            line->PlainStrokeEnds(is, factor, globals, ends[2 * n], ends[2 * n + 1]);
            ++n;
        }
        fCursor = cursor;
        fHanded = n;
        return n;
    }

    std::size_t Ahead() const override { return fCursor.Remaining(); }

    void PutBack(int count) override
    {
        if (count <= 0 || count > fHanded)
            return;
        fHanded -= count;
        fCursor.GoBack(fPlaces[fHanded]);
    }

private:
    // Pens of the same bytes are told quickest; the comparison settles the rest.
    bool SameStroke(CQLLineShape& line) const
    {
        const PenModel& pen = line.fPenModel;
        return line.CQLLineShape::GetSurfaceManager() == fSurface
            && line.CQLLineShape::GetPenStyle() == fPenStyle
            && (pen.HasSameBytes(*fPen) || pen == *fPen);
    }

    RedrawAction& fAction;
    WalkCursor& fCursor;
    const PenModel* fPen = nullptr;
    CSurfaceManager* fSurface = nullptr;
    int fPenStyle = 0;
    CGlobalsManager* fGlobals = nullptr;
    // Where each line of the last batch lay, and how many it had.
    WalkCursor::Place fPlaces[kLineBatch];
    int fHanded = 0;
};

bool RedrawAction::ApplyToArray(TDynamicArray<CQLShape*>* shapes)
{
    if (!shapes)
        return false;
    for (uint64_t i = 0; i < shapes->GetCount(); ++i) {
        CQLShape* shape = (*shapes)[i];
        if (!shape || (shape->GetOwner() && !shape->IsContainer()))
            continue;
        if (!FilterAndApply(shape))
            return false;
    }
    return true;
}

bool RedrawAction::ApplyToLayer(bool fromBack)
{
    Layer* layer = fSrcLayer;
    if (!layer)
        return true;
    LongRatio ratio = layer->GetUnitRatio();
    if (ratio.fN == 0 || ratio.fD == 0)
        ratio = LongRatio {1, 1};
    const float zoom = fIS ? fIS->GetZoom() : 1.0f;
    QuartzScaleScope scope(fIS, float(double(ratio.fN) * zoom / double(ratio.fD)));
    if (fParams) {
        const double f = double(ratio.fD) / double(ratio.fN);
        const CoordRect& d = fParams->fDocUpdateRect;
        fParams->fUpdateRect = CoordRect(
            float(d.top * f), float(d.left * f), float(d.bottom * f), float(d.right * f));
    }

    const uint16_t flags = layer->GetFlags();
    const bool visible = flags & Layer::kVisibleFlag;
    const bool inColor = fDrawAllInColor || (flags & Layer::kNormalFlag);
    RedrawGrayAction gray(layer, fParams, fIS);
    struct WalkScope {
        RedrawAction& action;
        WalkScope(RedrawAction& a, Layer* layer)
            : action(a)
        {
            action.fWalkedLayer = layer;
            action.fWalkedZoomsWeights = layer->GetZoomLineWeights();
            action.fWalkedFactor = action.fIS ? action.fIS->GetOutputFactor() : 1.0;
        }
        ~WalkScope() { action.fWalkedLayer = nullptr; }
    } walking(*this, layer);
    std::vector<CQLShape*> shapes;
    CoordRect reach;
    const bool collected = fParams && fIS && SearchRect(layer, &reach)
        && layer->CollectShapesMeeting(reach, !fromBack, &shapes);
    CQLShape* first = fromBack ? layer->GetFirstShape() : layer->GetLastShape();
    WalkCursor cursor(collected ? &shapes : nullptr, collected ? nullptr : first, fromBack);
    LineRun run(*this, cursor);
    while (CQLShape* shape = cursor.Next()) {
        if (shape->GetOwner())
            continue;
        if (shape->fShapeType == kViewPortKind || (visible && inColor)) {
            // What FilterAndApply does, with this action's own filter and visit called
            // directly: it takes every shape, and its visit never stops the walk.
            if ((uint64_t(shape->fFlags) & fObjectFlagMask) != fObjectFlagRequired
                || !DrawShape(shape))
                continue;
            // The plain lines that follow a plain line in colour go in runs.
            if (visible && inColor && CQLLineShape::IsExactly(*shape)) {
                auto* line = static_cast<CQLLineShape*>(shape);
                if (line->fPenModel.GetEndCap1() == 0 && line->fPenModel.GetEndCap2() == 0)
                    run.After(line);
            }
        } else if (visible) {
            gray.FilterAndApply(shape);
        }
    }
    return true;
}

bool RedrawAction::SearchRect(Layer* layer, CoordRect* out)
{
    // Extents grown by their pens at the zoom are not known ahead: those layers are walked.
    if (layer->GetZoomLineWeights())
        return false;
    const double f = fIS->GetOutputFactor();
    const CoordRect& u = fParams->fUpdateRect;
    if (!(f > 0) || !std::isfinite(f))
        return false;
    // What this action and the grey one grow the extents by, in layer units.
    const double margin = std::max(std::fabs(double(fIS->SurfaceToModelLength(4))),
        std::fabs(double(layer->SurfaceToModelLength(4))));
    if (!std::isfinite(margin))
        return false;
    const double top = std::min(double(u.top), u.top / f);
    const double left = std::min(double(u.left), u.left / f);
    const double bottom = std::max(double(u.bottom), u.bottom / f);
    const double right = std::max(double(u.right), u.right / f);
    // Room for the rounding of the grown and scaled extents.
    const double slack = margin * 1e-3
        + 1e-5 * (std::fabs(top) + std::fabs(left) + std::fabs(bottom) + std::fabs(right)) + 1e-6;
    *out = CoordRect(float(top - margin - slack), float(left - margin - slack),
        float(bottom + margin + slack), float(right + margin + slack));
    return true;
}

void RedrawViewedLayers(ApplyParams* caller, IS* is, const CoordRect& updateRect)
{
    Layer* source = caller ? caller->fSrcLayer : nullptr;
    CDocument* document = source ? source->GetDocument() : nullptr;
    if (!document || !is)
        return;
    RedrawParams params;
    params.fUpdateRect = updateRect;
    params.fDocUpdateRect = updateRect;
    RedrawAction action(source, &params, is);
    action.fObjectFlagMask |= 0x4000;
    action.fObjectFlagRequired |= 0x4000;
    ApplyActionToLayers(document->GetFirstLayer(), 2, &action, nullptr, true);
}
