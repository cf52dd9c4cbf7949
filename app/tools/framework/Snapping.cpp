/*
 * Moves a mouse point, or the point that drags a rectangle, onto nearby shapes, guide lines or the
 * grid. PerformSnapRoutines chains the point snaps: shapes first, then guides, then the grid,
 * merged axis by axis except that a shape's own point is taken on both axes. Points enter and
 * leave in the active layer's units, and LayerSnapFactor bridges to layers with another unit
 * ratio. The rectangle snaps compare start, centre and end values, and SmartSnapRect can narrow
 * its candidates through the sorted bands of a RectSnapTable. One shared flag chooses between
 * indexed searches and plain walks of the shape list.
 */
#include "app/tools/framework/Snapping.h"

#include "app/view/DocumentFrame.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerShapeIndex.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/geometry/PointArithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// Start value of a best offset: every finite offset is nearer, so the first value offered is
// taken.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Shared by all searches here and not guarded by a lock. A table handed to SmartSnapRect is used
// even while this is off.
bool gUseShapeIndex = true;

// Visits, in list order, the layer's shapes whose extents meet the rectangle on both axes
// (meetBoth) or on either; visit answers whether to stop. Without the index every shape is
// visited and the caller tests the extents.
template <typename Visit>
void ForEachShapeNear(Layer* layer, const CoordRect& r, bool meetBoth, Visit visit)
{
    if (!gUseShapeIndex) {
        for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
            if (visit(shape))
                return;
        return;
    }
    const LayerShapeIndex& index = layer->GetShapeIndex();
    std::vector<uint32_t> positions;
    if (meetBoth) {
        index.CollectMeeting(r, &positions);
    } else {
        std::vector<uint32_t> across;
        std::vector<uint32_t> down;
        index.CollectSpanning(true, r.left, r.right, &across);
        index.CollectSpanning(false, r.top, r.bottom, &down);
        // The union can be as long as both inputs together, so the vector gets that size first and
        // is cut back to the end that set_union returns. A shape spanning both ways stands in both
        // lists but is visited once: {2, 5} and {5, 9} give 2, 5, 9. set_union needs both inputs
        // in ascending order.
        positions.resize(across.size() + down.size());
        positions.erase(std::set_union(across.begin(), across.end(), down.begin(), down.end(),
                            positions.begin()),
            positions.end());
    }
    for (uint32_t at : positions)
        if (visit(index.GetShape(at)))
            return;
}

// Touching edges count as meeting, so a shape whose extents have no width or no height can still
// be found.
bool Meets(const CoordRect& a, const CoordRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsShown(const Layer* layer)
{
    return layer->GetFlags() & Layer::kVisibleFlag;
}

// The ±5-pixel hit rectangle of a layer around a point in its coordinates.
CoordRect HitRect(Layer* layer, const CoordPoint& p)
{
    // The length has to come from the layer whose units p is in; the length of another layer would
    // make the reach too wide or too narrow when the unit ratios differ.
    const float half = layer->SurfaceToModelLength(5);
    return CoordRect(p.v - half, p.h - half, p.v + half, p.h + half);
}

// Half of 10 surface pixels in the active layer's model units.
float GuideTolerance(CDocument* document)
{
    Layer* active = document ? document->GetActiveLayer() : nullptr;
    // With no document or no active layer the tolerance is a plain 5 units, so callers need no
    // case of their own.
    return active ? active->SurfaceToModelLength(10) / 2 : 5.0f;
}

// Falls back to 1:1, which leaves the other layer's ratio as the whole factor in LayerSnapFactor.
LongRatio ActiveRatio(CDocument* document)
{
    Layer* active = document ? document->GetActiveLayer() : nullptr;
    return active ? active->GetUnitRatio() : LongRatio {1, 1};
}

// The visit answers true to end the walk. When allLayers is off, the active layer is visited
// whether or not it is shown; otherwise hidden layers are passed over.
template <typename Visit> void ForEachSnapLayer(CDocument* document, bool allLayers, Visit visit)
{
    if (!document)
        return;
    if (!allLayers) {
        if (Layer* active = document->GetActiveLayer())
            visit(active);
        return;
    }
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext()) {
        if (IsShown(layer) && visit(layer))
            return;
    }
}

// One axis of the smart snap: the best offset so far and the segment list of that axis.
struct SmartAxis {
    // Signed, so that adding it to the point's coordinate gives the snapped one, and so that ties
    // on opposite sides of the point stay apart.
    float best = kInfinity;
    GuideBoundsList* list = nullptr;
    bool hit = false;

