#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

class BaseUndoInfo;
class Layer;

// Hands the record to the undo bridge of the layer's document; without one the edit is made
// once and the record deleted.
void PerformUndoInfoOnLayer(Layer* layer, BaseUndoInfo* record);

// Rotates the layer's selection by the angle as one undoable edit about the reference point
// (rotate-about 1: each shape's rotation centre, 2: each shape's datum). Nothing for angle 0.
void RotateSelectionWithUndo(
    Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle);
