/*
 * Carries out text menu commands and answers whether their items are enabled and ticked. A command
 * collects the selected unlocked shapes of the wanted interface kind and hands them to an undo
 * record; when none is found, and none was locked, it edits the document's default text parameters
 * directly, with no record. Menu states take the same two sources: the selected texts if there is
 * a selection, otherwise the defaults. The rest finds texts on layers, switches text visibility
 * and sizes the box of a new text.
 */
#include "engine/undo/TextCommands.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/CDocument.h"
#include "engine/text/CQLText.h"
#include "engine/text/FontBridge.h"
#include "engine/text/TextParams.h"
#include "engine/undo/ChangeFontUndoInfo.h"
#include "engine/undo/ChangeTextUndoInfo.h"
#include "engine/undo/CreateTextOutlinesUndoInfo.h"
#include "engine/undo/ToggleTextUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "platform/text/FontMetrics.h"

#include <QFontMetricsF>

namespace {

HideClippedTextBoundsPreference gClippedPreference = nullptr;

CQLText* AsText(CQLShape* shape)
{
    return shape && shape->fShapeType == CQLText::kTypeId ? dynamic_cast<CQLText*>(shape) : nullptr;
}

TextParams* Defaults(Layer* layer)
{
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    return document ? document->GetDefaultTextParams() : nullptr;
}

// Collects, then builds the record or falls back on the defaults; only locked shapes
// found changes nothing.
template <typename Record, typename Fallback>
void Command(Layer* layer, int kind, Record makeRecord, Fallback fallback)
{
    if (!layer)
        return;
    ShapeArray shapes;
    bool hasLocked = false;
    CollectSelectedShapesWithInterface(layer, kind, &shapes, &hasLocked);
    if (shapes.GetCount()) {
        PerformUndoInfoOnLayer(layer, makeRecord(shapes));
        return;
    }
    // A selection without a matching shape also ends here and changes the defaults.
    if (!hasLocked)
        if (TextParams* params = Defaults(layer))
            fallback(*params);
}

// value points at the callers' parameters or locals, so it is valid only until the command
// returns; ApplyFontPanelAttributes passes null.
void TextCommand(Layer* layer, int kind, int16_t cmd, const void* value,
    const std::function<void(TextParams&)>& fallback)
{
    Command(
        layer, kind,
        [&](const ShapeArray& shapes) { return new ChangeTextUndoInfo(shapes, cmd, layer, value); },
        fallback);
}

template <typename T>
bool MenuState(Layer* layer, int16_t code, T item, T defaultValue, bool* enabled,
    bool (*checked)(T value, T item))
{
    if (layer && layer->HasSelection()) {
        if (enabled)
            *enabled = SelectionHasText(layer);
        // T must have the width QuerySelectedTextAttribute writes for the code: int16_t for the
        // alignments, int32_t for line spacing, uint8_t for the others. A wider type would be
        // partly filled, a narrower one overrun.
        T value {};
        bool mixed = false;
        return QuerySelectedTextAttribute(layer, code, &value, &mixed) && !mixed
            && checked(value, item);
    }
    if (enabled)
        *enabled = true;
    return checked(defaultValue, item);
}

template <typename T> bool Equal(T value, T item)
{
    return value == item;
}

} // namespace

// hasLocked is only ever set to true, so the caller must start it at false.
void CollectSelectedShapesWithInterface(Layer* layer, int kind, ShapeArray* shapes, bool* hasLocked)
{
    if (!layer || !shapes)
        return;
    for (CQLShape* shape : layer->GetSelection()) {
        if (!shape->QueryInterface(kind))
            continue;
        if (shape->IsLocked()) {
            if (hasLocked)
                *hasLocked = true;
            continue;
        }
        shapes->Append(shape);
    }
}

