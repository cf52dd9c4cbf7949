#include "engine/actions/RedrawAction.h"

#include "engine/actions/RedrawGrayAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/actions/LayerActions.h"
#include "engine/actions/ShapeRedraw.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/PenExtents.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"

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
    if ((shape->fFlags & CQLShape::kMemberFlag) || !fIS || !fParams)
        return 0;
    CoordRect e = shape->GetExtents();
    Layer* layer = fSrcLayer ? fSrcLayer : LayerOfShape(shape, nullptr);
    if (layer && layer->GetZoomLineWeights()) {
        const PenModel pen = shape->GetPenModel();
        const float scale = fIS->GetScale();
        if (scale != 0)
            e.Inset(-(GetOutsideWidth(pen) + GetEndMarksExtent(pen)) * fIS->GetZoom() / scale);
    }
    if (shape->IsSelected())
        e.Inset(-fIS->SurfaceToModelLength(4));
    e = fIS->ScaleRectForOutput(e);
    if (CoordRectsIntersect(e, fParams->fUpdateRect)) {
        fParams->fMode = RedrawParams::kNormalMode;
        RedrawShapeCallback(fIS, this, shape, fParams);
    }
    return 0;
}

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
    CQLShape* shape = fromBack ? layer->GetFirstShape() : layer->GetLastShape();
    while (shape) {
        CQLShape* following = fromBack ? shape->fNext : shape->fPrev;
        __builtin_prefetch(following);
        if (!shape->GetOwner()) {
            if (shape->fShapeType == kViewPortKind || (visible && inColor))
                FilterAndApply(shape);
            else if (visible)
                gray.FilterAndApply(shape);
        }
        shape = following;
    }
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
