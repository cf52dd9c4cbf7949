/*
 * Dispatches an action to one layer or a chain of layers, and duplicates a layer's selection.
 * Commands that concern a layer as a whole are carried out here, while others go to the action's
 * own walk. Duplication runs in a fixed order: copy, select, number the sources, collect what
 * joined the target, relink, and clear the numbers again. The complex-point notifications bracket
 * that whole sequence.
 */
#include "engine/actions/LayerActions.h"

#include "engine/actions/ApplyParams.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/LayerHelpers.h"
#include "engine/document/StdFrame.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"

#include <vector>

bool ApplyActionToLayer(ApplyParams* action, CDocument* chain, bool frontToBack)
{
    if (!action)
        return false;
    Layer* layer = action->fSrcLayer;
    // The command is compared as an unsigned 16-bit value, so a negative one such as -708 is
    // tested as 64828.
    switch (uint16_t(action->fCmd)) {
    case kRemoveLayerCommand:
        RemoveAndDeleteLayer(chain, layer, false);
        return true;
    case kDeleteLayerCommand:
        RemoveAndDeleteLayer(chain, layer, true);
        return true;
    case kDeselectLayerCommand:
        if (layer)
            layer->DeselectAll();
        return true;
    default:
        break;
    }
    return action->ApplyToLayer(frontToBack);
}

bool ApplyActionToLayers(
    Layer* first, uint16_t mask, ApplyParams* action, CDocument* chain, bool frontToBack)
{
    if (!action)
        return false;
    for (Layer* layer = first; layer;) {
        Layer* next = layer->fNext;
        // A mask of 0 matches no layer, and the call then answers true.
        if (layer->fFlags & mask) {
            action->fSrcLayer = layer;
            if (!ApplyActionToLayer(action, chain, frontToBack))
                return false;
        }
        layer = next;
    }
    return true;
}

namespace {

// The shapes and, depth first, the members of each container, numbered in that order.
void GatherWithMembers(CQLShape* shape, std::vector<CQLShape*>& out)
{
    if (!shape)
        return;
    out.push_back(shape);
    if (shape->IsContainer()) {
        const long n = shape->GetShapeCount();
        for (long i = 0; i < n; ++i)
            GatherWithMembers(shape->GetShape(i), out);
    }
}

} // namespace

void duplicateSelection(Layer* layer, StdFrame* frame, bool force, CoordPoint offset,
    Layer* targetLayer, bool keepOriginalsSelected)
{
    if (!layer)
        return;
    if (!force && Layer::DeselectLockedShapes(layer))
        return;
    if (!layer->HasSelection())
        return;
    ShapeArray shapes;
    Layer::GetSelectedShapes(layer, &shapes);
    CoordRect extents;
    CoordRect range;
    CalcDuplicateOffset(&shapes, &extents, &range, false, nullptr, frame);
    // From here on offset is the pinned value, and that is what the frame remembers at the end.
    if (frame)
        offset = PinPointInRect(offset, range);

    DuplicateParams params;
    params.fUnits = layer->GetUnits();
    params.fOffset = offset;
    params.fRatio = LongRatio {1, 1};
    // The copies join unselected; they are selected together below.
    params.fSelect = 0;
    layer->DeselectAll();
    Layer* target = targetLayer ? targetLayer : layer;
    // Taken before copying, because it marks where the new shapes start. Null means the target was
    // empty.
    CQLShape* lastBefore = target->GetLastShape();

    DuplicateAction action(layer, target, params);
    // A local object, so the closing notification is sent when the function leaves, after the
    // links are remade.
    struct Bracket {
        Bracket() { NotifyComplexPointsBegin(nullptr); }
        ~Bracket() { NotifyComplexPointsEnd(nullptr); }
    } bracket;
    action.ApplyToArray(&shapes);
    ShapeArray copies = action.GetDuplicates();
    // On the layer that holds them.
    if (!keepOriginalsSelected)
        target->SelectShapes(&copies, true);

    // Links among the sources are made again among the copies.
    std::vector<CQLShape*> sources;
    for (CQLShape* s : shapes)
        GatherWithMembers(s, sources);
    // Each source carries its position in the gathered order while relinking: a group with two
    // members followed by a line gets 0, 1, 2 and 3. The loop after relinking puts -1 back, so the
    // numbers do not outlive the call.
    for (size_t i = 0; i < sources.size(); ++i)
        SetShapeWriteIndex(sources[i], int32_t(i));
    std::vector<CQLShape*> added;
    for (CQLShape* s = lastBefore ? lastBefore->fNext : target->GetFirstShape(); s; s = s->fNext)
        added.push_back(s);
    RelinkAllCopies(added);
    for (CQLShape* s : sources)
        SetShapeWriteIndex(s, -1);

    if (frame) {
        frame->SetLastDuplicateOffset(offset);
        frame->SetLastDuplicateValid(true);
    }
}
