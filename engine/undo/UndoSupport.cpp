/*
 * Replaces a layer's selection with the given shapes, keeping the current one when there are none.
 */
#include "engine/undo/UndoSupport.h"

void ReselectShapes(Layer* layer, ShapeArray* shapes)
{
    if (!layer || !shapes || shapes->GetCount() == 0)
        return;
    layer->DeselectAll();
    layer->SelectShapes(shapes, true);
}