// Compares one attribute over the selected texts, skipping other shapes. value receives the first
// text's setting even when later ones differ; mixed is set but never cleared, so callers
// initialise it. Returns false when no text is selected.
bool QuerySelectedTextAttribute(Layer* layer, int16_t code, void* value, bool* mixed)
{
    if (!layer)
        return false;
    bool found = false;
    int32_t first = 0;
    for (CQLShape* shape : layer->GetSelection()) {
        CQLText* text = AsText(shape);
        if (!text)
            continue;
        // A null value makes this a test for a selected text, answered before code is looked at.
        if (!value)
            return true;
        int32_t v = 0;
        switch (code) {
        case ChangeTextAction::kVerticalAlignment:
            v = text->GetVerticalAlignment();
            break;
        case ChangeTextAction::kHorizontalAlignment:
            v = text->GetHorizontalAlignment();
            break;
        case ChangeTextAction::kLineSpacing:
            v = text->GetLineSpacing();
            break;
        case ChangeTextAction::kUnderline:
            v = text->GetTextStyle(4) ? 4 : 0;
            break;
        case ChangeTextAction::kMirror:
            v = text->IsMirrored() ? 1 : 0;
            break;
        default:
            break;
        }
        if (!found) {
            found = true;
            first = v;
            switch (code) {
            case ChangeTextAction::kVerticalAlignment:
            case ChangeTextAction::kHorizontalAlignment:
                *static_cast<int16_t*>(value) = int16_t(v);
                break;
            case ChangeTextAction::kLineSpacing:
                *static_cast<int32_t*>(value) = v;
                break;
            default:
                *static_cast<uint8_t*>(value) = uint8_t(v);
                break;
            }
            continue;
        }
        // A first text with alignment -2 or spacing 128 counts as mixed once a second text is met,
        // even one with the same value. With a single text the loop ends before this test, so the
        // caller gets -2 or 128 itself and mixed stays as it was.
        const bool alreadyMixed = (code == ChangeTextAction::kHorizontalAlignment && first == -2)
            || (code == ChangeTextAction::kLineSpacing && first == 128);
        if (alreadyMixed || v != first) {
            if (mixed)
                *mixed = true;
            break;
        }
    }
    return found;
}

// Looks through all the document's layers, not just the one given; a layer without a document is
// searched alone.
bool IsEditingText(Layer* layer)
{
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document) {
        for (CQLShape* s = layer ? layer->GetFirstShape() : nullptr; s; s = s->fNext)
            if (CQLText* t = AsText(s); t && t->fEditing)
                return true;
        return false;
    }
    for (Layer* l = document->GetFirstLayer(); l; l = l->GetNext())
        for (CQLShape* s = l->GetFirstShape(); s; s = s->fNext)
            if (CQLText* t = AsText(s); t && t->fEditing)
                return true;
    return false;
}

bool HasTextShapes(Layer* layer)
{
    if (!layer || IsEditingText(layer))
        return false;
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
        if (AsText(s))
            return true;
    return false;
}

void SelectAllText(Layer* layer)
{
    // While a text is being edited the selection is left alone; otherwise it is cleared even if
    // the layer holds no text.
    if (!layer || IsEditingText(layer))
        return;
    layer->DeselectAll();
    ShapeArray texts;
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
        if (AsText(s) && !s->GetOwner())
            texts.Append(s);
    if (texts.GetCount())
        layer->SelectShapes(&texts, true);
}

bool SelectionHasText(Layer* layer)
{
    return QuerySelectedTextAttribute(layer, 0, nullptr, nullptr);
}

// One locked text beside an unlocked one still gives true; a single non-text shape gives false,
// and so does a selection of locked texts only.
bool CanCreateTextOutlines(Layer* layer)
{
    if (!layer || IsEditingText(layer) || !layer->HasSelection())
        return false;
    bool unlocked = false;
    for (CQLShape* shape : layer->GetSelection()) {
        if (!AsText(shape))
            return false;
        unlocked = unlocked || !shape->IsLocked();
    }
    return unlocked;
}

void CreateTextOutlines(Layer* layer)
{
    if (layer && layer->HasSelection())
        PerformUndoInfoOnLayer(layer, new CreateTextOutlinesUndoInfo(layer));
}

bool GetTextAlignmentMenuState(Layer* layer, int16_t code, bool* enabled)
{
    const TextParams* d = Defaults(layer);
    return MenuState<int16_t>(layer, ChangeTextAction::kHorizontalAlignment, code,
        d ? d->fHorizontalAlignment : 0, enabled, Equal<int16_t>);
}

bool GetVerticalAlignmentMenuState(Layer* layer, int16_t code, bool* enabled)
{
    const TextParams* d = Defaults(layer);
    return MenuState<int16_t>(layer, ChangeTextAction::kVerticalAlignment, code,
        int16_t(d ? d->fVerticalAlignment : 0), enabled, Equal<int16_t>);
}

