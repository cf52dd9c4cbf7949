#pragma once

#include "engine/document/Layer.h"

// Puts the layer's selected shapes into a new group in layer order and selects it. Locked
// shapes leave the selection first; dimension parts not fixed together are left out; one
// group or one text alone makes none. *cannot: 1 when nothing stays selected, 0 when nothing
// is left to group, 2 when the group would nest deeper than kMaxGroupNesting. A dimension line shape selected with its own text fixes the text to it
// instead. Answers the group, null when none was made.
CQLShape* GroupSelectedShapes(Layer* layer, bool redraw, int* cannot);
// Dissolves the selected groups and meta-polygons, which leave the layer (their neighbours
// recorded in positions) and are appended to removedContainers; their members and the other
// selected shapes become the selection. A selection of two whose second is an area value
// only frees the value from its shape.
void UngroupSelectedShapes(
    Layer* layer, ShapeArray* removedContainers, ShapePositionMap* positions);

// False only on a layer whose texts are hidden, when every member is text (or none is there).
bool GroupHasNonTextMember(CQLShape* group);
// A dimension text or dimension line shape whose text is not fixed to it.
bool IsDetachedDimensionPart(CQLShape* shape);

// Installs the grouping of the selection in the editing hooks.
void InstallGroupEditingHooks();
