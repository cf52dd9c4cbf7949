/*
 * Moves selected shapes into line with a shape, a point or the grid, or spreads them evenly along
 * a line. Both operations work alike: an offset is worked out per selected shape, stored in a
 * single undo record, and applied to the layer by performing that record. AlignSelectionToDrawing
 * only finds a target point and hands over to AlignSelection; DistributeSelection first trims the
 * selection, then derives a start and an end point for DistributeOnLine. Points and rectangles are
 * built vertical first: (v, h) and (top, left, bottom, right).
 */
#include "app/tools/editing/AlignDistribute.h"

#include "app/tools/framework/Snapping.h"
#include "app/view/DocumentFrame.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/MoveLinkedObjects.h"
#include "engine/undo/AlignmentUndoInfo.h"
#include "engine/undo/DistributeUndoInfo.h"
#include "engine/undo/TransformCommands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kDimensionShapeType = 90;

CoordPoint Centre(const CoordRect& r)
{
    return CoordPoint((r.top + r.bottom) / 2, (r.left + r.right) / 2);
}

// A grid coordinate: each axis snaps against its own origin.
struct AlignGrid {
    // While this is false, V and H give their argument back unchanged, so AlignSelection can use
    // one code path for grid and target alignment.
    bool on = false;
    SnapGrid grid;
    CoordPoint origin;

    float V(float v) const
    {
        if (on)
            SnapValueToGrid(&v, grid, origin.v);
        return v;
    }
    float H(float h) const
    {
        if (on)
            SnapValueToGrid(&h, grid, origin.h);
        return h;
    }
};

// Types that DistributeSelection takes out of the selection before it measures anything.
// DistributeOnLine itself tests only for kDimensionTextKind, so a direct call still moves the
// others.
bool IsDistributionExcluded(CQLShape* shape)
{
    const int32_t t = shape->fShapeType;
    return (t >= 65 && t <= 72) || t == 74 || t == 75 || t == kDimensionTextKind
        || t == kDimensionShapeType;
}

} // namespace

CoordRect AlignmentBox(CQLShape* shape)
{
    if (shape->fShapeType == kLineKind || shape->fShapeType == kDimensionShapeType) {
        // The end points may come in either order, so min and max sort each axis: points (v 50, h
        // 10) and (v 20, h 80) give top 20, left 10, bottom 50, right 80.
        const CoordPoint a = shape->GetShapePoint(0);
        const CoordPoint b = shape->GetShapePoint(1);
        return CoordRect(
            std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h));
    }
    return shape->ComputeExtents();
}

