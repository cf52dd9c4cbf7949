/*
 * Connects the window layer's text and dimension hooks to the engine functions that do the work.
 * Text commands, menu states and queries arrive as names and are looked up in three tables, each
 * with one common signature. The other hooks are set directly, without a name lookup. Everything
 * is stored in the shared DocumentCommandEntries, so installing again simply assigns the same
 * hooks.
 */
#include "shell/TextDimensionCommandEntries.h"

#include "app/view/DocumentWindowServices.h"
#include "engine/document/CDocument.h"
#include "engine/undo/DimensionArrowCommands.h"
#include "engine/undo/TextCommands.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QHash>

namespace {

using TextCommand = void (*)(Layer*, int argument);
using TextMenuState = bool (*)(Layer*, int argument, bool* enabled);
using TextQuery = bool (*)(Layer*);

// The lambdas capture nothing, so they convert to plain function pointers and give functions with
// different parameters one signature. Commands without a parameter ignore the argument; the two
// alignments narrow it to 16 bits, so it has to lie between -32768 and 32767.
const QHash<QString, TextCommand>& TextCommands()
{
    static const QHash<QString, TextCommand> commands {
        {QStringLiteral("ApplyTextHorizontalAlignment"),
            [](Layer* l, int a) { ApplyTextHorizontalAlignment(l, int16_t(a)); }},
        {QStringLiteral("ApplyTextVerticalAlignment"),
            [](Layer* l, int a) { ApplyTextVerticalAlignment(l, int16_t(a)); }},
        {QStringLiteral("ApplyTextSpacing"), [](Layer* l, int a) { ApplyTextSpacing(l, a); }},
        {QStringLiteral("ToggleUnderline"), [](Layer* l, int) { ToggleUnderline(l); }},
        {QStringLiteral("ApplyTextCase"), [](Layer* l, int a) { ApplyTextCase(l, a); }},
        {QStringLiteral("ToggleFlipText"), [](Layer* l, int) { ToggleFlipText(l); }},
        {QStringLiteral("ApplyFontAttributesChange"),
            [](Layer* l, int) { ApplyFontPanelAttributes(l); }},
        {QStringLiteral("SelectAllText"), [](Layer* l, int) { SelectAllText(l); }},
        {QStringLiteral("CreateTextOutlines"), [](Layer* l, int) { CreateTextOutlines(l); }},
    };
    return commands;
}

// Each function returns whether the item is checked and writes whether it is enabled through the
// pointer.
const QHash<QString, TextMenuState>& TextMenuStates()
{
    static const QHash<QString, TextMenuState> states {
        {QStringLiteral("GetTextAlignmentMenuState"),
            [](Layer* l, int a, bool* e) { return GetTextAlignmentMenuState(l, int16_t(a), e); }},
        {QStringLiteral("GetVerticalAlignmentMenuState"),
            [](Layer* l, int a, bool* e) {
                return GetVerticalAlignmentMenuState(l, int16_t(a), e);
            }},
        {QStringLiteral("GetTextSpacingMenuState"),
            [](Layer* l, int a, bool* e) { return GetTextSpacingMenuState(l, a, e); }},
        {QStringLiteral("GetUnderlineMenuState"),
            [](Layer* l, int, bool* e) { return GetUnderlineMenuState(l, e); }},
        {QStringLiteral("GetFlipTextMenuState"),
            [](Layer* l, int, bool* e) { return GetFlipTextMenuState(l, e); }},
    };
    return states;
}

// These already have the common signature and need no wrapper.
const QHash<QString, TextQuery>& TextQueries()
{
    static const QHash<QString, TextQuery> queries {
        {QStringLiteral("SelectionHasText"), SelectionHasText},
        {QStringLiteral("HasTextShapes"), HasTextShapes},
        {QStringLiteral("CanCreateTextOutlines"), CanCreateTextOutlines},
    };
    return queries;
}

} // namespace

void InstallTextDimensionCommandEntries()
{
    DocumentCommandEntries& entries = DocumentCommandEntries::shared();

    // The text commands need a layer; an unknown name does nothing.
    entries.textCommand = [](Layer* layer, const QString& command, int argument) {
        // value() gives a null pointer for a name that is not in the table, which the test below
        // catches.
        const TextCommand run = TextCommands().value(command);
        if (layer && run)
            run(layer, argument);
    };
    entries.textMenuState = [](Layer* layer, const QString& query, int argument, bool* enabled) {
        // Both start as false, so a missing layer or an unknown query shows the item unchecked and
        // disabled.
        bool on = false;
        bool isEnabled = false;
        if (const TextMenuState state = TextMenuStates().value(query); layer && state)
            on = state(layer, argument, &isEnabled);
        // The caller may pass null when only the check mark matters; the state function above
        // still gets a valid pointer, to the local variable.
        if (enabled)
            *enabled = isEnabled;
        return int(on ? ControlState::On : ControlState::Off);
    };
    entries.textQuery = [](Layer* layer, const QString& query) {
        const TextQuery ask = TextQueries().value(query);
        // The layer and the pointer are tested before the call, so a missing layer or an unknown
        // name answers false.
        return layer && ask && ask(layer);
    };

    entries.toggleTextVisibility = [](CDocument* document, bool activeLayerOnly) {
        if (document)
            ToggleTextVisibility(document, activeLayerOnly);
    };
    entries.isTextHidden = IsTextHidden;
    // Highlight Clipped Text: disabled while every layer hides its text, checked while the
    // clipped bounds are not hidden.
    entries.allLayersShowText = AllLayersHideText;
    // Without a document the answer is false, so the item is unchecked.
    entries.isTextShown
        = [](CDocument* document) { return document && !document->IsHideClippedTextBounds(); };

    // Assigned without a wrapper, so arguments reach the engine unchanged and any check on them is
    // left to these functions.
    entries.setDimensionModeType = SetDimensionModeType;
    entries.setDimensionStartArrow = SetDimensionStartArrow;
    entries.setDimensionEndArrow = SetDimensionEndArrow;
}
