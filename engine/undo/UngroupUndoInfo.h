#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

// The groups the ungroup command has dissolved (the record keeps them): undo makes them
// again, redo dissolves them again.
class UngroupUndoInfo : public UndoInfo {
public:
    UngroupUndoInfo(Layer* layer, const ShapeArray& groups, const ShapePositionMap& positions);
    ~UngroupUndoInfo() override;

    UngroupUndoInfo(const UngroupUndoInfo&) = delete;
    UngroupUndoInfo& operator=(const UngroupUndoInfo&) = delete;

    void UndoRedo() override;
    const char* GetTitle() override { return "Ungroup"; }

    ShapePositionMap fPositions;
};