void AlignSelection(Layer* layer, uint64_t mode, int32_t flags, CQLShape* referenceShape,
    const CoordPoint* referencePoint, bool outermostGroup)
{
    if (!layer || !layer->HasSelection())
        return;
    if (ConfirmMoveLinkedObjects(layer->GetSelection()))
        return;
    // The low 32 bits choose the reference and the high 32 bits say which part of each moved shape
    // is aligned; the flags parameter picks the part of the reference shape to align to.
    // AlignmentMode(0, 4) is 0x400000000: left edges go to a shape.
    const uint32_t reference = uint32_t(mode & 0xFFFFFFFFu);
    const int32_t shapeFlags = int32_t(uint32_t(mode >> 32));
    AlignGrid grid;
    CoordPoint target(0, 0);
    CQLShape* referenceGroup = nullptr;
    if (reference == kAlignToShape) {
        CQLShape* shape = referenceShape;
        if (shape && outermostGroup && shape->GetOwner())
            if (CQLShape* top = shape->GetTopOwner())
                shape = top;
        if (shape) {
            const CoordRect box = AlignmentBox(shape);
            const CoordPoint centre = GetDefaultDatumPoint(shape, true);
            if (flags & kAlignDatum) {
                target = shape->GetDatum();
            } else if (flags == kAlignCentres) {
                target = centre;
            } else {
                // The centre flags are the two edge flags of their axis combined (2 | 8 = 10, 4 |
                // 16 = 20), so the masked value is compared for equality. Flags 18 leave vertical
                // 2, top, and horizontal 16, right. An axis without a flag gets -1, which goes
                // unused as long as shapeFlags leave that axis out too.
                const int32_t vertical = flags & kAlignVerticalCentres;
                const int32_t horizontal = flags & kAlignHorizontalCentres;
                target.v = vertical == kAlignVerticalCentres ? centre.v
                    : vertical == kAlignTop                  ? box.top
                    : vertical == kAlignBottom               ? box.bottom
                                                             : -1;
                target.h = horizontal == kAlignHorizontalCentres ? centre.h
                    : horizontal == kAlignLeft                   ? box.left
                    : horizontal == kAlignRight                  ? box.right
                                                                 : -1;
            }
            // A selected group that holds the reference shape must stay put: moving it would carry
            // the reference away from the target just read from it.
            CQLShape* top = shape->GetTopOwner();
            referenceGroup = top ? top : shape;
        }
    } else if (reference == kAlignToPoint) {
        if (referencePoint)
            target = *referencePoint;
    } else {
        const SnapGridRecord record = FrameGridRecord(layer->GetFrame());
        grid.on = true;
        grid.grid = record.fGrid;
        grid.origin = record.fOrigin;
    }

    auto* record = new AlignmentUndoInfo(layer, nullptr);
    const ShapeArray& selection = layer->GetSelection();
    for (uint64_t i = 0; i < selection.GetCount(); ++i) {
        CQLShape* shape = selection[i];
        CoordPoint offset(0, 0);
        const bool isReferenceGroup = reference == kAlignToShape && shape == referenceGroup
            && IsGroupOrMetaPoly(shape->fShapeType);
        if (!isReferenceGroup) {
            const CoordRect box = AlignmentBox(shape);
            const CoordPoint centre = GetDefaultDatumPoint(shape, true);
            // The offset that brings own to its goal. With the grid on, the goal is own's snapped
            // value, so each shape may move by a different amount; otherwise it is the shared
            // target. Own 47 with target 60 gives 13.
            auto towards = [&](float own, float goal, bool vertical) {
                const float snapped = vertical ? grid.V(own) : grid.H(own);
                return (grid.on ? snapped : goal) - own;
            };
            if (shapeFlags & kAlignDatum) {
                const CoordPoint datum = shape->GetDatum();
                offset = CoordPoint(
                    towards(datum.v, target.v, true), towards(datum.h, target.h, false));
            } else if (shapeFlags == kAlignCentres) {
                offset = CoordPoint(
                    towards(centre.v, target.v, true), towards(centre.h, target.h, false));
            } else {
                const int32_t vertical = shapeFlags & kAlignVerticalCentres;
                const int32_t horizontal = shapeFlags & kAlignHorizontalCentres;
                if (vertical == kAlignVerticalCentres)
                    offset.v = towards(centre.v, target.v, true);
                else if (vertical == kAlignTop)
                    offset.v = towards(box.top, target.v, true);
                else if (vertical == kAlignBottom)
                    offset.v = towards(box.bottom, target.v, true);
                if (horizontal == kAlignHorizontalCentres)
                    offset.h = towards(centre.h, target.h, false);
                else if (horizontal == kAlignLeft)
                    offset.h = towards(box.left, target.h, false);
                else if (horizontal == kAlignRight)
                    offset.h = towards(box.right, target.h, false);
            }
        }
        // A reference group that stays put is still recorded, with a zero offset.
        record->fAction.SetShapeOffset(shape, offset);
    }
    PerformUndoInfoOnLayer(layer, record);
}

void AlignSelectionToDrawing(CDocument* document, int32_t flags)
{
    Layer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer || !layer->HasSelection())
        return;
    CoordRect area;
    if (auto* frame = dynamic_cast<DocumentFrame*>(document->GetFrame()))
        area = frame->GetZoomedExtentInLayerUnits();
    CoordPoint target(0, 0);
    if (flags == kAlignCentres) {
        target = Centre(area);
    } else {
        if (flags & kAlignTop)
            target.v = area.top;
        else if (flags & kAlignBottom)
            target.v = area.bottom;
        if (flags & kAlignLeft)
            target.h = area.left;
        else if (flags & kAlignRight)
            target.h = area.right;
    }
    // The flags go in twice, but with kAlignToPoint only the copy in the mode word is read.
    AlignSelection(layer, AlignmentMode(kAlignToPoint, flags), flags, nullptr, &target, false);
}

