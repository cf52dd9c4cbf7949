/*
 * Implements the pen operations that need conversion or care with the reserved field. Widths and
 * ratios are forced into range before they are narrowed to 16 bits, and the colour part is
 * exchanged with a fill model field by field.
 */
#include "engine/stream/PenModel.h"

#include <cmath>

namespace {

int16_t PercentOf(float ratio)
{
    // 0.125 gives 12.5 and is stored as 13; -0.125 gives -13. Adding slightly less than a half
    // keeps a value just below .5 from rounding up.
    const float percent = ratio * 100.0f;
    const float rounded = std::trunc(percent + std::copysign(0.49999997f, percent));
    // NaN is the one value unequal to itself; it must not reach the integer cast.
    if (!(rounded == rounded))
        return 0;
    if (rounded >= 32767.0f)
        return 32767;
    if (rounded <= -32768.0f)
        return -32768;
    return int16_t(rounded);
}

} // namespace

PenModel::PenModel(const PenModel& other)
    : fRed(other.fRed)
    , fGreen(other.fGreen)
    , fBlue(other.fBlue)
    , fOpacity(other.fOpacity)
    , fFillType(other.fFillType)
    , fFillIndex(other.fFillIndex)
    , fFillReserved(0)
    , fAlignment(other.fAlignment)
    , fWidth(other.fWidth)
    , fDash(other.fDash)
    , fEndCap {other.fEndCap[0], other.fEndCap[1]}
    , fEndCapRatio {other.fEndCapRatio[0], other.fEndCapRatio[1]}
{
}

PenModel::PenModel(int type, int index, float grey, float opacity)
    : fRed(grey)
    , fGreen(grey)
    , fBlue(grey)
    , fOpacity(opacity)
    , fFillType(type)
    , fFillIndex(index)
{
}

float PenModel::GetEffectiveWidth(int16_t* truncated) const
{
    float width = float(fWidth);
    // The negated test also turns a NaN width into 1.
    if (!(width >= 1.0f))
        width = 1.0f;
    if (truncated) {
        // A width of 40000 is returned whole but reported as 32767 here.
        if (width >= 32767.0f)
            *truncated = 32767;
        else
            *truncated = int16_t(width);
    }
    return width;
}

void PenModel::SetFillModel(const FillModel& fill)
{
    fRed = fill.fRed;
    fGreen = fill.fGreen;
    fBlue = fill.fBlue;
    fOpacity = fill.fOpacity;
    fFillType = fill.fFillType;
    fFillIndex = fill.fFillIndex;
    // The reserved value is carried over, unlike in the copy constructor, so pens that compare
    // equal may still fail HasSameBytes.
    fFillReserved = fill.fFillReserved;
}

void PenModel::SetDashed(bool dashed)
{
    if (!dashed)
        fDash = DashStyle {};
}

void PenModel::SetEndCaps(int first, int second)
{
    SetEndCap1(first);
    SetEndCap2(second);
}

void PenModel::SetEndCap1Ratio(float ratio)
{
    fEndCapRatio[0] = PercentOf(ratio);
}

void PenModel::SetEndCap2Ratio(float ratio)
{
    fEndCapRatio[1] = PercentOf(ratio);
}

bool PenModel::IsDifferent(const PenModel& other) const
{
    const PenModel copy(other);
    return !(*this == copy);
}
