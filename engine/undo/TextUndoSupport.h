#pragma once

class CQLFontInterface;
class CQLShape;
class Layer;

// The font panel follows the fonts of a layer's selection; the window side installs the
// call that tells it (nothing without one).
using FontSelectionHook = void (*)(Layer* layer);
void SetFontSelectionHook(FontSelectionHook hook);
void UpdateFontManagerFromSelection(Layer* layer);

// The shape's font interface, or null.
CQLFontInterface* FontInterfaceOf(CQLShape* shape);
