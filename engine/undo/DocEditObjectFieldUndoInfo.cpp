/*
 * Each run of Do swaps the stored texts with those in the shapes, so the same call serves as undo
 * and redo. A field outside 0 to 4 changes nothing.
 */
#include "engine/undo/DocEditObjectFieldUndoInfo.h"

#include "engine/shapes/CQLShape.h"

DocEditObjectFieldUndoInfo::DocEditObjectFieldUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, const std::string& text, int16_t field)
    : UndoInfo(nullptr)
    , fField(field)
{
    fShapes = shapes;
    fTexts.assign(size_t(fShapes.GetCount()), text);
}

void DocEditObjectFieldUndoInfo::Do()
{
    if (fField < 0 || fField > 4)
        return;
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i) {
        CQLShape* shape = fShapes[i];
        std::string old = shape->GetObjectInfoField(fField);
        shape->SetObjectInfoField(fTexts[i], fField);
        fTexts[i] = std::move(old);
    }
}
