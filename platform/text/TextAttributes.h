#pragma once

#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"

#include <optional>

// An sRGB colour with alpha, components 0...1.
struct TextColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const TextColor&, const TextColor&) = default;
};

// The attributes of one character. Each may be absent: an absent font draws as
// DefaultFont(), an absent colour as opaque black, an absent paragraph style as
// ParagraphStyle::Default(); underline 0 is none, 1 a single line.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<TextColor> foregroundColor;
    int underlineStyle = 0;
    std::optional<ParagraphStyle> paragraphStyle;

    // The font drawn when a character has none (Font::SystemFont(12)).
    static Font DefaultFont();

    Font EffectiveFont() const { return font ? *font : DefaultFont(); }
    TextColor EffectiveColor() const { return foregroundColor ? *foregroundColor : TextColor {}; }
    ParagraphStyle EffectiveParagraphStyle() const
    {
        return paragraphStyle ? *paragraphStyle : ParagraphStyle::Default();
    }

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// The attributes one can ask about separately; the effective range of one of them runs over
// the neighbouring characters whose value of that attribute is equal.
enum class TextAttributeKind : int { Font, ForegroundColor, Underline, ParagraphStyle };
