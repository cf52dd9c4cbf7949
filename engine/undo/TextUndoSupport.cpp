/*
 * Passes a layer on to one hook shared by the whole program, and gets a shape's font interface by
 * asking the shape for it by kind.
 */
#include "engine/undo/TextUndoSupport.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/text/CQLText.h"

namespace {
FontSelectionHook gFontSelectionHook = nullptr;
}

void SetFontSelectionHook(FontSelectionHook hook)
{
    gFontSelectionHook = hook;
}

void UpdateFontManagerFromSelection(Layer* layer)
{
    if (gFontSelectionHook)
        gFontSelectionHook(layer);
}

CQLFontInterface* FontInterfaceOf(CQLShape* shape)
{
    if (!shape)
        return nullptr;
    return static_cast<CQLFontInterface*>(shape->QueryInterface(CQLText::kFontInterfaceKind));
}
