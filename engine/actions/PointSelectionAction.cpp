/*
 * Toggles what lies under a query point and keeps linked labels, values and dimension lines in
 * step. A shape must first pass the extents and hit tests; one inside a container hands the click
 * to its top owner. The remaining kinds branch to their own methods, whose return value tells the
 * walk whether to go on. Groups and ordinary shapes are recorded in the query as hit.
 */
#include "engine/actions/PointSelectionAction.h"

#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"

namespace {

void Select(Layer* layer, CQLShape* shape)
{
    // Null arguments and shapes already in the wanted state are passed over, so callers can name a
    // partner without checking it.
    if (layer && shape && !shape->IsSelected())
        layer->SelectShape(shape, true);
}

void Deselect(Layer* layer, CQLShape* shape)
{
    if (layer && shape && shape->IsSelected())
        layer->DeselectShape(shape, true);
}

} // namespace

PointSelectionAction::PointSelectionAction(int16_t cmd, Layer* layer, TestOnShapeQuery* query)
    : NonDestructiveAction(cmd, layer, nullptr)
    , fQuery(query)
{
}

int PointSelectionAction::ApplyToShape(CQLShape* shape)
{
    if (!fQuery)
        return 0;
    const CoordPoint& p = fQuery->fPoint;
    CoordRect e = shape->GetExtents();
    // A negative inset grows the box, so a point within the hit tolerance outside the extents
    // still counts.
    e.Inset(-HitTolerance(shape, fSrcLayer));
    if (!PtInCoordRect(p, e) || (shape->fFlags & CQLShape::kMemberFlag)
        || shape->SelectsByExtents())
        return 0;
    const int32_t type = shape->fShapeType;
    const bool groupPath = IsGroupOrMetaPoly(type) || IsValueKind(type);
    // Groups skip HitTest; lying within the grown extents is enough for them.
    if (fCmd != kClickCommand && !IsGroupOrMetaPoly(type) && !shape->HitTest(p, this))
        return 0;
    if (shape->GetOwner()) {
        CQLShape* top = shape->GetTopOwner();
        if (top && top != shape)
            FilterAndApply(top);
        return groupPath ? GroupResult() : kStopWalk;
    }

    Layer* layer = LayerOfShape(shape, fSrcLayer);
    switch (type) {
    case kGroupKind:
    case kMetaPolyKind:
        fQuery->fHitShape = shape;
        Toggle(shape, layer);
        return GroupResult();
    case kAreaValueKind:
    case kPerimeterValueKind:
        return SelectValue(shape, layer);
    case kDimensionTextKind:
        return SelectDimensionText(shape, layer);
    case kDimensionLineKind:
        return SelectDimensionLine(shape, layer);
    default:
        fQuery->fHitShape = shape;
        fQuery->fShapeBehind = shape;
        Toggle(shape, layer);
        return kStopWalk;
    }
}

void PointSelectionAction::Toggle(CQLShape* shape, Layer* layer)
{
    if (shape->IsSelected())
        Deselect(layer, shape);
    else
        Select(layer, shape);
}

int PointSelectionAction::SelectValue(CQLShape* value, Layer* layer)
{
    const uint16_t flags = GetLabelFlags(value);
    if (!IsLabelShown(flags))
        return GroupResult();
    CQLShape* measured = QueryMeasuredShape(value);
    if (measured && measured->GetOwner()) {
        if (CQLShape* top = measured->GetTopOwner())
            FilterAndApply(top);
        return GroupResult();
    }
    // Both bits are needed: flags 5 qualifies, while 4 or 1 alone does not.
    const bool standsForShape = (flags & 4) && (flags & 1);
    if (value->IsSelected()) {
        Deselect(layer, value);
        if (standsForShape && measured && !measured->GetOwner())
            Deselect(layer, measured);
    } else {
        Select(layer, value);
        if (standsForShape && layer)
            layer->ToggleShapeSelection(value);
    }
    return kStopWalk;
}

int PointSelectionAction::SelectDimensionText(CQLShape* text, Layer* layer)
{
    const uint16_t flags = GetLabelFlags(text);
    if (!IsLabelShown(flags))
        return 0;
    CQLShape* partner = GetAnnotationPartner(text);
    // The text's own state decides, and partners are set to match instead of being toggled. With
    // flags 5, deselecting also releases the unowned shape measured by a value partner; with flags
    // 1 it stops at the partner. Bit 4 has no part in selecting.
    if (text->IsSelected()) {
        Deselect(layer, text);
        if (flags & 1)
            Deselect(layer, partner);
        if (flags & 4) {
            Deselect(layer, partner);
            if ((flags & 1) && partner && IsValueKind(partner->fShapeType)) {
                CQLShape* measured = QueryMeasuredShape(partner);
                if (measured && !measured->GetOwner())
                    Deselect(layer, measured);
            }
        }
    } else {
        Select(layer, text);
        if (flags & 1)
            Select(layer, partner);
    }
    return kStopWalk;
}

int PointSelectionAction::SelectDimensionLine(CQLShape* line, Layer* layer)
{
    // The flags are kept on the text, so the line shape reads them there to learn whether the two
    // go together.
    CQLShape* text = GetAnnotationLabel(line);
    const uint16_t flags = GetLabelFlags(text);
    if (line->IsSelected()) {
        Deselect(layer, line);
        if (flags & 1)
            Deselect(layer, text);
    } else {
        Select(layer, line);
        if (flags & 1)
            Select(layer, text);
    }
    return kStopWalk;
}
