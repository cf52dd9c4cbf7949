#include "engine/undo/FollowerLayouts.h"

#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/Layer.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/undo/AlignmentUndoInfo.h"
#include "engine/undo/DistributeUndoInfo.h"
#include "engine/undo/FlipUndoInfo.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/ResizeUndoInfo.h"
#include "engine/undo/RotateUndoInfo.h"

#include <cmath>
#include <unordered_set>

static_assert(CQLLineDim::kPointCount == 13);

namespace {

FollowerLayouts::Layout LayoutOf(CQLLineDim* d)
{
    FollowerLayouts::Layout l;
    for (int i = 0; i < CQLLineDim::kPointCount; ++i)
        l.points[i] = d->fPoints[i].GetCoordPoint();
    l.fittedEnds[0] = d->fFittedEnds[0];
    l.fittedEnds[1] = d->fFittedEnds[1];
    l.text = d->fTextRect;
    l.value = d->fValueRect;
    l.tolerance1 = d->fTolerance1Rect;
    l.tolerance2 = d->fTolerance2Rect;
    l.measured = d->fValue;
    l.angle = d->fAngle;
    l.valueText = d->fText;
    return l;
}

// The same place, but for the rounding a turn and its turn back leave.
bool Near(const CoordPoint& a, const CoordPoint& b)
{
    const auto close = [](float x, float y) {
        return std::fabs(x - y) <= 1e-3f + 1e-5f * (std::fabs(x) + std::fabs(y));
    };
    return close(a.v, b.v) && close(a.h, b.h);
}

// The layout goes back only onto the ends it was laid out for: where the edit was made before
// its record (and the ends went back elsewhere), the dimension keeps what following them gave.
void Apply(CQLLineDim* d, const FollowerLayouts::Layout& l)
{
    const CoordPoint ends[2] = {d->fPoints[0].GetCoordPoint(), d->fPoints[1].GetCoordPoint()};
    if (!Near(ends[0], l.points[0]) || !Near(ends[1], l.points[1]))
        return;
    d->Invalidate();
    for (int i = 0; i < CQLLineDim::kPointCount; ++i)
        if (!d->fPoints[i].GetLinkedPoint())
            d->fPoints[i].SetCoordPoint(l.points[i]);
    // Fitted to the ends it now has, so that it follows them from here.
    d->fFittedEnds[0] = d->fPoints[0].GetCoordPoint();
    d->fFittedEnds[1] = d->fPoints[1].GetCoordPoint();
    d->fTextRect = l.text;
    d->fValueRect = l.value;
    d->fTolerance1Rect = l.tolerance1;
    d->fTolerance2Rect = l.tolerance2;
    d->fValue = l.measured;
    d->fAngle = l.angle;
    d->fText = l.valueText;
    d->RecalcExtents();
    d->Invalidate();
}

void AddWithMembers(
    CQLShape* shape, std::unordered_set<CQLShape*>& into, std::vector<CQLShape*>& list)
{
    if (!shape || !into.insert(shape).second)
        return;
    list.push_back(shape);
    if (shape->IsContainer())
        for (long i = 0; i < shape->GetShapeCount(); ++i)
            AddWithMembers(shape->GetShape(i), into, list);
}

// The edits that move, resize, turn or mirror shapes, each made by its record's Do (a resize
// the size panel made before its record is not one).
UndoInfo* GeometryEdit(BaseUndoInfo* record)
{
    if (dynamic_cast<MoveUndoInfo*>(record) || dynamic_cast<ResizeUndoInfo*>(record)
        || dynamic_cast<RotateUndoInfo*>(record) || dynamic_cast<FlipUndoInfo*>(record)
        || dynamic_cast<AlignmentUndoInfo*>(record) || dynamic_cast<DistributeUndoInfo*>(record))
        return static_cast<UndoInfo*>(record);
    return nullptr;
}

} // namespace

void FollowerLayouts::TakeBefore(BaseUndoInfo* record)
{
    fFollowers.clear();
    UndoInfo* info = GeometryEdit(record);
    fLayer = info ? info->fLayer : nullptr;
    // Without a link anywhere, nothing follows.
    if (!fLayer || !ComplexPoint::First())
        return;
    // The edit's shapes, then whatever their links reach: shapes that share a vertex move with
    // it and take their own links along.
    std::unordered_set<CQLShape*> seen;
    std::vector<CQLShape*> reached;
    for (const TDynamicArray<CQLShape*>* shapes : {&info->fShapes, &info->fOtherShapes})
        for (CQLShape* shape : *shapes)
            AddWithMembers(shape, seen, reached);
    // A dimension turned with its shape turns back by its own rule, not exactly either.
    for (CQLShape* shape : reached)
        if (auto* d = dynamic_cast<CQLLineDim*>(shape))
            fFollowers.push_back({d, LayoutOf(d), {}});
    for (size_t next = 0; next < reached.size(); ++next) {
        CQLShape* shape = reached[next];
        const long count = shape->GetNumShapePoints();
        for (long i = 0; i < count; ++i) {
            const DBPoint* vertex = shape->GetShapeDBPointConst(i);
            LinkedPoint* link = vertex ? vertex->GetLinkedPoint() : nullptr;
            if (!link)
                continue;
            for (const LinkFollower& f : *link->GetFollowers()) {
                CQLShape* follower = f.fShape;
                if (!follower || !seen.insert(follower).second)
                    continue;
                if (auto* d = dynamic_cast<CQLLineDim*>(follower))
                    fFollowers.push_back({d, LayoutOf(d), {}});
                else
                    reached.push_back(follower);
            }
        }
    }
}

void FollowerLayouts::TakeAfter()
{
    for (Follower& f : fFollowers)
        f.after = LayoutOf(f.dimension);
}

void FollowerLayouts::Restore(bool done)
{
    if (fFollowers.empty() || !fLayer)
        return;
    // Only dimensions still in the drawing, on their own or in groups.
    std::unordered_set<const CQLLineDim*> present;
    const auto gather = [&present](CQLShape* shape, const auto& self) -> void {
        if (auto* d = dynamic_cast<CQLLineDim*>(shape))
            present.insert(d);
        if (shape->IsContainer())
            for (long i = 0; i < shape->GetShapeCount(); ++i)
                if (CQLShape* member = shape->GetShape(i))
                    self(member, self);
    };
    for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
        gather(s, gather);
    for (const Follower& f : fFollowers)
        if (present.count(f.dimension))
            Apply(f.dimension, done ? f.after : f.before);
}
