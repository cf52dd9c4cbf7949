#include "engine/undo/ExtrudeUndoInfo.h"

#include "engine/actions/DeleteAction.h"
#include "engine/shapes/CQLShape.h"

#include <utility>

namespace {
constexpr int kAddAfterFlags
    = 147; // after the given shape, others deselected, datum reset, redrawn
} // namespace

ExtrudeUndoInfo::ExtrudeUndoInfo(
    Layer* layer, const ShapeArray& oldShapes, const ShapeArray& newShapes)
    : UndoInfo(layer)
    , fOut(oldShapes)
    , fIn(newShapes)
{
}

ExtrudeUndoInfo::~ExtrudeUndoInfo()
{
    // The set that is out of the drawing now: the old shapes while the edit is in effect,
    // the new ones after an undo. A record never run owns its new shapes.
    ShapeArray& out = fFirstRun ? fIn : fOut;
    DeleteAction deleter(nullptr);
    for (CQLShape* shape : out)
        deleter.ApplyToShape(shape);
}

void ExtrudeUndoInfo::Do()
{
    if (!fLayer)
        return;
    CQLShape* after = fOut.GetCount() ? fOut[fOut.GetCount() - 1] : nullptr;
    for (CQLShape* shape : fIn) {
        fLayer->AddShape(shape, after, kAddAfterFlags, true);
        after = shape;
    }
    fLayer->RemoveShapes(&fOut, &fOutPositions, true);
    fLayer->SelectShapes(&fIn, true);
    fFirstRun = false;
}

void ExtrudeUndoInfo::UndoRedo()
{
    if (!fLayer)
        return;
    // fIn is in the drawing and fOut out of it, at fOutPositions: exchange them.
    fLayer->InsertShapes(&fOut, &fOutPositions, true);
    fInPositions.clear();
    fLayer->RemoveShapes(&fIn, &fInPositions, true);
    fLayer->DeselectAll();
    fLayer->SelectShapes(&fOut, true);
    std::swap(fOut, fIn);
    std::swap(fOutPositions, fInPositions);
    UndoInfo::UndoRedo();
}
