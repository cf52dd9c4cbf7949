#pragma once

#include "engine/geometry/LongRatio.h"
#include "engine/undo/UndoInfo.h"

#include <cstdint>

// Gives a layer a new drawing scale, sets its snap step to the third entry and scales its
// shapes by the change; undo and redo swap the scale and the snap index back.
class ChangeScaleLayerUndoInfo : public UndoInfo {
public:
    ChangeScaleLayerUndoInfo(Layer* layer, LongRatio scale);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Change Scale"; }

    LongRatio fScale;
    int16_t fSnapIndex = 2;
};
