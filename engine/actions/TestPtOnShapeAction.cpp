/*
 * Finds the shape under a point and the one behind it. ApplyToLayer asks the layer's index for
 * shapes near the point, adds shapes whose attached value lies there, and runs them in list order
 * through FilterAndApply. ApplyToShape makes the exact test, writes the hit to the query and stops
 * the walk. When the index can't answer, the base class walk does the work.
 */
#include "engine/actions/TestPtOnShapeAction.h"

#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/geometry/CoordRect.h"
#include "engine/imaging/RegionBuilderIS.h"
#include "engine/shapes/CQLShape.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

// The point grown by the margin, with room for rounding; false when there is none to tell.
bool AroundPoint(const CoordPoint& p, float margin, CoordRect* out)
{
    const double m = std::fabs(double(margin));
    if (!std::isfinite(m) || !std::isfinite(p.h) || !std::isfinite(p.v))
        return false;
    // The slack makes the search box slightly larger than the exact test's, so float rounding
    // cannot drop a shape at the margin. For a margin of 4 at (100, 200) it is about 0.007.
    const double slack = m * 1e-3 + 1e-5 * (std::fabs(double(p.h)) + std::fabs(double(p.v))) + 1e-6;
    *out = CoordRect(float(p.v - m - slack), float(p.h - m - slack), float(p.v + m + slack),
        float(p.h + m + slack));
    return true;
}

bool GrownContains(const CoordRect& r, float t, const CoordPoint& p)
{
    return r.top - t <= p.v && p.v <= r.bottom + t && r.left - t <= p.h && p.h <= r.right + t;
}

} // namespace

TestPtOnShapeAction::TestPtOnShapeAction(Layer* layer, TestOnShapeQuery* query, int16_t cmd)
    : NonDestructiveAction(cmd, layer, nullptr)
    , fQuery(query)
{
}

bool TestPtOnShapeAction::PassesTypeFilter(int32_t type) const
{
    // A missing or empty type list lets every type pass.
    if (fQuery->fTypeCount <= 0 || !fQuery->fTypes)
        return true;
    for (int64_t i = 0; i < fQuery->fTypeCount; ++i) {
        if (fQuery->fTypes[i] == type)
            return true;
    }
    return false;
}

int TestPtOnShapeAction::ApplyToShape(CQLShape* shape)
{
    if (!fQuery || !PassesTypeFilter(shape->fShapeType))
        return 0;
    const CoordPoint& p = fQuery->fPoint;
    const float t = fTolerance.Get(shape, fSrcLayer);
    CQLShape* candidate = shape;
    // An attached value under the point is tested in place of its shape. The perimeter comes
    // second, so it wins when both are met.
    if (shape->fLinks.GetCount() != 0) {
        for (CQLShape* value : {shape->GetAttachedArea(), shape->GetAttachedPerimeter()}) {
            if (value && !value->SelectsByExtents() && GrownContains(value->GetExtents(), t, p))
                candidate = value;
        }
    }
    if (!GrownContains(candidate->GetExtents(), t, p))
        return 0;
    if ((candidate->fFlags & CQLShape::kMemberFlag) || candidate->SelectsByExtents())
        return 0;

    switch (candidate->fShapeType) {
    case kGroupKind:
        // A false result means a member stopped the walk. The group then replaces that member as
        // the hit shape, while fShapeBehind keeps what the member's hit stored.
        if (ApplyToGroupMembers(candidate, true))
            return 0;
        fQuery->fHitShape = candidate;
        return kStopWalk;
    case kMetaPolyKind:
        if (!HitsMetaPoly(candidate))
            return 0;
        fQuery->fHitShape = candidate;
        fQuery->fShapeBehind = candidate;
        return kStopWalk;
    case kDimensionTextKind:
    case kDimensionLineKind: {
        CQLShape* label = GetAnnotationLabel(candidate);
        // A dimension line without a text, or a label with none of its parts shown, cannot be hit.
        if (!label || !IsLabelShown(GetLabelFlags(label)))
            return 0;
        break;
    }
    default:
        break;
    }
    if (!candidate->HitTest(p, this))
        return 0;
    fQuery->fHitShape = candidate;
    fQuery->fShapeBehind = FindShapeBehind(candidate);
    return kStopWalk;
}

