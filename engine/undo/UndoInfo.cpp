/*
 * Copies the layer's selection when a record is made, so later selection changes do not alter its
 * shapes, and supplies the defaults that records override.
 */
#include "engine/undo/UndoInfo.h"

#include "engine/document/Layer.h"

UndoInfo::UndoInfo(Layer* layer)
    : fLayer(layer)
{
    if (layer && layer->HasSelection()) {
        const ShapeArray& selection = layer->GetSelection();
        fShapes.Reserve(selection.GetCount());
        for (CQLShape* shape : selection)
            fShapes.Append(shape);
    }
}

void UndoInfo::Do() { }

void UndoInfo::UndoRedo()
{
    fDone = !fDone;
}

const char* UndoInfo::GetTitle()
{
    return nullptr;
}

bool UndoInfo::AlwaysTrue()
{
    return true;
}

uint8_t UndoInfo::GetFlag()
{
    return fFlag;
}