    // value and span in active-layer units; a segment from lo to hi across the other axis.
    void Offer(float value, float point, float lo, float hi, bool fixesH)
    {
        // With the point at 100, a value of 103 gives +3. A later 97 gives -3, which is neither
        // nearer nor equal, so the first side met keeps the snap; another 103 extends the segment;
        // 101 replaces it.
        const float offset = value - point;
        if (std::fabs(offset) < std::fabs(best)) {
            best = offset;
            hit = true;
            // The old segment belongs to the value just beaten, so the list restarts with a single
            // one. With fixesH the segment runs vertically, at h = value from v = lo to v = hi.
            if (list) {
                list->SetCount(0);
                list->Append(fixesH ? CoordRect(lo, value, hi, value) : CoordRect(value, lo, value, hi));
            }
        } else if (hit && offset == best && list && list->GetCount() > 0) {
            // An equal offset means the same value on this axis, so one segment stretched over
            // both shapes is enough.
            CoordRect& r = (*list)[0];
            if (fixesH) {
                r.top = std::min(r.top, lo);
                r.bottom = std::max(r.bottom, hi);
            } else {
                r.left = std::min(r.left, lo);
                r.right = std::max(r.right, hi);
            }
        }
    }
};

} // namespace

// Affects later searches at once, including those that build a table of their own in
// SmartSnapRect.
void SetSnappingUsesShapeIndex(bool on)
{
    gUseShapeIndex = on;
}

// A null frame yields the default record. The step stays a fraction until SnapValueToGrid divides
// it.
SnapGridRecord FrameGridRecord(const StdFrame* frame)
{
    SnapGridRecord grid;
    if (!frame)
        return grid;
    const LongRatio step = frame->GetSnapStep();
    grid.fGrid.fNumerator = step.fN;
    grid.fGrid.fDenominator = step.fD;
    grid.fOrigin = frame->GetSnapOrigin();
    return grid;
}

// Leaves the value alone when the grid has no step, which also keeps the division below from a
// zero denominator or step.
void SnapValueToGrid(float* value, const SnapGrid& grid, float origin)
{
    if (!value || !GridHasStep(grid))
        return;
    const double step = double(grid.fNumerator) / grid.fDenominator;
    // Values before the origin are clamped onto it; beyond it the nearest step wins and a halfway
    // value goes up. With step 10/4 = 2.5 and origin 1, the value 5 has offset 4; (4 + 1.25) / 2.5
    // = 2.1 floors to 2, giving 1 + 2 * 2.5 = 6.
    const double offset = std::max(double(*value) - origin, 0.0);
    *value = float(origin + std::floor((offset + step / 2) / step) * step);
}

// Active-layer units per unit of the given layer: divide by it to enter the layer, multiply to
// come back. A layer of 1:2 under an active layer of 1:8 gives n = 8 and d = 2, so 4.
double LayerSnapFactor(LongRatio layerRatio, LongRatio activeRatio)
{
    int64_t n = int64_t(layerRatio.fN) * activeRatio.fD;
    int64_t d = int64_t(layerRatio.fD) * activeRatio.fN;
    // A zero term in either ratio makes the factor 1, which keeps callers from dividing by zero.
    if (n == 0 || d == 0)
        return 1;
    const int64_t g = std::gcd(n, d);
    n /= g;
    d /= g;
    return double(n) / double(d);
}

bool SnapToObjects(
    const CoordPoint& point, CoordPoint* result, uint16_t type, CDocument* document, bool allLayers)
{
    if (!document || !result)
        return false;
    const LongRatio active = ActiveRatio(document);
    bool found = false;
    // Ends at the first layer that answers, in layer order; a nearer point in a later layer is not
    // looked for.
    ForEachSnapLayer(document, allLayers, [&](Layer* layer) {
        found = SnapToLayerObjects(layer, point, result, active, type);
        return found;
    });
    return found;
}

