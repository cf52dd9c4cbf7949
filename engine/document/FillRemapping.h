#pragma once

#include "engine/document/ColorInfo.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/stream/FillModel.h"

#include <cstdint>
#include <vector>

class CDocument;
class CGenericPattern;
class CQLShape;

// The 1-based position of the first entry from the second on that the pattern's equality
// accepts; 0 when none.
uint64_t FindPatternIndex(
    const CGenericPattern& pattern, const TDynamicArray<CGenericPattern*>& list);
// The same over a palette.
uint64_t FindColorIndex(const ColorInfo& color, const std::vector<ColorInfo>& palette);

// The pattern at the source's 1-based index looked up, by kind and equality, in the target's
// list; its 1-based position there in targetIndex. False when the index is outside the source
// list or the target holds no equal pattern.
bool FindPatternInDocument(
    CDocument* source, int64_t sourceIndex, CDocument* target, int32_t* targetIndex);

// Shapes moving from one document to another, as copies.
struct FillRemapContext {
    CDocument* fSourceDocument = nullptr;
    CDocument* fTargetDocument = nullptr;
    CQLShape* fSourceShape = nullptr;
    CQLShape* fTargetShape = nullptr;
};

// Colour fills and empty fills copy as they are; a pattern fill names the equal pattern of the
// target. False when the target has none.
bool RemapFillModel(const FillRemapContext& context, const FillModel& fill, FillModel* out);

// The parallel-line fill and the fill of the source shape, given to the target shape with its
// pattern found in, or copied into, the target document. Nothing within one document.
void RemapShapeFills(const FillRemapContext& context);
// The same for the pen's colour part.
void RemapPenFill(const FillRemapContext& context);
