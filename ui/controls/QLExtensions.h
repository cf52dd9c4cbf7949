#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QString>

#include <optional>

// Small additions the panels share: the keyboard's modifier keys held now (an event's own
// keys are ToolEvent's), the system version test and a header styled inside a text.

namespace CurrentModifiers {
bool hasCommandModifier();
bool hasControlModifier();
bool hasShiftModifier();
bool hasOptionModifier();
} // namespace CurrentModifiers

namespace ProcessInfo {
// Whether the system is version 10.14 of the other platform: never here.
constexpr bool isRunningOn_OS_X_Mojave()
{
    return false;
}
} // namespace ProcessInfo

// A copy of the text without attributes whose first occurrence of the header takes the
// header's font, and its colour when one is given. The header is not added.
AttributedString attributedStringFromString(const QString& text, const QString& withHeaderString,
    const Font& headerFont, const std::optional<TextColor>& headerColor);
