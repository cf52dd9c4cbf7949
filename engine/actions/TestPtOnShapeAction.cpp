#include "engine/actions/TestPtOnShapeAction.h"

#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/geometry/CoordRect.h"
#include "engine/imaging/RegionBuilderIS.h"
#include "engine/shapes/CQLShape.h"

#include <cmath>
#include <vector>

namespace {

// The point grown by the margin, with room for rounding; false when there is none to tell.
bool AroundPoint(const CoordPoint& p, float margin, CoordRect* out)
{
    const double m = std::fabs(double(margin));
    if (!std::isfinite(m) || !std::isfinite(p.h) || !std::isfinite(p.v))
        return false;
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
    std::vector<CQLShape*> shapes;
    if (!layer || !fQuery || !AroundPoint(fQuery->fPoint, HitTolerance(nullptr, layer), &around)
        || !layer->CollectShapesMeeting(around, !fromBack, &shapes))
        return NonDestructiveAction::ApplyToLayer(fromBack);
    // A shape is also tried where its attached value is hit.
    const size_t found = shapes.size();
    for (size_t i = 0; i < found; ++i) {
        CQLShape* value = shapes[i];
        if (!IsValueKind(value->fShapeType))
            continue;
        CQLShape* measured = QueryMeasuredShape(value);
        if (measured
            && (measured->GetAttachedArea() == value || measured->GetAttachedPerimeter() == value))
            shapes.push_back(measured);
    }
    if (shapes.size() != found)
        layer->SortInListOrder(&shapes, !fromBack);
    for (CQLShape* shape : shapes) {
        if (!FilterAndApply(shape))
            return false;
    }
    return true;
}

bool TestPtOnShapeAction::HitsMetaPoly(CQLShape* shape)
{
    const CoordPoint& p = fQuery->fPoint;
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
        surface = CoordPoint(float(s.v), float(s.h));
    }
    return shape->HitTestOutline(surface, this);
}

CQLShape* TestPtOnShapeAction::FindShapeBehind(CQLShape* hit) const
{
    const CoordPoint& p = fQuery->fPoint;
    CQLShape* s = hit->fPrev;
    if (s && hit->fShapeType == kDimensionTextKind)
        s = s->fPrev;
    if (!s)
        return hit;
    // Through the index: the shapes under the point from s backwards.
    uint64_t from = 0;
    std::vector<CQLShape*> under;
    Layer* layer = fSrcLayer;
    if (layer && layer->GetListOrder(s, &from)
        && layer->CollectShapesMeeting(CoordRect(p.v, p.h, p.v, p.h), true, &under)) {
        for (CQLShape* c : under) {
            uint64_t order = 0;
            if (!layer->GetListOrder(c, &order) || order > from || c->IsContainer())
                continue;
            CQLShape* top = c->GetTopOwner();
            if (top && top->IsSelected())
                continue;
            if (PtInCoordRect(p, c->GetExtents()))
                return c;
        }
        return hit;
    }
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
