#pragma once

#include "engine/document/Layer.h"
#include "engine/shapes/SharedResourceMap.h"
#include "engine/undo/UndoInfo.h"

#include <map>
#include <memory>

class LinkedPoint;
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
    // What the shapes gave up of the document's shared lists while they are out.
    std::unique_ptr<SharedResourceMap> fResources = std::make_unique<SharedResourceMap>();
    std::map<DBPoint*, LinkedPoint*> fLinks;

private:
    void RestoreLinks();
};