// For centres the nearest one wins; for the other types the first shape with a handle in reach
// wins and the search ends. The result is written only on success.
bool SnapToLayerObjects(
    Layer* layer, const CoordPoint& point, CoordPoint* result, LongRatio activeRatio, uint16_t type)
{
    if (!layer || !result)
        return false;
    const double factor = LayerSnapFactor(layer->GetUnitRatio(), activeRatio);
    // The search runs in the layer's own units, because extents and handles are stored in them;
    // the result is scaled back at the end.
    const CoordPoint p(float(point.v / factor), float(point.h / factor));
    const CoordRect hitRect = HitRect(layer, p);
    DBPoint query(p, 0, 0);
    HandleHitRecord hit;
    hit.fPoint = &query;
    bool found = false;
    CoordPoint best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto visit = [&](CQLShape* shape) {
        const CoordRect& extents = shape->GetExtents();
        // Needed even with the index, since the plain list walk hands over every shape.
        if (!Meets(extents, hitRect))
            return false;
        if (type != kSnapToCenters) {
            if (shape->FindHandle(&hit, hitRect, type)) {
                // The hit's point may no longer be the query after FindHandle, so the answer is
                // read through the pointer, with the query position as the fallback when it is
                // null.
                best = hit.fPoint ? hit.fPoint->GetCoordPoint() : p;
                found = true;
                return true;
            }
            // FindHandle gets the record by pointer and may have changed it or the query point
            // even on a miss, so both are set afresh before the next shape.
            hit = HandleHitRecord();
            query.SetCoordPoint(p);
            hit.fPoint = &query;
            return false;
        }
        CoordPoint centre;
        bool snapped = false;
        // Outside types 21 to 23 the centre is the middle of the extents, with no test that it
        // lies in the hit rectangle: meeting a large shape at its edge can snap to a centre far
        // away. Types 21 to 23 have to supply a handle within reach.
        if (shape->fShapeType < 21 || shape->fShapeType > 23) {
            centre = CoordPoint(
                (extents.top + extents.bottom) / 2, (extents.left + extents.right) / 2);
            snapped = true;
        } else if (shape->FindHandle(&hit, hitRect, type)) {
            centre = hit.fPoint ? hit.fPoint->GetCoordPoint() : p;
            snapped = true;
        }
        hit = HandleHitRecord();
        query.SetCoordPoint(p);
        hit.fPoint = &query;
        if (!snapped)
            return false;
        const double distance = CoordPointDistance(centre, p);
        // No centre can be nearer than this, so the walk ends here.
        if (distance == 0) {
            best = centre;
            found = true;
            return true;
        }
        // The strict comparison keeps the first of two centres at the same distance.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = centre;
            found = true;
        }
        return false;
    };
    // The layer's spatial index gives the few shapes about the point, from the back as the
    // list runs; its walk goes on while the visit answers true.
    if (!gUseShapeIndex
        || layer->VisitShapesMeeting(hitRect, false, [&](CQLShape* shape) { return !visit(shape); })
            == Layer::IndexWalk::kUnanswered)
        ForEachShapeNear(layer, hitRect, true, visit);
    if (!found)
        return false;
    *result = CoordPoint(float(best.v * factor), float(best.h * factor));
    return true;
}

// Treats the axes separately, so a vertical and a horizontal guide can both catch the point. An
// axis without a guide in reach keeps the point's coordinate, and axes tells the two cases apart;
// it is written only on success.
bool SnapToGuides(
    const CoordPoint& point, CoordPoint* result, DocumentFrame* frame, SnapAxisFlags* axes)
{
    if (!frame || !result)
        return false;
    const TDynamicArray<FrameGuide>& guides = frame->GetGuides();
    if (guides.GetCount() == 0)
        return false;
    const float tolerance = GuideTolerance(frame->GetDocument());
    // Starting at the tolerance makes it an exclusive limit: a guide exactly that far away does
    // not catch the point.
    float bestH = tolerance;
    float bestV = tolerance;
    bool hitH = false;
    bool hitV = false;
    float offsetH = 0;
    float offsetV = 0;
    for (const FrameGuide& guide : guides) {
        // Bit 0 set means the guide's position is an h coordinate; clear means v.
        const bool fixesH = guide.fFlags & 1;
        const float offset = guide.fPosition - (fixesH ? point.h : point.v);
        float& best = fixesH ? bestH : bestV;
        if (std::fabs(offset) < best) {
            best = std::fabs(offset);
            (fixesH ? offsetH : offsetV) = offset;
            (fixesH ? hitH : hitV) = true;
        }
    }
    if (!hitH && !hitV)
        return false;
    *result = CoordPoint(point.v + offsetV, point.h + offsetH);
    if (axes) {
        axes->v = hitV;
        axes->h = hitH;
    }
    return true;
}

