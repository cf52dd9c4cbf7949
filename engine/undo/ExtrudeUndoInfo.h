#pragma once

#include "engine/undo/ReplaceShapesOnLayerUndoInfo.h"

// The parallel-line tool's replacement of shapes by the parallel lines or walls made from them.
class ExtrudeUndoInfo : public ReplaceShapesOnLayerUndoInfo {
public:
    using ReplaceShapesOnLayerUndoInfo::ReplaceShapesOnLayerUndoInfo;

    const char* GetTitle() override { return "Extrude"; }
};
