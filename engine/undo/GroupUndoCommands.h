#pragma once

class CQLShape;
class Layer;

// Groups the layer's selection as one undoable edit; answers the group (null when none was
// made, *cannot telling why as GroupSelectedShapes does).
CQLShape* GroupSelectionWithUndo(Layer* layer, bool redraw, int* cannot);
// Dissolves the selected groups as one undoable edit; nothing when none was dissolved.
void UngroupSelectionWithUndo(Layer* layer);
