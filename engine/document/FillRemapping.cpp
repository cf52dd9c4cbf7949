/*
 * Carries fills, parallel-line fills and pen colours from a shape in one document to its copy in
 * another. Pattern fills name their pattern by a 1-based index into the document's own list, so an
 * index means nothing elsewhere until it is translated. RemapFillModel looks for an equal pattern
 * in the target, and RemapForTarget falls back to clamping the index or copying the pattern in.
 * Both entry points do nothing unless two different documents and both shapes are given.
 */
#include "engine/document/FillRemapping.h"

#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/CQLShape.h"

#include <memory>

namespace {

constexpr int kPatternFill = 2;
constexpr int32_t kWallType = 100;

// Tested before IsEqual, so that a pixel pattern is only compared with a pixel pattern and a
// gradient with a gradient. Patterns of other classes match nothing.
bool SameKind(const CGenericPattern* a, const CGenericPattern* b)
{
    if (dynamic_cast<const CPixelPattern*>(a))
        return dynamic_cast<const CPixelPattern*>(b) != nullptr;
    if (dynamic_cast<const CGradientPattern*>(a))
        return dynamic_cast<const CGradientPattern*>(b) != nullptr;
    return false;
}

// A copy of a pixel pattern or a gradient as its own class; null for any other pattern.
std::unique_ptr<CGenericPattern> CopyPattern(const CGenericPattern* pattern)
{
    if (const auto* pixels = dynamic_cast<const CPixelPattern*>(pattern))
        return std::make_unique<CPixelPattern>(*pixels);
    if (const auto* gradient = dynamic_cast<const CGradientPattern*>(pattern))
        return std::make_unique<CGradientPattern>(*gradient);
    return nullptr;
}

// The fill for the target: found, clamped to the target's list, or with the pattern copied in.
FillModel RemapForTarget(const FillRemapContext& context, const FillModel& fill)
{
    FillModel out = fill;
    if (RemapFillModel(context, fill, &out))
        return out;
    out = fill;
    TDynamicArray<CGenericPattern*>* source = context.fSourceDocument->GetPatternList();
    TDynamicArray<CGenericPattern*>* target = context.fTargetDocument->GetPatternList();
    if (fill.fFillIndex <= 0)
        return out; // names no pattern
    // The source has no such pattern to copy, so the index is only kept within the target's list:
    // index 9 becomes 4 in a target of 4 patterns and stays 9 in one of 12.
    if (uint64_t(fill.fFillIndex) > source->GetCount()) {
        out.fFillIndex = int32_t(std::min<uint64_t>(uint64_t(fill.fFillIndex), target->GetCount()));
        return out;
    }
    std::unique_ptr<CGenericPattern> copy = CopyPattern((*source)[uint64_t(fill.fFillIndex - 1)]);
    if (!copy)
        return out;
    // The copy goes to the end of the list, and the local owner lets go only after the insertion,
    // as the list then holds the pointer.
    context.fTargetDocument->InsertPattern(copy.get(), target->GetCount());
    copy.release();
    // The new entry is last, so its 1-based index is the new count: appended to 7 patterns it is
    // number 8.
    out.fFillIndex = int32_t(target->GetCount());
    return out;
}

bool Applies(const FillRemapContext& context)
{
    return context.fSourceDocument && context.fTargetDocument
        && context.fSourceDocument != context.fTargetDocument && context.fSourceShape
        && context.fTargetShape;
}

bool HasFill(CQLShape* shape)
{
    return dynamic_cast<CQLFillShape*>(shape) && shape->fShapeType != kWallType;
}

} // namespace

uint64_t FindPatternIndex(
    const CGenericPattern& pattern, const TDynamicArray<CGenericPattern*>& list)
{
    // Starting at the second entry means the result is 0 or at least 2, never 1.
    for (uint64_t i = 1; i < list.GetCount(); ++i)
        if (list[i] && pattern.IsEqual(*list[i]))
            return i + 1;
    return 0;
}

uint64_t FindColorIndex(const ColorInfo& color, const std::vector<ColorInfo>& palette)
{
    for (size_t i = 1; i < palette.size(); ++i)
        if (color.IsEqual(palette[i]))
            return i + 1;
    return 0;
}

bool FindPatternInDocument(
    CDocument* source, int64_t sourceIndex, CDocument* target, int32_t* targetIndex)
{
    if (!source || !target)
        return false;
    TDynamicArray<CGenericPattern*>* from = source->GetPatternList();
    if (sourceIndex < 1 || uint64_t(sourceIndex) > from->GetCount())
        return false;
    const CGenericPattern* pattern = (*from)[uint64_t(sourceIndex - 1)];
    if (!pattern)
        return false;
    TDynamicArray<CGenericPattern*>* to = target->GetPatternList();
    // Unlike FindPatternIndex, this search includes the first entry, so the result can be 1.
    for (uint64_t i = 0; i < to->GetCount(); ++i) {
        const CGenericPattern* candidate = (*to)[i];
        if (candidate && SameKind(pattern, candidate) && pattern->IsEqual(*candidate)) {
            if (targetIndex)
                *targetIndex = int32_t(i + 1);
            return true;
        }
    }
    return false;
}

bool RemapFillModel(const FillRemapContext& context, const FillModel& fill, FillModel* out)
{
    if (fill.fFillType != kPatternFill) {
        if (out)
            *out = fill;
        return true;
    }
    int32_t index = 0;
    if (!FindPatternInDocument(
            context.fSourceDocument, fill.fFillIndex, context.fTargetDocument, &index))
        return false;
    // The output is written only on success; callers may pass null just to ask whether the fill
    // can be carried over.
    if (out) {
        *out = fill;
        out->fFillIndex = index;
    }
    return true;
}

void RemapShapeFills(const FillRemapContext& context)
{
    if (!Applies(context))
        return;
    auto* sourceBand = dynamic_cast<CParallelMixIn*>(context.fSourceShape);
    auto* targetBand = dynamic_cast<CParallelMixIn*>(context.fTargetShape);
    if (sourceBand && targetBand)
        targetBand->fParallelAttr.fFillModel
            = RemapForTarget(context, sourceBand->fParallelAttr.fFillModel);
    // Both shapes must be able to take a fill; walls are left out although they may be fill shapes
    // by class.
    if (HasFill(context.fSourceShape) && HasFill(context.fTargetShape))
        context.fTargetShape->AssignFillModel(
            RemapForTarget(context, context.fSourceShape->GetFillModel()));
}

void RemapPenFill(const FillRemapContext& context)
{
    if (!Applies(context))
        return;
    const PenModel& pen = context.fSourceShape->fPenModel;
    // The pen keeps its colour part in separate fields, so it is gathered into a fill model to go
    // through the same translation, then given back with SetFillModel.
    FillModel fill(
        pen.fFillType, pen.fFillIndex, RGBAColor {pen.fRed, pen.fGreen, pen.fBlue, pen.fOpacity});
    fill.fFillReserved = pen.fFillReserved;
    if (fill.fFillType == kPatternFill)
        fill = RemapForTarget(context, fill);
    context.fTargetShape->fPenModel.SetFillModel(fill);
}
