/*
 * Clones each visited shape, then walks the clone and its source in parallel to add the copies to
 * the destination layer, record the source-to-copy pairs and place the datums. The pairs let later
 * steps find the copy of a given source.
 */
#include "engine/actions/DuplicateAction.h"

#include "engine/shapes/CQLShape.h"

#include <algorithm>

// For a repeated source the list gains another pair, but the map keeps the first copy, since
// emplace doesn't overwrite.
void AddShapeMapping(DuplicateParams& params, CQLShape* source, CQLShape* copy)
{
    params.fPairs.emplace_back(source, copy);
    params.fCopyOf.emplace(source, copy);
}

CQLShape* LookupShapeMapping(const DuplicateParams& params, const CQLShape* shape)
{
    auto it = params.fCopyOf.find(shape);
    return it == params.fCopyOf.end() ? nullptr : it->second;
}

// The parameters are copied, so pairs recorded during the run are found in fParams, not in the
// caller's object.
DuplicateAction::DuplicateAction(Layer* src, Layer* dest, const DuplicateParams& params)
    : NonDestructiveAction(kCommand, src, dest)
    , fParams(params)
{
}

namespace {

constexpr int32_t kBitmapTypeId = 48;
constexpr int32_t kDimensionTextTypeId = 79;

} // namespace

int DuplicateAction::ApplyToShape(CQLShape* shape)
{
    CQLShape* copy = shape ? shape->Clone(this) : nullptr;
    if (!copy)
        return 1;
    SetUpCopy(copy, shape);
    fDuplicates.Append(copy);
    return 0;
}

void DuplicateAction::SetUpCopy(CQLShape* copy, CQLShape* source)
{
    if (!copy || !source)
        return;
    if (!fParams.fDoNotAdd && fDestLayer) {
        int flags = Layer::kAddInFront | Layer::kAddKeepSelection | Layer::kAddInvalidate;
        if (fParams.fSelect)
            flags |= Layer::kAddSelect;
        if (!fParams.fInvalidate)
            flags |= 0x20;
        fDestLayer->AddShape(copy, nullptr, flags, true);
    }
    if (source->fShapeType != kBitmapTypeId && !LookupShapeMapping(fParams, source))
        AddShapeMapping(fParams, source, copy);
    if (source->fShapeType != kDimensionTextTypeId) {
        CoordPoint datum = source->GetDatum();
        // An equal ratio or a zero denominator skips this step. With ratio 1:2, factor 3 and
        // offset 1, a datum coordinate of 10 becomes 5, then 15, then 16.
        if (fParams.fRatio.fN != fParams.fRatio.fD && fParams.fRatio.fD != 0) {
            const float r = float(fParams.fRatio.fN) / float(fParams.fRatio.fD);
            datum = CoordPoint(datum.v * r, datum.h * r);
        }
        if (fParams.fFactor != 0)
            datum = CoordPoint(float(datum.v * fParams.fFactor), float(datum.h * fParams.fFactor));
        copy->SetDatum(datum + fParams.fOffset);
        copy->UpdateDatum();
    }
    // The smaller count keeps both indexes valid if the clone has fewer or more members than its
    // source.
    const long n = std::min(copy->GetShapeCount(), source->GetShapeCount());
    for (long i = 0; i < n; ++i)
        SetUpCopy(copy->GetShape(i), source->GetShape(i));
}