bool GetTextSpacingMenuState(Layer* layer, int32_t code, bool* enabled)
{
    const TextParams* d = Defaults(layer);
    // With neither a selection nor default parameters, only the item with code -3 is ticked.
    return MenuState<int32_t>(layer, ChangeTextAction::kLineSpacing, code, d ? d->fLineSpacing : -3,
        enabled, Equal<int32_t>);
}

bool GetUnderlineMenuState(Layer* layer, bool* enabled)
{
    const TextParams* d = Defaults(layer);
    return MenuState<uint8_t>(layer, ChangeTextAction::kUnderline, 4,
        uint8_t(d && d->fUnderline ? 4 : 0), enabled,
        [](uint8_t value, uint8_t) { return (value & 4) != 0; });
}

bool GetFlipTextMenuState(Layer* layer, bool* enabled)
{
    const TextParams* d = Defaults(layer);
    return MenuState<uint8_t>(layer, ChangeTextAction::kMirror, 1,
        uint8_t(d && d->fFlip == 1 ? 1 : 0), enabled, Equal<uint8_t>);
}

void ApplyTextHorizontalAlignment(Layer* layer, int16_t code)
{
    TextCommand(layer, CQLText::kParagraphInterfaceKind, ChangeTextAction::kHorizontalAlignment,
        &code, [code](TextParams& p) { p.SetHorizontalAlignment(code); });
}

void ApplyTextVerticalAlignment(Layer* layer, int16_t code)
{
    TextCommand(layer, CQLText::kParagraphInterfaceKind, ChangeTextAction::kVerticalAlignment,
        &code, [code](TextParams& p) { p.SetVerticalAlignment(code); });
}

void ApplyTextSpacing(Layer* layer, int32_t code)
{
    TextCommand(layer, CQLText::kParagraphInterfaceKind, ChangeTextAction::kLineSpacing, &code,
        [code](TextParams& p) { p.SetLineSpacing(code); });
}

// Turns underline off only when all selected texts have it: values 4 and 4 give off, while 4 and 0
// are mixed and give on. With no text selected, the default setting is inverted instead.
void ToggleUnderline(Layer* layer)
{
    uint8_t value = 0;
    bool mixed = false;
    bool on;
    if (QuerySelectedTextAttribute(layer, ChangeTextAction::kUnderline, &value, &mixed))
        on = mixed || !(value & 4);
    else {
        const TextParams* d = Defaults(layer);
        on = !(d && d->fUnderline == 1);
    }
    // Shapes take the style as 4 or 0, the defaults as 1 or 0.
    const uint8_t style = on ? 4 : 0;
    TextCommand(layer, CQLText::kFontInterfaceKind, ChangeTextAction::kUnderline, &style,
        [on](TextParams& p) { p.fUnderline = on ? 1 : 0; });
}

void ToggleFlipText(Layer* layer)
{
    uint8_t value = 0;
    bool mixed = false;
    // A mix of mirrored and plain texts gives false, so the command first mirrors them all.
    const bool allMirrored
        = QuerySelectedTextAttribute(layer, ChangeTextAction::kMirror, &value, &mixed) && !mixed
        && value == 1;
    const uint8_t flip = allMirrored ? 0 : 1;
    // The fallback inverts the default itself, because flip is 1 whenever no text is selected and
    // could not turn it off.
    TextCommand(layer, CQLText::kParagraphInterfaceKind, ChangeTextAction::kMirror, &flip,
        [](TextParams& p) { p.fFlip = p.fFlip == 1 ? 0 : 1; });
}

// With no matching shape selected this changes nothing, since the fallback is empty.
void ApplyTextCase(Layer* layer, int32_t caseCode)
{
    TextCommand(
        layer, CQLText::kFontInterfaceKind, ChangeTextAction::kCase, &caseCode, [](TextParams&) {});
}

void ApplyFontPanelAttributes(Layer* layer)
{
    TextCommand(layer, CQLText::kParagraphInterfaceKind, ChangeTextAction::kFontPanelAttributes,
        nullptr, [](TextParams&) {});
}

