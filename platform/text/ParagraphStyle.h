#pragma once

// How a paragraph is aligned, numbered as the platform text alignments are.
enum class TextAlignment : int { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

// The paragraph attributes the text keeps: the alignment and the line-height multiple
// (0 is the default single spacing; any other value multiplies each line's natural height).
struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    double lineHeightMultiple = 0;

    // The default paragraph style: natural alignment, single spacing.
    static ParagraphStyle Default() { return {}; }

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};
