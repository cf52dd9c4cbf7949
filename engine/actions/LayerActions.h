#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

class ApplyParams;
class CDocument;
class Layer;
class StdFrame;

// Runs the action on its source layer; the three layer commands are handled here (and answer
// true), every other command walks the layer's shapes.
bool ApplyActionToLayer(ApplyParams* action, CDocument* chain, bool frontToBack);
// Each layer from first whose flags share a bit with mask becomes the action's source layer in
// turn (the next layer is read first, so the current one may go); the first false stops.
bool ApplyActionToLayers(
    Layer* first, uint16_t mask, ApplyParams* action, CDocument* chain, bool frontToBack);

// Copies the layer's selection (the unlocked part unless forced) into targetLayer (or the
// layer itself), moved by the offset kept inside the view, links between the copies made as
// between their sources; the offset is remembered by the frame for the next Duplicate.
void duplicateSelection(Layer* layer, StdFrame* frame, bool force, CoordPoint offset,
    Layer* targetLayer, bool keepOriginalsSelected);
