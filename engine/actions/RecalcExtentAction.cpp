/*
 * Recalculates the extents of visited shapes, skipping groups, and returns 1 in each case. Shapes
 * that measure with the active layer see the source layer in that role during the call.
 */
#include "engine/actions/RecalcExtentAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"

namespace {

// Shapes whose extents follow the units and scale of the active layer.
bool MeasuresWithActiveLayer(int32_t type)
{
    return IsDimensionKind(type) || type == kDimensionLineKind || (type >= 100 && type <= 102)
        || type == kLineKind || type == 3 || type == 4 || type == 9 || type == 10
        || type == kTextKind || type == 61;
}

} // namespace

RecalcExtentAction::RecalcExtentAction(Layer* layer)
    : NonDestructiveAction(kCommand, layer, nullptr)
{
}

int RecalcExtentAction::ApplyToShape(CQLShape* shape)
{
    const int32_t type = shape->fShapeType;
    if (IsGroupOrMetaPoly(type))
        return 1; // their extents follow from their members
    if (type == kDimensionTextKind) {
        shape->RecalcExtents();
        // An area value takes over the extents of its text, so this copy must follow the text's
        // recalculation.
        CQLShape* owner = QueryStringTarget(shape);
        if (owner && owner->fShapeType == kAreaValueKind)
            owner->SetExtents(shape->GetExtents());
        return 1;
    }
    CDocument* document = fSrcLayer ? fSrcLayer->GetDocument() : nullptr;
    if (document && MeasuresWithActiveLayer(type)) {
        // Set without notification, and put back however the shape leaves.
        struct ActiveLayerScope {
            // The destructor restores the saved layer on the early return and on an exception
            // alike.
            CDocument* fDocument;
            Layer* fSaved;
            ~ActiveLayerScope() { fDocument->fActiveLayer = fSaved; }
        } scope {document, document->fActiveLayer};
        document->fActiveLayer = fSrcLayer;
        shape->RecalcExtents();
        return 1;
    }
    // Reached by the remaining types, and by measuring ones when there is no layer or document to
    // switch.
    shape->RecalcExtents();
    return 1;
}
