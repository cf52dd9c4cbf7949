#pragma once

#include "engine/shapes/DataWrapper.h"
#include "engine/undo/UndoInfo.h"

#include <memory>
#include <vector>

// Gives the whole text of each shape one size; undo puts each run's size back.
class ChangeFontSizeUndoInfo : public UndoInfo {
public:
    ChangeFontSizeUndoInfo(const TDynamicArray<CQLShape*>& shapes, Layer* layer, float size);

    void Do() override;
    void UndoRedo() override;

private:
    float fSize;
    // One entry per shape that answers the font interface, in order.
    std::vector<std::vector<float>> fSavedSizes;
    // The styled text before, which gives back runs that one size merged.
    std::vector<std::unique_ptr<DataWrapper>> fSavedTexts;
};
