/*
 * Tells which modifier keys are down by testing one flag of the provider's current state, asked
 * anew at each call, and builds a text in which one part has its own font and colour.
 */
#include "ui/controls/QLExtensions.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"

namespace {

bool Held(quint64 flag)
{
    return AppKitServices::modifierKeys().currentModifierFlags() & flag;
}

} // namespace

namespace CurrentModifiers {

bool hasCommandModifier()
{
    return Held(ModifierFlag::Command);
}

bool hasControlModifier()
{
    return Held(ModifierFlag::Control);
}

bool hasShiftModifier()
{
    return Held(ModifierFlag::Shift);
}

bool hasOptionModifier()
{
    return Held(ModifierFlag::Option);
}

} // namespace CurrentModifiers

AttributedString attributedStringFromString(const QString& text, const QString& withHeaderString,
    const Font& headerFont, const std::optional<TextColor>& headerColor)
{
    AttributedString styled(text);
    // An empty header would be found at position 0, so it is ruled out before the search.
    if (withHeaderString.isEmpty())
        return styled;
    const qsizetype at = text.indexOf(withHeaderString);
    if (at < 0)
        return styled;
    // For "Name: Ann" with the header "Name:" the range is position 0, length 5.
    const TextRange range {at, withHeaderString.size()};
    styled.SetFont(range, headerFont);
    if (headerColor)
        styled.SetForegroundColor(range, headerColor);
    return styled;
}
