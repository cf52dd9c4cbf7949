#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/ShapePointMap.h"
#include "engine/undo/UndoInfo.h"

#include <vector>

// Replaces shapes of a layer by others in one step: the new shapes go in after the last old
// one and are selected, the old ones go out keeping their places, and the links of the old
// vertices named by the point maps pass to the new ones. Undo and redo swap back, links too.
// Whichever set is out of the drawing when the record goes away is deleted with it.
class ReplaceShapesOnLayerUndoInfo : public UndoInfo {
public:
    ReplaceShapesOnLayerUndoInfo(Layer* layer, const ShapeArray& oldShapes,
        const ShapeArray& newShapes, std::vector<ShapePointMap> pointMaps = {});
    ~ReplaceShapesOnLayerUndoInfo() override;

    ReplaceShapesOnLayerUndoInfo(const ReplaceShapesOnLayerUndoInfo&) = delete;
    ReplaceShapesOnLayerUndoInfo& operator=(const ReplaceShapesOnLayerUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override;

    ShapeArray fOldShapes; // to take out next (in the drawing once run)
    ShapeArray fNewShapes; // to put in next
    ShapePositionMap fFirstMap; // where the shapes of fNewShapes stood
    ShapePositionMap fSecondMap; // where the shapes of fOldShapes stood
    std::vector<ShapePointMap> fPointMaps;

private:
    void TransferLinks();
    bool fRun = false;
};