namespace {

// A first-shape object search that rides along a smart-snap walk.
struct ObjectSearch {
    bool found = false;
    CoordPoint result;
};

// One layer's shapes, in list order, offered to the smart snap of both axes and, while no
// shape snapped yet, to the object search (type 0).
void WalkLayer(Layer* layer, const CoordPoint& point, LongRatio active, SmartAxis& h, SmartAxis& v,
    ObjectSearch* object)
{
    const float factor = float(LayerSnapFactor(layer->GetUnitRatio(), active));
    const CoordPoint p(point.v / factor, point.h / factor);
    const CoordRect r = HitRect(layer, p);
    DBPoint query(p, 0, 0);
    // Shapes in line with the point on just one axis count as well, since a distant shape's edge
    // may still give an alignment; hence meetBoth is false.
    ForEachShapeNear(layer, r, false, [&](CQLShape* shape) {
        const CoordRect& e = shape->GetExtents();
        const bool spanH = e.left <= r.right && e.right >= r.left;
        const bool spanV = e.top <= r.bottom && e.bottom >= r.top;
        if (spanH) {
            const float hs[3] = {e.left, (e.left + e.right) / 2, e.right};
            for (float value : hs) {
                // Spanning the hit rectangle does not put a value inside it: a wide shape passes
                // under the point with both edges and its centre out of reach.
                if (value >= r.left && value <= r.right)
                    h.Offer(value * factor, point.h, std::min(p.v, e.top) * factor,
                        std::max(p.v, e.bottom) * factor, true);
            }
        }
        if (spanV) {
            const float vs[3] = {e.top, (e.top + e.bottom) / 2, e.bottom};
            for (float value : vs) {
                if (value >= r.top && value <= r.bottom)
                    v.Offer(value * factor, point.v, std::min(p.h, e.left) * factor,
                        std::max(p.h, e.right) * factor, false);
            }
        }
        // Unlike the alignment, a handle needs the extents to meet the hit rectangle on both axes.
        // Once found, the object result is left as it is, so the first shape in layer and list
        // order wins, as in SnapToObjects.
        if (object && !object->found && spanH && spanV) {
            query.SetCoordPoint(p);
            HandleHitRecord hit;
            hit.fPoint = &query;
            if (shape->FindHandle(&hit, r, kSnapToAnyPoint)) {
                const CoordPoint at = hit.fPoint ? hit.fPoint->GetCoordPoint() : p;
                object->result = CoordPoint(at.v * factor, at.h * factor);
                object->found = true;
            }
        }
        // The walk never ends early, because a later shape may lie nearer or lengthen a segment.
        return false;
    });
}

// Smart snap over the layers, and with an object search the first object snap point too.
bool SmartSnapWalk(const CoordPoint& point, CoordPoint* result, CDocument* document,
    GuideBoundsList* hList, GuideBoundsList* vList, bool allLayers, SnapAxisFlags* axes,
    ObjectSearch* object)
{
    const LongRatio active = ActiveRatio(document);
    SmartAxis h {kInfinity, hList, false};
    SmartAxis v {kInfinity, vList, false};
    // Both axes carry their best across the layers, so v and h can come from different shapes in
    // different layers.
    ForEachSnapLayer(document, allLayers, [&](Layer* layer) {
        WalkLayer(layer, point, active, h, v, object);
        return false;
    });
    // A caller's list may hold segments from an earlier call, so an axis without a hit is emptied.
    if (!h.hit && hList)
        hList->SetCount(0);
    if (!v.hit && vList)
        vList->SetCount(0);
    // This answer covers the alignment alone; an object search that succeeded is reported through
    // its own found flag.
    if (!h.hit && !v.hit)
        return false;
    *result = CoordPoint(v.hit ? point.v + v.best : point.v, h.hit ? point.h + h.best : point.h);
    if (axes) {
        axes->v = v.hit;
        axes->h = h.hit;
    }
    return true;
}

} // namespace

bool SmartSnapPoint(const CoordPoint& point, CoordPoint* result, CDocument* document,
    GuideBoundsList* hList, GuideBoundsList* vList, bool allLayers, SnapAxisFlags* axes)
{
    if (!document || !result)
        return false;
    return SmartSnapWalk(point, result, document, hList, vList, allLayers, axes, nullptr);
}

namespace {

// The three values of a moved rectangle on one axis.
void RectValues(const CoordRect& r, bool horizontal, float out[3])
{
    const float lo = horizontal ? r.left : r.top;
    const float hi = horizontal ? r.right : r.bottom;
    out[0] = lo;
    out[1] = (lo + hi) / 2;
    out[2] = hi;
}

// Places the dragged bounds by the mouse's travel from the anchor. Lock 1 drops horizontal travel
// and -1 vertical: from anchor v 10, h 10 to mouse v 14, h 30, lock 1 moves the bounds by v 4, h
// 0.
CoordRect MovedBounds(const CoordPoint& mouse, const MovingRectSnap& drag)
{
    CoordPoint d = mouse - drag.fAnchor;
    if (drag.fAxisLock == 1)
        d.h = 0;
    else if (drag.fAxisLock == -1)
        d.v = 0;
    CoordRect r = drag.fBounds;
    r.left += d.h;
    r.right += d.h;
    r.top += d.v;
    r.bottom += d.v;
    return r;
}

} // namespace

// The result is a corrected mouse point, not a rectangle. With bounds moved to left 100 and right
// 140 and a guide at h 143, the values 100, 120 and 140 are compared; the right edge is 3 short,
// so mouse.h grows by 3 if the tolerance exceeds 3.
bool SnapRectToGuides(const CoordPoint& mouse, CoordPoint* result, const MovingRectSnap& drag,
    DocumentFrame* frame, SnapAxisFlags* axes)
{
    if (!frame || !result)
        return false;
    const TDynamicArray<FrameGuide>& guides = frame->GetGuides();
    if (guides.GetCount() == 0)
        return false;
    const float tolerance = GuideTolerance(frame->GetDocument());
    const CoordRect moved = MovedBounds(mouse, drag);
    float hs[3], vs[3];
    RectValues(moved, true, hs);
    RectValues(moved, false, vs);
    float best[2] = {tolerance, tolerance}; // v, h
    float offset[2] = {0, 0};
    bool hit[2] = {false, false};
    for (const FrameGuide& guide : guides) {
        const int axis = (guide.fFlags & 1) ? 1 : 0;
        // A locked axis takes no snap, so its coordinate in the result is the mouse's own.
        if ((axis == 1 && drag.fAxisLock == 1) || (axis == 0 && drag.fAxisLock == -1))
            continue;
        const float* values = axis == 1 ? hs : vs;
        for (int i = 0; i < 3; ++i) {
            const float o = guide.fPosition - values[i];
            if (std::fabs(o) < best[axis]) {
                best[axis] = std::fabs(o);
                offset[axis] = o;
                hit[axis] = true;
            }
        }
    }
    if (!hit[0] && !hit[1])
        return false;
    *result = CoordPoint(mouse.v + offset[0], mouse.h + offset[1]);
    if (axes) {
        axes->v = hit[0];
        axes->h = hit[1];
    }
    return true;
}

