#pragma once

#include "engine/document/ColorInfo.h"

#include <vector>

class LStream;

// A colour list as files, the preferences and the bundle's palette hold it: with the presence
// word, a 64-bit word first (0: no list); a signed 16-bit count; for version 7 and earlier
// seven more 16-bit words, and four entries fewer than counted (none for a count below 4).
// Each entry read is appended to the palette; a short stream throws -19.
void ReadColorListFromStream(
    LStream& stream, std::vector<ColorInfo>& palette, int version, bool withPresenceWord);
