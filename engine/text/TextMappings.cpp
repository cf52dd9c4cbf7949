/*
 * Translates alignment and line spacing between stored integer codes and platform values, keeping
 * no state. Left, centre and right survive a round trip, but spacing code 127 becomes multiple 0
 * and comes back as -3.
 */
#include "engine/text/TextMappings.h"

TextAlignment TextAlignmentFromCode(int code)
{
    switch (code) {
    case -1:
        return TextAlignment::Right;
    case 1:
        return TextAlignment::Center;
    default:
        return TextAlignment::Left;
    }
}

int16_t AlignmentCodeFromNSTextAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return -1;
    case TextAlignment::Center:
        return 1;
    default:
        return 0;
    }
}

double LineHeightMultipleFromCode(int code)
{
    switch (code) {
    case -2:
        return 1.5;
    case -1:
        return 2.0;
    default:
        return 0;
    }
}

int32_t LineSpacingCodeFromMultiple(double multiple)
{
    // The comparisons are exact, which works because 1.5 and 2.0 have exact binary forms.
    if (multiple == 1.5)
        return -2;
    if (multiple == 2.0)
        return -1;
    if (multiple == 0 || multiple == 1)
        return -3;
    return 127;
}