// Holds what one layer offers the rectangle snap, laid out so that the values near a coordinate
// are found without visiting every shape.
struct RectSnapTable::Bands {
    // One axis of the layer's values: those of band b lie from fBase + b * fWidth to the next
    // band, each with its shape's position in the layer's index.
    struct Axis {
        double fBase = 0;
        double fWidth = 1;
        std::vector<uint32_t> fStarts; // where each band begins, and where the last ends
        std::vector<float> fValues;
        std::vector<uint32_t> fPositions;

        // Visits (value, position) in the bands that hold lo to hi.
        template <typename Visit> void ForEachNear(double lo, double hi, Visit visit) const
        {
            const size_t bands = fStarts.empty() ? 0 : fStarts.size() - 1;
            // Written as a negated comparison so that a NaN limit is rejected along with a
            // reversed range.
            if (bands == 0 || !(hi >= lo))
                return;
            const double first = std::floor((lo - fBase) / fWidth);
            const double last = std::floor((hi - fBase) / fWidth);
            if (last < 0 || first >= double(bands))
                return;
            const size_t from = first < 0 ? 0 : size_t(first);
            const size_t to = std::min(bands - 1, size_t(last));
            // Whole bands are visited, so values outside lo to hi come along and the caller has to
            // test the distance itself.
            for (uint32_t k = fStarts[from]; k < fStarts[to + 1]; ++k)
                visit(fValues[k], fPositions[k]);
        }
    };

    Layer* fLayer = nullptr;
    float fFactor = 1;
    std::vector<CQLShape*> fShapes; // the layer's list, from the back
    Axis fAxes[2]; // vertical, horizontal
};

// Defined here because destroying the owned Bands needs their full type.
RectSnapTable::RectSnapTable() = default;
RectSnapTable::~RectSnapTable() = default;

namespace {

// The three values of every shape on one axis, as the smart snap of moving bounds reads them
// (extents scaled by factor, then start, centre and end), sorted into bands about twice the
// tolerance wide; values that are not finite never snap and are left out. Positions count
// from the back of the list.
void BuildAxisBands(RectSnapTable::Bands::Axis& axis, const std::vector<CoordRect>& extents,
    bool horizontal, float factor, float tolerance)
{
    const uint32_t n = uint32_t(extents.size());
    // Scales before taking the centre, exactly as SmartSnapRect does, so both get the same floats.
    // All three passes below use it and must agree on which values are finite, or the counts and
    // the filled slots would part.
    const auto valuesOf = [&](uint32_t at, float out[3]) {
        const CoordRect& le = extents[at];
        const CoordRect e(le.top * factor, le.left * factor, le.bottom * factor, le.right * factor);
        RectValues(e, horizontal, out);
    };
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    uint64_t finite = 0;
    for (uint32_t at = 0; at < n; ++at) {
        float values[3];
        valuesOf(at, values);
        for (float value : values)
            if (std::isfinite(value)) {
                lo = std::min(lo, double(value));
                hi = std::max(hi, double(value));
                ++finite;
            }
    }
    axis.fStarts.clear();
    axis.fValues.clear();
    axis.fPositions.clear();
    if (finite == 0)
        return;
    // Caps the bands at the number of values and at 4194304, so that a few widely scattered values
    // cannot demand a huge table.
    const double most = double(std::min<uint64_t>(finite, uint64_t(1) << 22));
    axis.fBase = lo;
    // With 300 values from 0 to 1000 and tolerance 5, the width is max(10, 3.33) = 10 and there
    // are 101 bands. The tiny last term keeps the width above zero when all values coincide and
    // the tolerance is zero.
    axis.fWidth = std::max({2.0 * double(tolerance), (hi - lo) / most, 1e-30});
    const size_t bands = size_t(std::min(most, std::floor((hi - lo) / axis.fWidth) + 1));
    const auto bandOf = [&](float value) {
        // The topmost value can compute to one band past the end when the cap decides the width:
        // 30 values over 0 to 1000 give 30 bands, and 1000 falls at about 30, so it goes into band
        // 29.
        return std::min(bands - 1, size_t(std::max(0.0, std::floor((value - lo) / axis.fWidth))));
    };
    axis.fStarts.assign(bands + 1, 0);
    for (uint32_t at = 0; at < n; ++at) {
        // Counts go one slot to the right of their band, so the running sum turns them into start
        // positions: counts 2, 0, 3 become 0, 2, 2, 5.
        float values[3];
        valuesOf(at, values);
        for (float value : values)
            if (std::isfinite(value))
                ++axis.fStarts[bandOf(value) + 1];
    }
    for (size_t b = 0; b < bands; ++b)
        axis.fStarts[b + 1] += axis.fStarts[b];
    axis.fValues.resize(size_t(finite));
    axis.fPositions.resize(size_t(finite));
    // Next free slot of each band; a copy, because fStarts has to keep the band beginnings.
    std::vector<uint32_t> next(axis.fStarts.begin(), axis.fStarts.end() - 1);
    for (uint32_t at = 0; at < n; ++at) {
        float values[3];
        valuesOf(at, values);
        for (float value : values)
            if (std::isfinite(value)) {
                const uint32_t k = next[bandOf(value)]++;
                axis.fValues[k] = value;
                axis.fPositions[k] = at;
            }
    }
}

} // namespace

