/*
 * Exchanges two sets of shapes in a layer, moving point links between them and recording where the
 * removed set stood. Do adds the new set and removes the old one; UndoRedo then works from the
 * stored positions and swaps the arrays and maps, so each later call runs the same steps in the
 * opposite direction.
 */
#include "engine/undo/ReplaceShapesOnLayerUndoInfo.h"

#include "engine/actions/DeleteAction.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <utility>

namespace {
constexpr int kAddAfterFlags
    = 147; // after the given shape, others deselected, datum reset, redrawn
} // namespace

ReplaceShapesOnLayerUndoInfo::ReplaceShapesOnLayerUndoInfo(Layer* layer,
    const ShapeArray& oldShapes, const ShapeArray& newShapes, std::vector<ShapePointMap> pointMaps)
    : UndoInfo(layer)
    , fOldShapes(oldShapes)
    , fNewShapes(newShapes)
    , fPointMaps(std::move(pointMaps))
{
}

ReplaceShapesOnLayerUndoInfo::~ReplaceShapesOnLayerUndoInfo()
{
    // Out of the drawing now: the old shapes while the edit is in effect, the new ones after
    // an undo (the arrays have been exchanged then); a record never run owns its new shapes.
    ShapeArray& out = fRun ? fOldShapes : fNewShapes;
    DeleteAction deleter(nullptr);
    for (CQLShape* shape : out)
        deleter.ApplyToShape(shape);
}

// Passes links from the old shapes' points to their partners and turns each map round for the next
// call. The pair (2, 0) moves the link of old point 2 to new point 0 and becomes (0, 2), which
// sends it back next time.
void ReplaceShapesOnLayerUndoInfo::TransferLinks()
{
    for (ShapePointMap& map : fPointMaps) {
        CQLShape* from = map.fOldShape;
        CQLShape* to = map.fNewShape;
        if (from && to) {
            const long fromCount = from->GetNumShapePoints();
            const long toCount = to->GetNumShapePoints();
            for (auto& [i, j] : map.fPairs) {
                DBPoint* source
                    = i >= 0 && i < fromCount ? from->GetShapeDBPoint(long(i)) : nullptr;
                DBPoint* target = j >= 0 && j < toCount ? to->GetShapeDBPoint(long(j)) : nullptr;
                // Pairs with an index out of range give a null point and pass nothing on, but they
                // are still turned round below.
                if (source && target && source->Follows()) {
                    LinkedPoint* link = source->GetLinkedPoint();
                    // A target already on this link keeps it; otherwise its own link is dropped
                    // before it is attached to the new one.
                    if (target->GetLinkedPoint() != link) {
                        target->Unlink();
                        target->AttachToLinkedPoint(link, to, int(j));
                    }
                    source->Unlink();
                }
                std::swap(i, j);
            }
        }
        std::swap(map.fOldShape, map.fNewShape);
    }
}

void ReplaceShapesOnLayerUndoInfo::Do()
{
    fRun = true;
    if (!fLayer)
        return;
    TransferLinks();
    // The last old shape is the anchor, so the new shapes must go in before the old ones are
    // removed. Each new shape then anchors the next, which keeps their order.
    CQLShape* after = fOldShapes.GetCount() ? fOldShapes[fOldShapes.GetCount() - 1] : nullptr;
    for (CQLShape* shape : fNewShapes) {
        fLayer->AddShape(shape, after, kAddAfterFlags, true);
        after = shape;
    }
    // Fills fSecondMap with the places that the first undo inserts from.
    fLayer->RemoveShapes(&fOldShapes, &fSecondMap, true);
    fLayer->SelectShapes(&fNewShapes, true);
}

void ReplaceShapesOnLayerUndoInfo::UndoRedo()
{
    if (fLayer) {
        TransferLinks();
        fLayer->InsertShapes(&fOldShapes, &fSecondMap, true);
        // Emptied so that it holds only the places from the removal that follows.
        fFirstMap.clear();
        fLayer->RemoveShapes(&fNewShapes, &fFirstMap, true);
        fLayer->DeselectAll();
        fLayer->SelectShapes(&fOldShapes, true);
        // After both swaps fOldShapes is again the set outside the layer and fSecondMap its
        // places, just as Do leaves them.
        std::swap(fOldShapes, fNewShapes);
        std::swap(fFirstMap, fSecondMap);
    }
    UndoInfo::UndoRedo();
}
