#pragma once

#include "engine/actions/ChangeTextCommonAction.h"
#include "engine/undo/UndoInfo.h"

#include <memory>

// One text command (-859 to -853) over texts, replayed from its action's log.
class ChangeTextUndoInfo : public UndoInfo {
public:
    // value is read as the command's width; it may be null for -859.
    ChangeTextUndoInfo(
        const TDynamicArray<CQLShape*>& shapes, int16_t command, Layer* layer, const void* value);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;

    ChangeTextAction* GetAction() { return fAction.get(); }

private:
    std::unique_ptr<ChangeTextAction> fAction;
};
