#include "engine/actions/HighLightCommonAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/BuiltInPatterns.h"
#include "engine/document/Layer.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/LinkedPoint.h"

#include <cmath>

namespace {
// The curve shapes' square markers unless another drawer is installed.
HandleCallback gHandleMarkerDrawer = DrawHandleMarker;

// The data word that tells the marker drawer the locked form.
constexpr long kLockedMarkers = -(long(1) << 32);
constexpr int kNormalBlend = 0;

// A ring round a vertex that a dimension is linked to, outside its handle: the shape and the
// dimension follow each other there.
void DrawLinkRing(IS* context, const CoordPoint& point)
{
    auto* is = dynamic_cast<ScaledQuartzIS*>(context);
    if (!is)
        return;
    const float scale = is->GetQuartzScale();
    is->SetQuartzScale(1);
    const float v = std::floor(scale * point.v + 0.5f);
    const float h = std::floor(scale * point.h + 0.5f);
    is->BeginDrawing();
    is->SetBlendMode(kNormalBlend);
    is->SetAlpha(1);
    is->SetStrokeColor(1, 0.3f, 0, 1);
    is->SetLineWidth(1.5f);
    is->BeginPath();
    is->AddEllipseInRect(GRect {h - 7, v - 7, 14, 14});
    is->StrokePath();
    is->EndDrawing();
    is->SetQuartzScale(scale);
}

// Whether a linear dimension follows the link.
bool LinksADimension(LinkedPoint* link)
{
    for (const LinkFollower& f : *link->GetFollowers())
        if (dynamic_cast<CQLLineDim*>(f.fShape))
            return true;
    return false;
}

// The linked ends of a selected dimension, and the vertices of a selected shape that a
// dimension is linked to.
void DrawDimensionLinks(CQLShape* shape, IS* is)
{
    if (auto* d = dynamic_cast<CQLLineDim*>(shape)) {
        if (d->IsRadial())
            return;
        for (int i = 0; i < 2; ++i)
            if (d->fPoints[i].GetLinkedPoint())
                DrawLinkRing(is, d->fPoints[i].GetCoordPoint());
        return;
    }
    if (!ComplexPoint::First())
        return;
    const long count = shape->GetNumShapePoints();
    for (long i = 0; i < count; ++i) {
        const DBPoint* vertex = shape->GetShapeDBPointConst(i);
        LinkedPoint* link = vertex ? vertex->GetLinkedPoint() : nullptr;
        if (link && LinksADimension(link))
            DrawLinkRing(is, vertex->GetCoordPoint());
    }
}
} // namespace

HighLightCommonAction::HighLightCommonAction(
    int16_t cmd, Layer* layer, const CoordRect& updateRect, IS* is)
    : NonDestructiveAction(cmd, layer, nullptr)
    , fUpdateRect(kEmptyBounds)
    , fIS(is)
{
    fUpdateRect = updateRect;
    if (cmd == kDrawCommand && is)
        fMarkReach = std::fabs(is->SurfaceToModelLength(CQLShape::kSelectionMarkReach));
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
    return ApplyToLayerWithin(InsetCoordRect(fUpdateRect, -fMarkReach), fromBack);
}

int HighLightCommonAction::ApplyToShape(CQLShape* shape)
{
    CoordRect e = InsetCoordRect(shape->GetExtents(), GetEndMarksExtent(shape->fPenModel));
    e.Normalize();
    // Marks reach past the extents: a repaint just outside them draws their part there.
    e.Inset(-fMarkReach);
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
    DrawDimensionLinks(shape, fIS);
}

void HighLightCommonAction::HighlightStep(CQLShape* shape)
{
    if ((shape->fFlags & CQLShape::kMemberFlag) || shape->SelectsByExtents()
        || IsGroupOrMetaPoly(shape->fShapeType) || !fIS)
        return;
    shape->DrawHighlight(fIS);
}
