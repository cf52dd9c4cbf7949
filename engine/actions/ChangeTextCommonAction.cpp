/*
 * Applies one text command to a shape, in one of two modes chosen by fRecording. Recording makes
 * the change and appends an Entry to fLog with the old value or the old styled text. Otherwise the
 * commands that replace text exchange the shape's styled text with fSaved, and the others set
 * fValue as usual without logging. For such an exchange fSaved must be filled before the visit, or
 * the text stays as it is.
 */
#include "engine/actions/ChangeTextCommonAction.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/text/CQLText.h"
#include "engine/shapes/DataWrapper.h"

namespace {

// Puts the saved styled text in and keeps the current one, so that each call swaps.
void SwapStyledText(CQLFontInterface* font, std::unique_ptr<DataWrapper>& saved)
{
    if (!font || !saved)
        return;
    // The copy has to come before the replacement. With B in the shape and A saved, one call
    // leaves A in the shape and B saved, and the next call reverses that.
    std::unique_ptr<DataWrapper> current = font->CopyStyledText();
    font->ReplaceStyledText(saved.get(), true);
    saved = std::move(current);
}

} // namespace

ChangeTextCommonAction::ChangeTextCommonAction(int16_t cmd, Layer* layer)
    : DestructiveAction(cmd, layer)
{
}

ChangeTextCommonAction::~ChangeTextCommonAction() = default;

ChangeTextAction::ChangeTextAction(int16_t cmd, Layer* layer)
    : ChangeTextCommonAction(cmd, layer)
{
}

bool ChangeTextAction::SwapsText(int16_t cmd)
{
    return cmd == kFontPanelAttributes || cmd == kCase || cmd == kUnderline;
}

int ChangeTextAction::ApplyToShape(CQLShape* shape)
{
    auto* text = dynamic_cast<CQLText*>(shape);
    if (!text)
        return 0;
    auto* font = static_cast<CQLFontInterface*>(text->QueryInterface(CQLText::kFontInterfaceKind));
    if (!fRecording && SwapsText(fCmd)) {
        if ((fCmd == kCase) && !text->fEditing)
            text->Invalidate();
        SwapStyledText(font, fSaved);
        text->InvalidateChain(true);
        return 0;
    }
    Entry entry;
    entry.fShape = text;
    entry.fAfter = fValue;
    // Copied before the switch below changes the text; the other commands note a plain number in
    // fBefore instead.
    if (fRecording && SwapsText(fCmd))
        entry.fText = text->CopyStyledText();
    switch (fCmd) {
    case kFontPanelAttributes:
        text->ConvertAttributesWithFontManager();
        break;
    case kCase:
        if (!text->fEditing)
            text->Invalidate();
        // Values other than 2, 3 and 4 leave the letters unchanged.
        if (fValue == 2)
            text->MakeUppercase();
        else if (fValue == 3)
            text->MakeLowercase();
        else if (fValue == 4)
            text->Capitalize();
        break;
    case kVerticalAlignment:
        entry.fBefore = text->GetVerticalAlignment();
        text->SetVerticalAlignment(int16_t(fValue));
        break;
    case kHorizontalAlignment:
        entry.fBefore = text->GetHorizontalAlignment();
        text->SetHorizontalAlignment(int16_t(fValue));
        break;
    case kLineSpacing:
        if (!text->fEditing)
            text->Invalidate();
        entry.fBefore = text->GetLineSpacing();
        text->SetLineSpacing(fValue);
        break;
    case kUnderline:
        // Just the bit of value 4 counts: 5 turns underlining on, 3 turns it off.
        text->SetUnderline((fValue & 4) != 0);
        break;
    case kMirror:
        entry.fBefore = text->IsMirrored() ? 1 : 0;
        // Only the low byte of fValue is read, and the log gets a plain 0 or 1.
        entry.fAfter = uint8_t(fValue) ? 1 : 0;
        text->SetFlipFlags(uint8_t(fValue) ? 1 : 0);
        break;
    default:
        break;
    }
    if (fRecording)
        fLog.push_back(std::move(entry));
    text->Invalidate();
    return 0;
}

ChangeFontAction::ChangeFontAction(Layer* layer)
    : ChangeTextCommonAction(kCommand, layer)
{
}

int ChangeFontAction::ApplyToShape(CQLShape* shape)
{
    auto* font = shape
        ? static_cast<CQLFontInterface*>(shape->QueryInterface(CQLText::kFontInterfaceKind))
        : nullptr;
    if (!font)
        return 0;
    // Invalidated before and after the change, since the new font may cover a different area.
    shape->Invalidate();
    if (fRecording) {
        Entry entry;
        entry.fShape = shape;
        entry.fAfter = fValue;
        // Must precede ConvertFonts, so that the entry keeps the old text.
        entry.fText = font->CopyStyledText();
        fLog.push_back(std::move(entry));
        font->ConvertFonts();
    } else {
        SwapStyledText(font, fSaved);
    }
    shape->Invalidate();
    return 0;
}