// Builds a layer's bands on first use and keeps them. Extents are read once and shapes held as
// plain pointers, so a table may be reused only while the layer's shapes and their extents stay as
// they were.
const RectSnapTable::Bands& RectSnapTable::BandsOf(Layer* layer, float factor, float tolerance)
{
    // Tolerance is not part of the key: it shapes the band width, and so the cost, while the range
    // searched comes from the caller.
    for (const std::unique_ptr<Bands>& bands : fLayers)
        if (bands->fLayer == layer && bands->fFactor == factor)
            return *bands;
    auto bands = std::make_unique<Bands>();
    bands->fLayer = layer;
    bands->fFactor = factor;
    std::vector<CoordRect> extents;
    for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext) {
        bands->fShapes.push_back(shape);
        extents.push_back(shape->GetExtents());
    }
    for (int axis = 0; axis < 2; ++axis)
        BuildAxisBands(bands->fAxes[axis], extents, axis == 1, factor, tolerance);
    // A layer has one entry, so another factor replaces it and ends references to the old bands.
    // Adding other layers leaves references valid, as the bands live on the heap.
    for (std::unique_ptr<Bands>& old : fLayers)
        if (old->fLayer == layer) {
            old = std::move(bands);
            return *old;
        }
    fLayers.push_back(std::move(bands));
    return *fLayers.back();
}

