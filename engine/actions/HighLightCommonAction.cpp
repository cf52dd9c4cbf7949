#include "engine/actions/HighLightCommonAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/document/BuiltInPatterns.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/LineEnds.h"

namespace {
// The curve shapes' square markers unless another drawer is installed.
HandleCallback gHandleMarkerDrawer = DrawHandleMarker;

// The data word that tells the marker drawer the locked form.
constexpr long kLockedMarkers = -(long(1) << 32);
} // namespace

HighLightCommonAction::HighLightCommonAction(
    int16_t cmd, Layer* layer, const CoordRect& updateRect, IS* is)
    : NonDestructiveAction(cmd, layer, nullptr)
    , fUpdateRect(kEmptyBounds)
    , fIS(is)
{
    fUpdateRect = updateRect;
}

void HighLightCommonAction::SetHandleMarkerDrawer(HandleCallback drawer)
{
    gHandleMarkerDrawer = drawer;
}

HandleCallback HighLightCommonAction::GetHandleMarkerDrawer()
{
    return gHandleMarkerDrawer;
}

bool HighLightCommonAction::ApplyToLayer(bool fromBack)
{
    return ApplyToLayerWithin(fUpdateRect, fromBack);
}

int HighLightCommonAction::ApplyToShape(CQLShape* shape)
{
    CoordRect e = InsetCoordRect(shape->GetExtents(), GetEndMarksExtent(shape->fPenModel));
    e.Normalize();
    if (CoordRectsIntersect(e, fUpdateRect))
        HandleStep(shape);
    if (fCmd == kDrawCommand) {
        const CoordRect h = shape->GetHighlightRect();
        if (!h.IsEmpty() && CoordRectsIntersect(h, fUpdateRect))
            HighlightStep(shape);
    }
    return 0;
}

void HighLightCommonAction::HandleStep(CQLShape* shape)
{
    if ((shape->fFlags & CQLShape::kMemberFlag) || shape->SelectsByExtents())
        return;
    if (fCmd == kDrawCommand && IsGroupOrMetaPoly(shape->fShapeType) && shape->GetOwner())
        return;
    if (fCmd == kInvalidateCommand) {
        if (Layer* layer = LayerOfShape(shape, fSrcLayer))
            layer->InvalidateRect(layer->ModelToSurfaceRect(shape->GetRedrawBounds()));
        return;
    }
    if (!gHandleMarkerDrawer || !fIS)
        return;
    // Poly-splines stroke their control polygon in the selection grey.
    static const bool patternSet
        = (CQLPolySplineShape::SetControlPolygonPattern(&GetSelectionGreyPattern()), true);
    (void)patternSet;
    CQLShape* top = shape->GetTopOwner();
    const bool locked = top && top->IsLocked();
    EnumeratedHandle out;
    shape->EnumerateHandles(gHandleMarkerDrawer, fIS, &out, locked ? kLockedMarkers : 0);
}

void HighLightCommonAction::HighlightStep(CQLShape* shape)
{
    if ((shape->fFlags & CQLShape::kMemberFlag) || shape->SelectsByExtents()
        || IsGroupOrMetaPoly(shape->fShapeType) || !fIS)
        return;
    shape->DrawHighlight(fIS);
}