void ApplyFontManagerChange(Layer* layer)
{
    Command(
        layer, CQLText::kFontInterfaceKind,
        [layer](const ShapeArray& shapes) { return new ChangeFontUndoInfo(shapes, layer); },
        [](TextParams& p) {
            std::string name = p.fFontName;
            float size = p.fSize;
            ConvertFontWithFontManager(name, size);
            p.SetFontName(name);
            p.SetFontSize(size);
        });
}

bool IsTextHidden(CDocument* document, bool activeLayerOnly)
{
    if (!document)
        return false;
    if (activeLayerOnly) {
        Layer* active = document->GetActiveLayer();
        return active && active->IsTextHidden();
    }
    return document->IsHideText();
}

bool IsTextShown(CDocument* document)
{
    return !document || !document->IsHideText();
}

// A document without layers gives true, since no layer contradicts it.
bool AllLayersHideText(CDocument* document)
{
    if (!document)
        return false;
    for (Layer* l = document->GetFirstLayer(); l; l = l->GetNext())
        if (!l->IsTextHidden())
            return false;
    return true;
}

void ToggleTextVisibility(CDocument* document, bool activeLayerOnly)
{
    if (!document)
        return;
    PerformUndoInfoOnLayer(document->GetActiveLayer(),
        new ToggleTextUndoInfo(document,
            activeLayerOnly ? ToggleTextUndoInfo::kActiveLayer : ToggleTextUndoInfo::kAllLayers));
}

// The hook is shared by all documents; passing null removes it.
void SetHideClippedTextBoundsPreference(HideClippedTextBoundsPreference hook)
{
    gClippedPreference = hook;
}

// Applied directly, with no undo record. The document is changed before the hook runs and before
// the texts are invalidated, so both find the new setting in place.
void ToggleHideClippedTextBounds(CDocument* document)
{
    if (!document)
        return;
    const bool hide = !document->IsHideClippedTextBounds();
    document->SetHideClippedTextBounds(hide);
    if (gClippedPreference)
        gClippedPreference(hide);
    for (Layer* l = document->GetFirstLayer(); l; l = l->GetNext())
        for (CQLShape* s = l->GetFirstShape(); s; s = s->fNext)
            if (AsText(s))
                s->Invalidate();
}

// Makes a text box from the given rectangle, or a default-sized box placed from it when it is too
// small; the caller receives a newly allocated shape. Font measurements and fixed margins are
// divided by the drawing scale, so at scale 2 a margin of 6 takes 3 units of the rectangle.
CQLText* NewTextShapeInRect(
    const CoordRect& rect, const TextParams& params, float textScale, float drawingScale)
{
    const double s = drawingScale > 0 ? drawingScale : 1.0;
    const double pointSize = double(params.fSize) * (textScale > 0 ? textScale : 1.0);
    const Font font = Font::SystemFont(pointSize > 0 ? pointSize : 12);
    const FontMetrics metrics = FontMetrics::For(font);
    const double lineHeight = metrics.LineHeight();
    const double advance = QFontMetricsF(font.ToQFont()).maxWidth();
    CoordRect r = rect;
    const double height = double(rect.bottom) - rect.top;
    const double width = double(rect.right) - rect.left;
    uint8_t mode = 1;
    // Less than one line high or narrower than 5 / s; a reversed rectangle, with its negative
    // extent, lands here too.
    if (height < lineHeight / s || width < 5 / s) {
        mode = 0;
        double left = double(rect.left) - 3 / s;
        // With s 1, advance 20, line height 14, ascent 11 and an empty rectangle at left 100, top
        // 50, the width is 31, left 97, top 36 and bottom 70, so the box spans 97 to 128.
        const double newWidth = 6 / s + 5 / s + advance / s;
        double top = rect.top;
        if (height == 0)
            top -= metrics.ascent / s;
        const double bottom = double(rect.bottom) + 6 / s + lineHeight / s;
        top -= 3 / s;
        // The width stays the same and only the left edge moves: in that example alignment 1 gives
        // 84.5 to 115.5, centred on 100, and alignment -1 gives 72 to 103.
        if (params.fHorizontalAlignment == 1)
            left -= (5 / s + advance / s) / 2;
        else if (params.fHorizontalAlignment == -1)
            left -= 5 / s + advance / s;
        r = CoordRect(float(top), float(left), float(bottom), float(left + newWidth));
    }
    return new CQLText(r, params, mode);
}
