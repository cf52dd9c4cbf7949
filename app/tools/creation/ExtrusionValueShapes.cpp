/*
 * Puts a shape and its attached area and perimeter labels into a list, noting the labels found as
 * flag bits, and uses such bits later to make new labels for a shape.
 */
#include "app/tools/creation/ExtrusionValueShapes.h"

#include "engine/actions/ValueLabelActions.h"
#include "engine/shapes/CQLShape.h"

int CollectShapeWithValueShapes(ShapeArray& list, CQLShape* shape)
{
    if (!shape)
        return 0;
    list.Append(shape);
    int flags = 0;
    if (CQLShape* area = shape->GetAttachedArea()) {
        list.Append(area);
        flags |= kHadAreaShape;
    }
    if (CQLShape* perimeter = shape->GetAttachedPerimeter()) {
        list.Append(perimeter);
        flags |= kHadPerimeterShape;
    }
    // A shape with both labels answers 1 | 2 = 3; a null shape answers 0 and leaves the list
    // alone.
    return flags;
}

void AddShapeWithValueShapes(ShapeArray& list, CQLShape* shape, int flags, Layer* layer)
{
    if (!shape)
        return;
    if (flags & kHadAreaShape)
        if (CQLShape* area = CreateAreaShape(layer, shape))
            list.Append(area);
    if (flags & kHadPerimeterShape)
        if (CQLShape* perimeter = CreatePerimeterShape(layer, shape))
            list.Append(perimeter);
    list.Append(shape);
}
