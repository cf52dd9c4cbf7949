#pragma once

#include "engine/undo/UndoInfo.h"

#include <string>

// Gives a layer a new name; undo and redo swap the names back and forth.
class RenameLayerUndoInfo : public UndoInfo {
public:
    RenameLayerUndoInfo(Layer* layer, const std::string& name);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Rename Layer"; }

    std::string fName; // the name to put in place next
};
