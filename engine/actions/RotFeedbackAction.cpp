/*
 * Turns a dragged shape by setting a transform on the imaging system around a call to the drawing
 * action; the shape itself is not changed.
 */
#include "engine/actions/RotFeedbackAction.h"

#include "engine/actions/DrawForDragAction.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/imaging/TransformedScaledQuartzIS.h"
#include "engine/shapes/CQLShape.h"

namespace {
constexpr double kDegreesToTurn = -0.01745329252;
} // namespace

RotFeedbackAction::RotFeedbackAction(Layer* layer, DrawForDragAction* drawForDrag)
    : DestructiveAction(kCommand, layer)
    , fSinCos(0.0f)
    , fDrawForDragAction(drawForDrag)
{
}

int RotFeedbackAction::ApplyToShape(CQLShape* shape)
{
    // Either choice overwrites fRefLongPoint for each shape, so each turns about its own point;
    // with other values the point already set serves them all.
    if (fRotAbout == kAboutRotationCenter)
        fRefLongPoint = shape->GetRotationCenter();
    else if (fRotAbout == kAboutDatum)
        fRefLongPoint = shape->GetDatum();
    if (!fDrawForDragAction)
        return 0;

    auto* is = dynamic_cast<TransformedScaledQuartzIS*>(fDrawForDragAction->fIS);
    if (!is) {
        // An imaging system of another class takes no transform, so the shape is drawn unturned.
        fDrawForDragAction->ApplyToShape(shape);
        return 0;
    }
    Layer* layer = LayerOfShape(shape, fSrcLayer);
    const double scale = layer ? layer->GetScale() : 1.0;
    const float factor = is->GetTransformFactor();
    is->SetTransform(AffineTransform::Translation(-fScrollOffset.h, -fScrollOffset.v), factor);
    // The scroll shift is already in the transform, so the centre needs it too: 100 at scale 2
    // with a scroll of 50 gives 150.
    const double ch = fRefLongPoint.h * scale - fScrollOffset.h;
    const double cv = fRefLongPoint.v * scale - fScrollOffset.v;
    const AffineTransform turn = AffineTransform::Translation(-ch, -cv)
                                     .Concat(AffineTransform::Rotation(fAngle * kDegreesToTurn))
                                     .Concat(AffineTransform::Translation(ch, cv));
    is->ConcatTransform(turn);
    fDrawForDragAction->ApplyToShape(shape);
    is->ResetTransform();
    return 0;
}
