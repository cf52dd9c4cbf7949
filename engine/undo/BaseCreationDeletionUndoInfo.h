#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

#include <map>

class LinkedPoint;
class SharedResourceMap;
struct DBPoint;

// Takes shapes out of the drawing and puts them back, keeping where they stood and the
// links their vertices followed. While out, a linked vertex keeps its position as a plain
// coordinate.
class BaseCreationDeletionUndoInfo : public UndoInfo {
public:
    explicit BaseCreationDeletionUndoInfo(Layer* layer);
    ~BaseCreationDeletionUndoInfo() override;

    BaseCreationDeletionUndoInfo(const BaseCreationDeletionUndoInfo&) = delete;
    BaseCreationDeletionUndoInfo& operator=(const BaseCreationDeletionUndoInfo&) = delete;

protected:
    // Locked shapes stay in the layer, so they are dropped from the array first.
    void TakeOut(ShapeArray* shapes, ShapePositionMap* positions);
    void PutBack(ShapeArray* shapes, ShapePositionMap* positions);
    // Deletes shapes that are out of the drawing; their vertices leave their links first.
    void DeleteOutShapes(ShapeArray* shapes);

    ShapePositionMap fPositions;
    SharedResourceMap* fResources = nullptr; // what the shapes' own resources need
    std::map<DBPoint*, LinkedPoint*> fLinks;

private:
    void RestoreLinks();
};
