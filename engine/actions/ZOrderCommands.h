#pragma once

#include "engine/geometry/TDynamicArray.h"

#include <cstdint>

class CQLShape;
class Layer;

// One move of a z-order command and how MoveShape puts the shape back: mode 3 just in front
// of the neighbour (at the back end without one), 2 just behind it (at the front end).
struct ZOrderEntry {
    CQLShape* fShape = nullptr;
    CQLShape* fNeighbour = nullptr;
    int16_t fMode = 3;
};
using ZOrderLog = TDynamicArray<ZOrderEntry>;

// Whether the shape may change its place: annotations move only with what they annotate.
bool CanChangeZOrder(Layer* layer, CQLShape* shape);

// The z-order commands over the layer's unlocked selection; each move is logged when a log
// is given. Groups take their members with them.
void BringSelectionToFront(Layer* layer, ZOrderLog* log);
void SendSelectionToBack(Layer* layer, ZOrderLog* log);
void MoveSelectionForward(Layer* layer, ZOrderLog* log);
void MoveSelectionBack(Layer* layer, ZOrderLog* log);

// The shape in front of the shape, passing over the annotations that follow it and, for a
// container, its members; null at the front end.
CQLShape* FindShapeInFront(Layer* layer, CQLShape* shape);
// Where a shape moved one step forward goes: behind the returned shape (null: the front end).
CQLShape* FindInsertionPointInFront(Layer* layer, CQLShape* shape);
// The shape behind the shape, as a whole group and passing over free annotations.
CQLShape* FindShapeBehind(Layer* layer, CQLShape* shape);
