#pragma once

#include "engine/actions/ChangeTextCommonAction.h"
#include "engine/undo/UndoInfo.h"

#include <memory>

// The font panel's font change over shapes with the font interface; undo and redo swap each
// shape's styled text with the logged one.
class ChangeFontUndoInfo : public UndoInfo {
public:
    ChangeFontUndoInfo(const TDynamicArray<CQLShape*>& shapes, Layer* layer);

    void Do() override;
    void UndoRedo() override;

private:
    std::unique_ptr<ChangeFontAction> fAction;
};
