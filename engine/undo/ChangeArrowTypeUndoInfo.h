#pragma once

#include "engine/undo/UndoInfo.h"

#include <cstdint>

// Sets one end mark of dimension shapes straight in their pens (no shape setter: nothing is
// posted and the extents stay); undo and redo swap the marks back. No title.
class ChangeArrowTypeUndoInfo : public UndoInfo {
public:
    // whichEnd non-zero: the first end, 0 the second.
    ChangeArrowTypeUndoInfo(
        Layer* layer, const TDynamicArray<CQLShape*>& shapes, int kind, int whichEnd);

    void Do() override { Swap(); }
    void UndoRedo() override;

    TDynamicArray<int16_t> fValues; // one per shape: the kind to put in place next
    int32_t fWhichEnd;

private:
    void Swap();
};