// Lines up any of the moved bounds' three values with any of a shape's three, on each unlocked
// axis. As in SnapRectToGuides, the result is the corrected mouse point. A table passed in saves
// rebuilding the bands on each mouse move.
bool SmartSnapRect(const CoordPoint& mouse, CoordPoint* result, const MovingRectSnap& drag,
    CDocument* document, GuideBoundsList* hList, GuideBoundsList* vList, bool allLayers,
    SnapAxisFlags* axes, RectSnapTable* table)
{
    if (!document || !result)
        return false;
    const CoordRect moved = MovedBounds(mouse, drag);
    float own[2][3];
    RectValues(moved, false, own[0]);
    RectValues(moved, true, own[1]);
    const float tolerance = GuideTolerance(document);
    const LongRatio active = ActiveRatio(document);
    float best[2] = {tolerance, tolerance};
    float offset[2] = {0, 0};
    bool hit[2] = {false, false};
    // Index 0 is the vertical axis and 1 the horizontal in all these arrays, in the same order as
    // the table's fAxes.
    GuideBoundsList* lists[2] = {vList, hList};
    const auto locked = [&](int axis) {
        return (axis == 1 && drag.fAxisLock == 1) || (axis == 0 && drag.fAxisLock == -1);
    };
    std::unique_ptr<RectSnapTable> ownTable;
    // With no table and the index switched off, table stays null and the whole list is walked
    // below.
    if (!table && gUseShapeIndex) {
        ownTable = std::make_unique<RectSnapTable>();
        table = ownTable.get();
    }
    std::vector<uint32_t> chosen;
    ForEachSnapLayer(document, allLayers, [&](Layer* layer) {
        const float factor = float(LayerSnapFactor(layer->GetUnitRatio(), active));
        // One shape, in list order: a value strictly nearer than the best so far replaces it;
        // one at the same offset adds its segment.
        const auto offer = [&](CQLShape* shape) {
            const CoordRect& le = shape->GetExtents();
            const CoordRect e(le.top * factor, le.left * factor, le.bottom * factor, le.right * factor);
            float theirs[2][3];
            RectValues(e, false, theirs[0]);
            RectValues(e, true, theirs[1]);
            for (int axis = 0; axis < 2; ++axis) {
                if (locked(axis))
                    continue;
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) {
                        const float o = theirs[axis][j] - own[axis][i];
                        const float d = std::fabs(o);
                        const bool nearer = d < best[axis];
                        // An equal offset adds guide lines without changing the snap. Own values
                        // 100, 120, 140 against 102, 122, 142 are +2 three times, so three lines
                        // show.
                        if (!nearer && !(hit[axis] && o == offset[axis]))
                            continue;
                        if (nearer) {
                            best[axis] = d;
                            offset[axis] = o;
                            hit[axis] = true;
                            if (lists[axis])
                                lists[axis]->SetCount(0);
                        }
                        GuideBoundsList* list = lists[axis];
                        if (!list)
                            continue;
                        const float value = theirs[axis][j];
                        const float lo = axis == 1 ? std::min(moved.top, e.top) : std::min(moved.left, e.left);
                        const float hi = axis == 1 ? std::max(moved.bottom, e.bottom)
                                                   : std::max(moved.right, e.right);
                        bool merged = false;
                        // Shapes sharing a value share one line, stretched to cover them all; past
                        // three different values no new line is added.
                        for (CoordRect& r : *list) {
                            const float at = axis == 1 ? r.left : r.top;
                            if (at != value)
                                continue;
                            if (axis == 1) {
                                r.top = std::min(r.top, lo);
                                r.bottom = std::max(r.bottom, hi);
                            } else {
                                r.left = std::min(r.left, lo);
                                r.right = std::max(r.right, hi);
                            }
                            merged = true;
                        }
                        if (!merged && list->GetCount() < 3)
                            list->Append(axis == 1 ? CoordRect(lo, value, hi, value)
                                                   : CoordRect(value, lo, value, hi));
                    }
                }
            }
        };
        if (!table) {
            for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
                offer(shape);
            return false;
        }
        // Only the shapes whose values come nearest on an axis (or as near as the best so far)
        // can change what the walk answers; they are offered in list order, as the walk would.
        // The others would each be passed over: none is nearer, none at the same offset.
        const RectSnapTable::Bands& bands = table->BandsOf(layer, factor, tolerance);
        // A little wider than the tolerance, so that rounding in the band arithmetic cannot lose a
        // value at the limit; offer applies the exact test.
        const double reach = double(tolerance) * 1.01 + 1e-6;
        chosen.clear();
        for (int axis = 0; axis < 2; ++axis) {
            if (locked(axis))
                continue;
            const RectSnapTable::Bands::Axis& values = bands.fAxes[axis];
            // Starts from the best of the earlier layers, so a layer with nothing as near adds no
            // candidates beyond the rounding margin.
            float nearest = best[axis];
            for (int i = 0; i < 3; ++i)
                values.ForEachNear(own[axis][i] - reach, own[axis][i] + reach,
                    [&](float value, uint32_t) {
                        nearest = std::min(nearest, std::fabs(value - own[axis][i]));
                    });
            // The margin lets in values whose distance differs by rounding alone; a candidate too
            // many costs one offer, while one too few could lose a guide line.
            const float loose = nearest + std::max(nearest, tolerance) * 1e-5f;
            for (int i = 0; i < 3; ++i)
                values.ForEachNear(own[axis][i] - reach, own[axis][i] + reach,
                    [&](float value, uint32_t at) {
                        if (std::fabs(value - own[axis][i]) <= loose)
                            chosen.push_back(at);
                    });
        }
        // A shape can be chosen through several values and on both axes. Sorting restores list
        // order, which decides ties between opposite offsets and which three lines are kept.
        std::sort(chosen.begin(), chosen.end());
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
        for (uint32_t at : chosen)
            offer(bands.fShapes[at]);
        return false;
    });
    // Drops segments left in the caller's lists by an earlier call.
    for (int axis = 0; axis < 2; ++axis)
        if (!hit[axis] && lists[axis])
            lists[axis]->SetCount(0);
    if (!hit[0] && !hit[1])
        return false;
    *result = CoordPoint(mouse.v + offset[0], mouse.h + offset[1]);
    if (axes) {
        axes->v = hit[0];
        axes->h = hit[1];
    }
    return true;
}

