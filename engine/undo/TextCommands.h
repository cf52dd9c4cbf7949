#pragma once

#include "engine/document/Layer.h"

#include <cstdint>

class CDocument;
class CQLText;
struct TextParams;

// The text menu's and the text panel's operations on the selection, falling back on the
// document's default text when nothing suitable is selected.

// Appends the unlocked selected shapes that answer the interface kind; sets hasLocked when a
// locked one was passed over.
void CollectSelectedShapesWithInterface(
    Layer* layer, int kind, ShapeArray* shapes, bool* hasLocked);
// The common value of the selected texts for a command code; answers whether a text was found
// (without value, whether one is selected).
bool QuerySelectedTextAttribute(Layer* layer, int16_t code, void* value, bool* mixed);
// Whether a text of the layer's document is being edited.
bool IsEditingText(Layer* layer);
bool HasTextShapes(Layer* layer);
void SelectAllText(Layer* layer);
bool SelectionHasText(Layer* layer);
bool CanCreateTextOutlines(Layer* layer);
// Turns the selected texts into outline shapes through one undo record.
void CreateTextOutlines(Layer* layer);

// Menu states: whether checked; *enabled whether the item is enabled.
bool GetTextAlignmentMenuState(Layer* layer, int16_t code, bool* enabled);
bool GetVerticalAlignmentMenuState(Layer* layer, int16_t code, bool* enabled);
bool GetTextSpacingMenuState(Layer* layer, int32_t code, bool* enabled);
bool GetUnderlineMenuState(Layer* layer, bool* enabled);
bool GetFlipTextMenuState(Layer* layer, bool* enabled);

void ApplyTextHorizontalAlignment(Layer* layer, int16_t code);
void ApplyTextVerticalAlignment(Layer* layer, int16_t code);
void ApplyTextSpacing(Layer* layer, int32_t code);
void ToggleUnderline(Layer* layer);
void ToggleFlipText(Layer* layer);
void ApplyTextCase(Layer* layer, int32_t caseCode);
void ApplyFontPanelAttributes(Layer* layer);
void ApplyFontManagerChange(Layer* layer);

bool IsTextHidden(CDocument* document, bool activeLayerOnly);
bool IsTextShown(CDocument* document);
bool AllLayersHideText(CDocument* document);
void ToggleTextVisibility(CDocument* document, bool activeLayerOnly);
// Writes the new setting through the preference hook when one is installed.
void ToggleHideClippedTextBounds(CDocument* document);
using HideClippedTextBoundsPreference = void (*)(bool hide);
void SetHideClippedTextBoundsPreference(HideClippedTextBoundsPreference hook);

// A new text for a click or a drag: auto-size when the rectangle is lower than a line or
// narrower than 5 / s.
CQLText* NewTextShapeInRect(
    const CoordRect& rect, const TextParams& params, float textScale, float drawingScale);
