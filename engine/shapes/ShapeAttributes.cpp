/*
 * Builds an attribute snapshot whose pen, fills and flags start at zero.
 */
#include "engine/shapes/ShapeAttributes.h"

#include <cstring>

namespace {
FillModel ZeroFill()
{
    FillModel fill(0, 0, 0.0f, 0.0f);
    // Set separately because the constructor arguments above do not include it.
    fill.fFillReserved = 0;
    return fill;
}
} // namespace

ShapeAttributes::ShapeAttributes()
    : fPenStyle(0)
    , fFillModel(ZeroFill())
    , fMixed(0)
    , fSkip(0)
    , fHasParallelAttr(0)
{
    // The pen model carries its own fill, dash and end cap values, which are cleared one by one
    // here.
    fPenModel.SetFillModel(ZeroFill());
    fPenModel.fWidth = 0;
    fPenModel.fEndCap[0] = fPenModel.fEndCap[1] = 0;
    fPenModel.fAlignment = 0;
    std::memset(fPenModel.fDash.seg, 0, sizeof fPenModel.fDash.seg);
    fPenModel.fEndCapRatio[0] = fPenModel.fEndCapRatio[1] = 0;
    fParallelAttr.fFillModel = ZeroFill();
}
