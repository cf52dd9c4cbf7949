/*
 * Adds texts to the scale-change hook and turns a text through the rotate action. ChangeTextScale
 * handles texts itself and passes other shapes to the hook found at installation, kept in
 * gOtherChangeScale.
 */
#include "engine/actions/TextEditingHooks.h"

#include "engine/actions/EditingSupport.h"
#include "engine/actions/RotateAction.h"
#include "engine/document/Layer.h"
#include "engine/text/CQLText.h"

namespace {

using ChangeScaleHook = void (*)(CQLShape* shape, Layer* layer, double factor);
ChangeScaleHook gOtherChangeScale = nullptr;

void ChangeTextScale(CQLShape* shape, Layer* layer, double factor)
{
    if (shape->fShapeType != CQLText::kTypeId) {
        if (gOtherChangeScale)
            gOtherChangeScale(shape, layer, factor);
        return;
    }
    auto* text = dynamic_cast<CQLText*>(shape);
    if (!text)
        return;
    text->ScaleFontSizes(factor);
    // The layer's scale comes first, then that of the text's own surface, then 1.
    CSurfaceManager* surface = layer ? layer : text->GetSurfaceManager();
    text->AdjustFrameToText(surface ? surface->GetDrawingScale() : 1.0f);
}

} // namespace

void InstallTextEditingHooks()
{
    EditingHooks hooks = GetEditingHooks();
    // Without this test a second call would save ChangeTextScale as its own fallback, and other
    // shapes would recurse without end.
    if (hooks.fChangeScale != ChangeTextScale) {
        gOtherChangeScale = hooks.fChangeScale;
        hooks.fChangeScale = ChangeTextScale;
        SetEditingHooks(hooks);
    }
}

void TurnTextAboutCentre(CQLText* text, float angle)
{
    if (!text || angle == 0)
        return;
    RotateAction turn(RotateAction::kRotate, dynamic_cast<Layer*>(text->GetSurfaceManager()), 1,
        text->GetRotationCenter(), angle);
    turn.ApplyToShape(text);
}
