/*
 * Fills, unpacks and compares the record that says how an area is painted. The constructors take
 * ready values, while InitFromLegacy splits a packed code and may look its colour up in a list.
 * The comparisons of floats are exact, with no tolerance.
 */
#include "engine/stream/FillModel.h"

#include <cstring>

FillModel::FillModel(const FillModel& other)
    : fRed(other.fRed)
    , fGreen(other.fGreen)
    , fBlue(other.fBlue)
    , fOpacity(other.fOpacity)
    , fFillType(other.fFillType)
    , fFillIndex(other.fFillIndex)
    , fFillReserved(0)
{
}

FillModel::FillModel(int type, int index, const RGBAColor& color)
    : fRed(color.red)
    , fGreen(color.green)
    , fBlue(color.blue)
    , fOpacity(color.alpha)
    , fFillType(type)
    , fFillIndex(index)
{
}

FillModel::FillModel(int type, int index, float grey, float opacity)
    : fRed(grey)
    , fGreen(grey)
    , fBlue(grey)
    , fOpacity(opacity)
    , fFillType(type)
    , fFillIndex(index)
{
}

void FillModel::InitFromLegacy(int32_t code, const void* colorEntries, uint64_t entryCount)
{
    const int kind = int(uint32_t(code) & 0xFFFF);
    // The code 0x00030001 splits into kind 1 and index 3, whose entry begins at byte 60 of the
    // list.
    const int index = int16_t(uint16_t(uint32_t(code) >> 16));
    fRed = fGreen = fBlue = 0;
    fOpacity = 1;
    fFillReserved = 0;
    fFillIndex = index;
    switch (kind) {
    case 1:
        if (index == 0) {
            fFillType = 0;
            break;
        }
        fFillType = 1;
        // Outside the list, or without one, the fill stays type 1 with the black set above.
        if (index >= 1 && uint64_t(index) <= entryCount && colorEntries) {
            const auto* entry
                = static_cast<const uint8_t*>(colorEntries) + (index - 1) * kColorEntrySize;
            // Entries of 30 bytes can leave the floats unaligned, so they are copied rather than
            // read through a pointer.
            std::memcpy(&fRed, entry + 8, sizeof(float));
            std::memcpy(&fGreen, entry + 12, sizeof(float));
            std::memcpy(&fBlue, entry + 16, sizeof(float));
        }
        break;
    case 2:
        fFillType = 2;
        break;
    case 3:
        fFillType = 1;
        // The index serves as a percentage of black here: 25 gives a grey of 0.75.
        fRed = fGreen = fBlue = float(100 - index) / 100;
        break;
    default:
        fFillType = 0;
        break;
    }
}

bool FillModel::IsWhite() const
{
    return fFillType == 1 && fRed == 1 && fGreen == 1 && fBlue == 1;
}

bool FillModel::operator==(const FillModel& o) const
{
    return fFillType == o.fFillType && fFillIndex == o.fFillIndex && fOpacity == o.fOpacity
        && fRed == o.fRed && fGreen == o.fGreen && fBlue == o.fBlue;
}
