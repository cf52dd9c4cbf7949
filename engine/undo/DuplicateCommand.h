#pragma once

#include "engine/geometry/CoordPoint.h"

class Layer;
class StdFrame;

// The Duplicate command: duplicates the selection (see duplicateSelection) and, when the copies
// are selected on the target and the document has an undo bridge, registers one "Duplicate"
// record that takes them out again on undo.
void DuplicateSelectionWithUndo(Layer* layer, StdFrame* frame, bool force, CoordPoint offset,
    Layer* targetLayer, bool keepOriginalsSelected);
