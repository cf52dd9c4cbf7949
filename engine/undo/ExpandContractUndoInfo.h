#pragma once

#include "engine/actions/MapAction.h"
#include "engine/undo/UndoInfo.h"

// Scales the shapes from one box onto another; undo maps them back.
class ExpandContractUndoInfo : public UndoInfo {
public:
    enum Kind : int32_t { kExpand = 0, kContract = 1, kResize = 2 };

    ExpandContractUndoInfo(
        Layer* layer, const CoordRect& source, const CoordRect& destination, uint8_t mode);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;

    MapAction fAction;
    int32_t fKind;
};
