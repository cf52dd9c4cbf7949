/*
 * Routes the arrow pop-ups either to the document's default marks or to an undoable change of the
 * selected dimensions, and reports which dimensions a selection offers. The setter and the state
 * query share DimensionHasArrows and the lock test, so state 2 means that the setter has at least
 * one shape to change.
 */
#include "engine/undo/DimensionArrowCommands.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/ChangeArrowTypeUndoInfo.h"
#include "engine/undo/TransformCommands.h"

namespace {

void SetDimensionArrow(Layer* layer, int16_t kind, bool start)
{
    if (!layer)
        return;
    if (!layer->HasSelection()) {
        if (CDocument* document = layer->GetDocument()) {
            uint8_t& mark
                = start ? document->fAttributes.fDimEndMark1 : document->fAttributes.fDimEndMark2;
            // The default mark is one byte wide, so only the low eight bits of the kind are kept.
            mark = uint8_t(kind);
        }
        return;
    }
    ShapeArray dimensions;
    for (CQLShape* shape : layer->GetSelection()) {
        if (DimensionHasArrows(shape) && !shape->IsLocked())
            dimensions.Append(shape);
    }
    PerformUndoInfoOnLayer(
        layer, new ChangeArrowTypeUndoInfo(layer, dimensions, kind, start ? 1 : 0));
}

} // namespace

bool DimensionHasArrows(const CQLShape* shape)
{
    const int32_t type = shape->fShapeType;
    // Type 71 lies inside the span but is left out.
    return (type >= 65 && type <= 70) || type == 72;
}

void SetDimensionModeType(Layer* layer, int16_t mode)
{
    if (CDocument* document = layer ? layer->GetDocument() : nullptr)
        document->fAttributes.fDimensionMode = mode;
}

void SetDimensionStartArrow(Layer* layer, int16_t kind)
{
    SetDimensionArrow(layer, kind, true);
}

void SetDimensionEndArrow(Layer* layer, int16_t kind)
{
    SetDimensionArrow(layer, kind, false);
}

int GetArrowDimensionSelectionState(Layer* layer)
{
    if (!layer || !layer->HasSelection())
        return 1;
    bool locked = false;
    for (CQLShape* shape : layer->GetSelection()) {
        if (!DimensionHasArrows(shape))
            continue;
        if (!shape->IsLocked())
            return 2;
        // Only remembered, since an unlocked dimension later in the selection still turns the
        // answer into 2.
        locked = true;
    }
    return locked ? 3 : 0;
}
