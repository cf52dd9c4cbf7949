/*
 * Supplies the attribute-specific half of the pen and fill records: each constructor fills the
 * value list, and Read and Write connect the shared swap to one pair of shape accessors. It also
 * holds the group expansion and the template code that needs the full shape class.
 */
#include "engine/undo/ChangeFillPenUndoInfo.h"

#include "engine/shapes/CQLShape.h"

namespace {

constexpr int kGroupShapeType = 51;

// Recurses before appending, so a group holding a line and an inner group with a circle gives
// line, circle, inner group, outer group. Null entries are dropped, so the swap can use every
// shape unchecked.
void AppendExpanded(CQLShape* shape, TDynamicArray<CQLShape*>& out)
{
    if (!shape)
        return;
    if (shape->fShapeType == kGroupShapeType) {
        const long count = shape->GetShapeCount();
        for (long i = 0; i < count; ++i)
            AppendExpanded(shape->GetShape(i), out);
    }
    out.Append(shape);
}

// Gathers the pen's separate colour fields into a fill, the form SetPenFillModel takes. The
// reserved field is copied on its own because it isn't among the constructor arguments used here.
FillModel PenColourPart(const PenModel& pen)
{
    FillModel fill(
        pen.fFillType, pen.fFillIndex, RGBAColor {pen.fRed, pen.fGreen, pen.fBlue, pen.fOpacity});
    fill.fFillReserved = pen.fFillReserved;
    return fill;
}

} // namespace

ChangeFillPenUndoInfo::ChangeFillPenUndoInfo()
    : UndoInfo(nullptr)
{
}

// Appends without clearing, so a second call would add the shapes again and leave the values out
// of step.
void ChangeFillPenUndoInfo::Expand(const TDynamicArray<CQLShape*>& shapes)
{
    for (CQLShape* shape : shapes)
        AppendExpanded(shape, fShapes);
}

// Defined here because calling into the shape needs its full class, which this file includes.
template <typename Value>
void SwapFillPenUndoInfo<Value>::InvalidateShape(CQLShape* shape)
{
    shape->Invalidate();
}

// The header shows only the declaration of InvalidateShape, so each value type needs its
// instantiation here; a record with a new type would otherwise fail to link.
template class SwapFillPenUndoInfo<FillModel>;
template class SwapFillPenUndoInfo<float>;
template class SwapFillPenUndoInfo<DashStyle>;
template class SwapFillPenUndoInfo<int32_t>;
template class SwapFillPenUndoInfo<uint8_t>;

ChangeFillModelUndoInfo::ChangeFillModelUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, const FillModel& fill)
{
    Fill(shapes, fill);
    // Runs after Fill because it works on the expanded list. A shape at opacity 0.5 given an
    // opaque red fill gets red at 0.5.
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i)
        fValues[i].fOpacity = fShapes[i]->GetFillOpacity();
}

FillModel ChangeFillModelUndoInfo::Read(CQLShape* shape)
{
    return shape->GetFillModel();
}

void ChangeFillModelUndoInfo::Write(CQLShape* shape, const FillModel& value)
{
    shape->SetFillModel(value);
}

ChangeFillOpacityUndoInfo::ChangeFillOpacityUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, float opacity)
{
    Fill(shapes, opacity);
}

float ChangeFillOpacityUndoInfo::Read(CQLShape* shape)
{
    return shape->GetFillOpacity();
}

void ChangeFillOpacityUndoInfo::Write(CQLShape* shape, const float& value)
{
    shape->SetFillOpacity(value);
}

ChangePenFillModelUndoInfo::ChangePenFillModelUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, const FillModel& penColor)
{
    Fill(shapes, penColor);
    // Replaces the opacity in the given colour by each shape's own, so the swap changes the colour
    // alone.
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i)
        fValues[i].fOpacity = fShapes[i]->GetPenOpacity();
}

FillModel ChangePenFillModelUndoInfo::Read(CQLShape* shape)
{
    // Only the colour part is saved, so undo leaves a pen's width and dash as they are at that
    // moment.
    return PenColourPart(shape->GetPenModel());
}

void ChangePenFillModelUndoInfo::Write(CQLShape* shape, const FillModel& value)
{
    shape->SetPenFillModel(value);
}

ChangePenOpacityUndoInfo::ChangePenOpacityUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, float opacity)
{
    Fill(shapes, opacity);
}

float ChangePenOpacityUndoInfo::Read(CQLShape* shape)
{
    return shape->GetPenOpacity();
}

void ChangePenOpacityUndoInfo::Write(CQLShape* shape, const float& value)
{
    shape->SetPenOpacity(value);
}

ChangePenWidthUndoInfo::ChangePenWidthUndoInfo(const TDynamicArray<CQLShape*>& shapes, float width)
{
    Fill(shapes, width);
}

float ChangePenWidthUndoInfo::Read(CQLShape* shape)
{
    return shape->GetPenWidth();
}

void ChangePenWidthUndoInfo::Write(CQLShape* shape, const float& value)
{
    shape->SetPenWidth(value);
}

ChangePenDashUndoInfo::ChangePenDashUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, const DashStyle& dash)
{
    Fill(shapes, dash);
}

DashStyle ChangePenDashUndoInfo::Read(CQLShape* shape)
{
    return shape->GetPenDash();
}

void ChangePenDashUndoInfo::Write(CQLShape* shape, const DashStyle& value)
{
    shape->SetPenDash(value);
}

ChangePenBorderPositionUndoInfo::ChangePenBorderPositionUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, int position)
{
    Fill(shapes, int32_t(position));
}

int32_t ChangePenBorderPositionUndoInfo::Read(CQLShape* shape)
{
    return shape->GetBorderPosition();
}

void ChangePenBorderPositionUndoInfo::Write(CQLShape* shape, const int32_t& value)
{
    shape->SetBorderPosition(value);
}

ChangePenEndCapUndoInfo::ChangePenEndCapUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, int kind, int whichEnd)
    : fWhichEnd(whichEnd)
{
    // The kind is cut to eight bits to fit the value type; 0 to 255 pass unchanged.
    Fill(shapes, uint8_t(kind));
}

uint8_t ChangePenEndCapUndoInfo::Read(CQLShape* shape)
{
    // Read and Write must test fWhichEnd alike, or the swap would save one end's mark and
    // overwrite the other's.
    return uint8_t(fWhichEnd ? shape->GetPenEndCap1() : shape->GetPenEndCap2());
}

void ChangePenEndCapUndoInfo::Write(CQLShape* shape, const uint8_t& value)
{
    if (fWhichEnd)
        shape->SetPenEndCap1(value);
    else
        shape->SetPenEndCap2(value);
}

ChangePenEndCapRatioUndoInfo::ChangePenEndCapRatioUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, int whichEnd, float ratio)
    : fWhichEnd(whichEnd)
{
    Fill(shapes, ratio);
}

float ChangePenEndCapRatioUndoInfo::Read(CQLShape* shape)
{
    // The ratio follows the same choice of end as the mark itself: non-zero selects the first.
    return fWhichEnd ? shape->GetPenEndCap1Ratio() : shape->GetPenEndCap2Ratio();
}

void ChangePenEndCapRatioUndoInfo::Write(CQLShape* shape, const float& value)
{
    if (fWhichEnd)
        shape->SetPenEndCap1Ratio(value);
    else
        shape->SetPenEndCap2Ratio(value);
}