CoordPoint DistributeTarget(const CoordPoint& start, const CoordPoint& end, uint64_t i, uint64_t n)
{
    // Guards the division by n - 1 below. With five shapes from h 0 to h 100, shape 1 has t = 1/4
    // and lands at 25; shape 4 has t = 1 and lands on the end point.
    if (n < 2)
        return start;
    const double t = double(i) / double(n - 1);
    return CoordPoint(float(start.v + (double(end.v) - start.v) * t),
        float(start.h + (double(end.h) - start.h) * t));
}

CoordPoint DistributeReference(CQLShape* shape, bool byDatum)
{
    return byDatum ? shape->GetDatum() : Centre(shape->GetExtents());
}

bool DistributeOnLine(Layer* layer, const CoordPoint& start, const CoordPoint& end, bool byDatum)
{
    if (!layer)
        return false;
    ShapeArray shapes;
    Layer::GetSelectedShapes(layer, &shapes);
    const uint64_t n = shapes.GetCount();
    // One shape has no step to go by: nothing moves rather than moving to nowhere.
    if (n < 2)
        return false;
    auto* record = new DistributeUndoInfo(layer, nullptr);
    for (uint64_t i = 0; i < n; ++i) {
        CQLShape* shape = shapes[i];
        CoordPoint offset(0, 0);
        // A dimension text keeps its place but still uses up slot i, so the spacing of the others
        // does not close up.
        if (shape->fShapeType != kDimensionTextKind) {
            const CoordPoint goal = DistributeTarget(start, end, i, n);
            const CoordPoint r = DistributeReference(shape, byDatum);
            offset = CoordPoint(goal.v - r.v, goal.h - r.h);
        }
        record->fAction.SetShapeOffset(shape, offset);
    }
    PerformUndoInfoOnLayer(layer, record);
    return true;
}

uint64_t SelectDistributableShapes(Layer* layer)
{
    if (!layer)
        return 0;
    Layer::DeselectLockedShapes(layer);
    ShapeArray excluded;
    const ShapeArray& selection = layer->GetSelection();
    // Collected first and deselected afterwards, because selection refers to the layer's live
    // array, which would change under the loop.
    for (uint64_t i = 0; i < selection.GetCount(); ++i)
        if (IsDistributionExcluded(selection[i]))
            excluded.Append(selection[i]);
    for (uint64_t i = 0; i < excluded.GetCount(); ++i)
        layer->DeselectShape(excluded[i], true);
    return layer->GetSelectionCount();
}

int DistributeSelection(Layer* layer, bool horizontal, bool byDatum)
{
    if (SelectDistributableShapes(layer) < 2)
        return 0;
    const ShapeArray& selection = layer->GetSelection();
    CoordRect bounds;
    for (uint64_t i = 0; i < selection.GetCount(); ++i) {
        const CoordPoint r = DistributeReference(selection[i], byDatum);
        if (i == 0) {
            bounds = CoordRect(r.v, r.h, r.v, r.h);
            continue;
        }
        bounds.top = std::min(bounds.top, r.v);
        bounds.left = std::min(bounds.left, r.h);
        bounds.bottom = std::max(bounds.bottom, r.v);
        bounds.right = std::max(bounds.right, r.h);
    }
    const CoordPoint middle = Centre(bounds);
    // Horizontal distribution also brings the reference points onto one line at the middle height.
    // References at h 10, 40 and 100 give the slots 10, 55 and 100, handed out by the shapes'
    // order in the layer and not by their present position.
    const CoordPoint start
        = horizontal ? CoordPoint(middle.v, bounds.left) : CoordPoint(bounds.top, middle.h);
    const CoordPoint end
        = horizontal ? CoordPoint(middle.v, bounds.right) : CoordPoint(bounds.bottom, middle.h);
    DistributeOnLine(layer, start, end, byDatum);
    return 1;
}