bool TestPtOnShapeAction::ApplyToLayer(bool fromBack)
{
    Layer* layer = fSrcLayer;
    CoordRect around;
    std::vector<CQLShape*> values;
    // Without a layer, a query or finite numbers there is no box to search, so the plain walk is
    // used.
    if (!layer || !fQuery || !AroundPoint(fQuery->fPoint, HitTolerance(nullptr, layer), &around))
        return NonDestructiveAction::ApplyToLayer(fromBack);
    const bool frontToBack = !fromBack;
    // A shape is also tried, at its own place in the list, where its attached value is hit.
    std::vector<CQLShape*> measured;
    if (layer->CollectValuesMeeting(around, &values)) {
        for (CQLShape* value : values) {
            CQLShape* shape = QueryMeasuredShape(value);
            // The link must hold both ways: the shape found must still name this value as its area
            // or perimeter.
            if (shape && (shape->GetAttachedArea() == value || shape->GetAttachedPerimeter() == value))
                measured.push_back(shape);
        }
        if (!measured.empty())
            layer->SortInListOrder(&measured, frontToBack);
    }
    std::unordered_set<CQLShape*> tried;
    size_t next = 0;
    bool stopped = false;
    auto apply = [&](CQLShape* shape) {
        // A shape can come both from the index and from its value, so it is remembered and tried
        // once. Without measured shapes the bookkeeping is skipped.
        if (!measured.empty() && !tried.insert(shape).second)
            return true;
        if (!FilterAndApply(shape)) {
            stopped = true;
            return false;
        }
        return true;
    };
    // The measured shapes that come before shape in the walk.
    auto applyMeasuredBefore = [&](CQLShape* shape) {
        uint64_t at = 0;
        const bool placed = shape && layer->GetListOrder(shape, &at);
        while (next < measured.size()) {
            uint64_t order = 0;
            layer->GetListOrder(measured[next], &order);
            // Stops at the first measured shape that is not yet due. Going front to back with the
            // visited shape at 5, one at 9 is tried now and one at 3 waits. An equal order is the
            // visited shape itself, which the walk tries next.
            if (placed && (frontToBack ? order <= at : order >= at))
                break;
            if (!apply(measured[next++]))
                return false;
        }
        return true;
    };
    const Layer::IndexWalk walk = layer->VisitShapesMeeting(around, frontToBack,
        [&](CQLShape* shape) { return applyMeasuredBefore(shape) && apply(shape); });
    if (walk == Layer::IndexWalk::kUnanswered)
        return NonDestructiveAction::ApplyToLayer(fromBack);
    // Null has no place in the list, so the measured shapes left after the last visited one are
    // all tried.
    if (!stopped)
        applyMeasuredBefore(nullptr);
    return !stopped;
}

bool TestPtOnShapeAction::HitsMetaPoly(CQLShape* shape)
{
    const CoordPoint& p = fQuery->fPoint;
    // A filled shape is hit anywhere in its region, tested in drawing units; otherwise only the
    // outline counts.
    if (shape->GetFillModel().fFillType > 0) {
        RegionBuilderIS region;
        BezierPathOptions options;
        shape->AddOutlineToRegion(&region, &options);
        if (region.ContainsPoint(p.h, p.v))
            return true;
    }
    Layer* layer = LayerOfShape(shape, fSrcLayer);
    CoordPoint surface = p;
    if (layer) {
        const CPoint s = layer->ModelToSurfacePoint(p);
        // The outline test takes the point in surface units. Without a layer the drawing point is
        // passed unchanged.
        surface = CoordPoint(float(s.v), float(s.h));
    }
    return shape->HitTestOutline(surface, this);
}

CQLShape* TestPtOnShapeAction::FindShapeBehind(CQLShape* hit) const
{
    const CoordPoint& p = fQuery->fPoint;
    CQLShape* s = hit->fPrev;
    // For a dimension text the shape directly before it is skipped as well. If nothing is left,
    // the hit shape is its own answer.
    if (s && hit->fShapeType == kDimensionTextKind)
        s = s->fPrev;
    if (!s)
        return hit;
    // Through the index: the shapes under the point from s backwards.
    uint64_t from = 0;
    Layer* layer = fSrcLayer;
    if (layer && layer->GetListOrder(s, &from)) {
        CQLShape* behind = hit;
        // The box is the bare point and the walk starts at s. The callback returns true to pass
        // over a container, a shape whose top owner is selected or one whose extents miss the
        // point, and false at the first that fits.
        const Layer::IndexWalk walk = layer->VisitShapesMeeting(CoordRect(p.v, p.h, p.v, p.h),
            true,
            [&](CQLShape* c) {
                if (c->IsContainer())
                    return true;
                CQLShape* top = c->GetTopOwner();
                if ((top && top->IsSelected()) || !PtInCoordRect(p, c->GetExtents()))
                    return true;
                behind = c;
                return false;
            },
            s);
        // An answered walk that found nothing still returns the hit shape, the initial value of
        // behind.
        if (walk != Layer::IndexWalk::kUnanswered)
            return behind;
    }
    // The same tests on the linked list, for when the index can't answer. Keep both in step, or
    // the result will depend on which one ran.
    for (; s; s = s->fPrev) {
        if (s->IsContainer())
            continue;
        CQLShape* top = s->GetTopOwner();
        if (top && top->IsSelected())
            continue;
        if (PtInCoordRect(p, s->GetExtents()))
            return s;
    }
    return hit;
}
