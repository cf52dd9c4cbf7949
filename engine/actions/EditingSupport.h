#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>
#include <vector>

class CQLShape;
class DragAction;
class Layer;

// The number of vertices of the shape that follow a linked point.
long CountLinkedVertices(CQLShape* shape);
// Refreshes the area and perimeter values attached to the shape.
void RefreshAttachedValues(CQLShape* shape);

// The edits that belong to shape kinds the actions do not know themselves; the texts,
// dimensions, values and groups install them. Without a hook the action leaves the shape.
struct EditingHooks {
    // Moves an area or perimeter value, a dimension text or (with the label-drag byte) a
    // dimension line shape's text by the offset.
    void (*fDragAnnotation)(DragAction* action, CQLShape* shape, const CoordPoint& offset)
        = nullptr;
    // Detaches an area or perimeter value from the shape it measures.
    void (*fDetachValue)(CQLShape* value) = nullptr;
    // The scale change of texts and dimensions; the layer is the action's.
    void (*fChangeScale)(CQLShape* shape, Layer* layer, double factor) = nullptr;
    // The unit change of dimensions; answers the action's result.
    int (*fChangeDimUnits)(CQLShape* shape, Layer* layer, uint16_t units) = nullptr;
    // Puts the layer's selected shapes into a new group, which becomes the selection;
    // answers the group, null when none was made.
    CQLShape* (*fGroupSelection)(Layer* layer) = nullptr;
    // The principal vertices of a polygon shape (for a free spline, its on-curve points) and
    // whether it is closed; false for other shapes.
    bool (*fPolygonVertices)(CQLShape* shape, std::vector<CoordPoint>* vertices, bool* closed)
        = nullptr;
    // A new shape of the type (12 free spline, 14 poly-spline, 3 or 4 polygon) with the
    // source's attributes, the curve points and, after them, the vertices it was made from.
    CQLShape* (*fMakeCurveShape)(CQLShape* source, int32_t type, bool closed,
        const std::vector<CoordPoint>& points, const std::vector<CoordPoint>& vertices)
        = nullptr;
    // The vertices a curve keeps after its curve points (from index 3 × segments + 1), its
    // segment count and whether it is closed; false for shapes that are not such curves.
    bool (*fCurveVertices)(
        CQLShape* shape, std::vector<CoordPoint>* vertices, long* segments, bool* closed)
        = nullptr;
    // Dissolves the selected groups of the layer; their members become the selection.
    void (*fUngroupSelection)(Layer* layer) = nullptr;
    // Fixes a dimension text to its dimension line shape where it stands (the group command
    // on exactly those two); redraw invalidates around it and resets its offset.
    void (*fFixDimensionString)(CQLShape* dimension, CQLShape* string, bool redraw) = nullptr;
};
void SetEditingHooks(const EditingHooks& hooks);
const EditingHooks& GetEditingHooks();

// Invalidates the handles and highlight of the shape, wherever they are.
void InvalidateHighlight(Layer* layer, CQLShape* shape);
