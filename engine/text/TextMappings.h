#pragma once

#include "platform/text/ParagraphStyle.h"

#include <cstdint>

// The engine's text codes and the platform's paragraph values.
// -1 right, 1 centre, any other code left.
TextAlignment TextAlignmentFromCode(int code);
// Right -1, centre 1, every other alignment 0.
int16_t AlignmentCodeFromNSTextAlignment(TextAlignment alignment);
// -2 one and a half, -1 double, any other code 0 (single).
double LineHeightMultipleFromCode(int code);
// Exactly 1.5 -2, exactly 2 -1, 0 or 1 -3, anything else 127.
int32_t LineSpacingCodeFromMultiple(double multiple);
