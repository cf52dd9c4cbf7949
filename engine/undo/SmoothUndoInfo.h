#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

#include <utility>
#include <vector>

// Replaces each old shape by the new shape made from it, in its place in the stacking order,
// with its object information, value labels and links; undo and redo exchange them again.
class SmoothUndoInfo : public UndoInfo {
public:
    using Pair = std::pair<CQLShape*, CQLShape*>; // {old shape, new shape}

    SmoothUndoInfo(Layer* layer, const std::vector<Pair>& pairs);
    // Whichever shapes are out of the drawing then go with the record.
    ~SmoothUndoInfo() override;

    SmoothUndoInfo(const SmoothUndoInfo&) = delete;
    SmoothUndoInfo& operator=(const SmoothUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Smooth"; }

    std::vector<Pair> fPairs;
    ShapePositionMap fPositions;

private:
    bool fRun = false;
};