// The point is overwritten only when something snapped. With control held, shapes of the active
// layer alone are searched.
bool PerformSnapRoutines(CoordPoint* point, uint16_t snapControl, bool control, uint16_t type,
    DocumentFrame* frame, QLSmartSnapGuidesManager* guides)
{
    if (!point || !frame)
        return false;
    CDocument* document = frame->GetDocument();
    if (!document)
        return false;
    const bool allLayers = !control;
    const CoordPoint in = *point;
    // In key mode the smart, guide and ordinary object snaps are skipped; the grid can still act
    // if no shape answers.
    const bool keyMode = type >= 1 && type <= 3 && (snapControl & kSnapKeysBit);
    if (keyMode)
        snapControl &= ~kSnapObjectsBit;

    bool found = false;
    CoordPoint result = in;
    SnapAxisFlags marked;
    std::unique_ptr<GuideBoundsList> hList;
    std::unique_ptr<GuideBoundsList> vList;
    const bool smart = (snapControl & kSmartSnapBit) && document->IsSmartSnap();
    bool objectHit = false;

    // Every candidate is measured from the original point, so the snaps compete fairly whatever
    // ran before. With in.h 10, a smart snap at 14 gives way to a grid line at 12.
    auto mergeCandidate = [&](const CoordPoint& candidate) {
        if (!found) {
            result = candidate;
            found = true;
            marked.v = candidate.v != in.v;
            marked.h = candidate.h != in.h;
            return;
        }
        const float dv = candidate.v - in.v;
        // A zero difference means the candidate does not move this axis, so it must not displace a
        // snap that does.
        if (dv != 0 && (!marked.v || std::fabs(dv) < std::fabs(result.v - in.v))) {
            result.v = candidate.v;
            marked.v = 1;
            // The segments lie on the coordinate just given up and would show an alignment that no
            // longer holds.
            vList.reset();
        }
        const float dh = candidate.h - in.h;
        if (dh != 0 && (!marked.h || std::fabs(dh) < std::fabs(result.h - in.h))) {
            result.h = candidate.h;
            marked.h = 1;
            hList.reset();
        }
    };

    if (keyMode) {
        CoordPoint snapped;
        if (SnapToObjects(in, &snapped, type, document, allLayers)) {
            result = snapped;
            found = true;
            objectHit = true;
        }
    }
    const bool objects = (snapControl & kSnapObjectsBit) && document->IsSnapToObject();
    // With both, one walk over the shapes serves the smart snap and the object snap.
    ObjectSearch fused;
    // Tells a combined walk that found no shape point from one that never ran, so the shapes are
    // not searched a second time.
    bool fusedDone = false;
    if (!keyMode) {
        if (smart) {
            hList = std::make_unique<GuideBoundsList>();
            vList = std::make_unique<GuideBoundsList>();
            CoordPoint snapped;
            SnapAxisFlags axes;
            fusedDone = objects;
            if (SmartSnapWalk(in, &snapped, document, hList.get(), vList.get(), allLayers, &axes,
                    objects ? &fused : nullptr)) {
                result = snapped;
                found = true;
                marked = axes;
            }
            // An empty list becomes null, so the manager is handed either segments or nothing.
            if (hList->GetCount() == 0)
                hList.reset();
            if (vList->GetCount() == 0)
                vList.reset();
        }
        if ((snapControl & kSnapGuidesBit) && document->IsSnapToGuides()
            && document->IsShowGuideLines()) {
            CoordPoint snapped;
            SnapAxisFlags axes;
            if (SnapToGuides(in, &snapped, frame, &axes)) {
                if (!found) {
                    result = snapped;
                    found = true;
                    marked = axes;
                } else {
                    // The guide takes an axis that is free or where it is strictly nearer; at
                    // equal distance the smart snap and its line stay.
                    if (axes.v
                        && (!marked.v
                            || std::fabs(result.v - in.v) > std::fabs(snapped.v - in.v))) {
                        result.v = snapped.v;
                        marked.v = 1;
                        vList.reset();
                    }
                    if (axes.h
                        && (!marked.h
                            || std::fabs(result.h - in.h) > std::fabs(snapped.h - in.h))) {
                        result.h = snapped.h;
                        marked.h = 1;
                        hList.reset();
                    }
                }
            }
        }
        if (objects) {
            CoordPoint snapped = fused.result;
            if (fusedDone ? fused.found
                          : SnapToObjects(in, &snapped, kSnapToAnyPoint, document, allLayers)) {
                // A shape's point within reach is taken whole, on both axes, whatever smart
                // snap or guide lies nearer on one of them: the point is the shape's, and a
                // dimension placed there is linked to it.
                objectHit = true;
                // A line survives where the shape's point has the same coordinate, since it still
                // passes through the final point.
                if (found) {
                    if (snapped.v != result.v)
                        vList.reset();
                    if (snapped.h != result.h)
                        hList.reset();
                }
                result = snapped;
                found = true;
                marked.v = marked.h = 1;
            }
        }
    }
    // The grid would pull the point off the shape, so an object hit rules it out.
    if ((snapControl & kSnapGridBit) && !objectHit) {
        CoordPoint snapped = in;
        SnapPointToGrid(&snapped, FrameGridRecord(frame));
        // A point already on the grid is no candidate, so on its own it does not count as snapped.
        if (!(snapped == in))
            mergeCandidate(snapped);
    }
    // Runs before the test for a hit, so after a miss the manager receives null for both axes
    // instead of keeping the previous segments. release gives up ownership with the pointers.
    if (smart && guides) {
        guides->setHorizontalSnappingGuidesBounds(hList.release());
        guides->setVerticalSnappingGuidesBounds(vList.release());
    }
    if (!found)
        return false;
    *point = result;
    return true;
}
