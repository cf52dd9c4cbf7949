#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

// Replaces shapes of a layer by others in one step: the new shapes go in after the last old
// one and are selected, the old ones go out keeping their places; undo and redo swap back.
// Whichever set is out of the drawing when the record goes away is deleted with it.
class ExtrudeUndoInfo : public UndoInfo {
public:
    ExtrudeUndoInfo(Layer* layer, const ShapeArray& oldShapes, const ShapeArray& newShapes);
    ~ExtrudeUndoInfo() override;

    ExtrudeUndoInfo(const ExtrudeUndoInfo&) = delete;
    ExtrudeUndoInfo& operator=(const ExtrudeUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Extrude"; }

private:
    ShapeArray fOut; // out of the drawing once run (the old shapes at first)
    ShapeArray fIn; // in the drawing once run (the new shapes at first)
    ShapePositionMap fOutPositions; // where the shapes of fOut stood
    ShapePositionMap fInPositions;
    bool fFirstRun = true;
};
