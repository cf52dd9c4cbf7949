/*
 * Shows or hides the area or perimeter labels of a list of shapes, with fKind choosing between the
 * paired calls. TakeOut moves labels from the drawing into fPairs and PutBack empties fPairs
 * again, so the pairs tell which labels the record owns. Do creates labels for a show, or calls
 * TakeOut for a hide; UndoRedo only swaps between the two helpers.
 */
#include "engine/undo/ValueLabelUndoInfo.h"

#include "engine/actions/DeleteAction.h"
#include "engine/actions/ValueLabelActions.h"
#include "engine/shapes/CQLShape.h"

ValueLabelUndoInfo::ValueLabelUndoInfo(
    Layer* layer, const TDynamicArray<CQLShape*>& shapes, Kind kind, bool show)
    : UndoInfo(layer)
    , fKind(kind)
    , fShow(show)
{
    // Replaces the selection copied by the base with the caller's shapes.
    fShapes = shapes;
}

ValueLabelUndoInfo::~ValueLabelUndoInfo()
{
    // The pairs hold exactly the labels that are out of the drawing.
    DeleteAction deleter(nullptr);
    for (const auto& pair : fPairs)
        deleter.ApplyToShape(pair.first);
}

bool ValueLabelUndoInfo::Measures(CQLShape* shape)
{
    return fKind == kArea ? shape->HasArea() : shape->HasPerimeter();
}

CQLShape* ValueLabelUndoInfo::Label(CQLShape* shape)
{
    return fKind == kArea ? shape->GetAttachedArea() : shape->GetAttachedPerimeter();
}

ShapeArray ValueLabelUndoInfo::TakeOut()
{
    ShapeArray shapes;
    // Counting down to 1 and indexing with i - 1 keeps the unsigned counter from wrapping: three
    // shapes give indices 2, 1, 0, and an empty list gives none.
    for (uint64_t i = fShapes.GetCount(); i > 0; --i) {
        CQLShape* shape = fShapes[i - 1];
        CQLShape* label = shape && Measures(shape) ? Label(shape) : nullptr;
        if (!label)
            continue;
        // The label is paired before it is removed, because the record needs this pointer to put
        // it back or delete it.
        fPairs.emplace_back(label, shape);
        if (fKind == kArea)
            RemoveAreaForShapes(fLayer, shape, &fPositions);
        else
            RemovePerimeterForShapes(fLayer, shape, &fPositions);
        shapes.Append(shape);
    }
    return shapes;
}

ShapeArray ValueLabelUndoInfo::PutBack()
{
    ShapeArray shapes;
    for (const auto& [label, shape] : fPairs) {
        if (fKind == kArea)
            RestoreAreaForShapes(fLayer, shape, label, &fPositions);
        else
            RestorePerimeterForShapes(fLayer, shape, label, &fPositions);
        shapes.Append(shape);
    }
    // The labels are in the drawing again, so a pair left here would make the destructor delete a
    // label still in use.
    fPairs.clear();
    fPositions.clear();
    return shapes;
}

void ValueLabelUndoInfo::Do()
{
    if (!fLayer)
        return;
    if (!fShow) {
        TakeOut();
        return;
    }
    for (uint64_t i = fShapes.GetCount(); i > 0; --i) {
        CQLShape* shape = fShapes[i - 1];
        if (!shape || !Measures(shape) || Label(shape))
            continue;
        if (fKind == kArea)
            ShowAreaForShapes(fLayer, shape);
        else
            ShowPerimeterForShapes(fLayer, shape);
    }
}

void ValueLabelUndoInfo::UndoRedo()
{
    if (fLayer) {
        fLayer->DeselectAll();
        // A show's undo and a hide's redo take the labels out; the other two put them back.
        const bool takeOut = fShow == (fDone != 0);
        // For a hide, undo compares false with true and puts the labels back; redo compares false
        // with false and takes them out.
        ShapeArray shapes = takeOut ? TakeOut() : PutBack();
        fLayer->SelectShapes(&shapes, true);
        for (CQLShape* shape : shapes)
            fLayer->ToggleShapeSelection(shape);
    }
    UndoInfo::UndoRedo();
}
