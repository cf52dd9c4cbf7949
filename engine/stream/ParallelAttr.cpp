/*
 * Copies a band's fill, width and style bytes, or unpacks them from a legacy record. Both copy
 * paths leave the reserved field 0.
 */
#include "engine/stream/ParallelAttr.h"

ParallelAttr::ParallelAttr(const ParallelAttr& other)
    : fFillModel(other.fFillModel)
    , fWidth(other.fWidth)
    , fAlignment(other.fAlignment)
    , fEndCaps(other.fEndCaps)
    , fCorner(other.fCorner)
    , fExtraFlags(other.fExtraFlags)
    , fReserved(0)
{
}

ParallelAttr& ParallelAttr::operator=(const ParallelAttr& other)
{
    const ParallelAttr copy(other);
    fFillModel = copy.fFillModel;
    fWidth = copy.fWidth;
    fAlignment = copy.fAlignment;
    fEndCaps = copy.fEndCaps;
    fCorner = copy.fCorner;
    fExtraFlags = copy.fExtraFlags;
    fReserved = 0;
    return *this;
}

ParallelAttr::ParallelAttr(
    const LegacyParallelAttr& legacy, const void* colorEntries, uint64_t entryCount)
{
    fFillModel.InitFromLegacy(legacy.fFillCode, colorEntries, entryCount);
    // 0x18000 becomes 1.5; the division is done in single precision.
    fWidth = double(float(legacy.fWidth) / 65536.0f);
    fAlignment = int8_t(legacy.fFlags & 0x3);
    fEndCaps = int8_t((legacy.fFlags >> 2) & 0xF);
    // The uint8_t cast drops bits 14 and 15. Flags 0x49 unpack to alignment 1, end caps 2 and
    // corner 1.
    fCorner = int8_t(uint8_t(legacy.fFlags >> 6));
}
