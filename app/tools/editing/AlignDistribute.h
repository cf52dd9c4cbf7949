#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <cstdint>

class CDocument;
class CQLShape;
class Layer;

// Alignment flags: 1 datum points, 2 top, 8 bottom, 10 vertical centres, 4 left, 16 right,
// 20 horizontal centres, 30 centres on both axes.
enum AlignmentFlags : int32_t {
    kAlignDatum = 1,
    kAlignTop = 2,
    kAlignLeft = 4,
    kAlignBottom = 8,
    kAlignVerticalCentres = 10,
    kAlignRight = 16,
    kAlignHorizontalCentres = 20,
    kAlignCentres = 30,
};

// Reference kinds, the low half of AlignSelection's mode word; any other value aligns each
// shape to its own nearest grid point.
enum AlignmentReference : uint32_t {
    kAlignToShape = 0,
    kAlignToPoint = 1,
    kAlignToGrid = 2,
};

// The mode word of AlignSelection: the flags for the moved shapes above the reference kind.
constexpr uint64_t AlignmentMode(uint32_t reference, int32_t flags)
{
    return (uint64_t(uint32_t(flags)) << 32) | reference;
}

// The box a shape aligns by: a line's or a dimension's two end points, else its computed
// extent.
CoordRect AlignmentBox(CQLShape* shape);

// Moves the layer's selection into line with a reference shape (a grouped one standing for
// its outermost group with outermostGroup), a point, or the grid, as one "Align" edit; flags
// take the target from the reference shape. Nothing when the user declines to move linked
// shapes or nothing is selected.
void AlignSelection(Layer* layer, uint64_t mode, int32_t flags, CQLShape* referenceShape,
    const CoordPoint* referencePoint, bool outermostGroup);

// Aligns the active layer's selection to the drawing area by the flags.
void AlignSelectionToDrawing(CDocument* document, int32_t flags);

// Spreads the selected shapes, in the layer's order, evenly from start to end by their
// datum points or extent centres, as one "Distribute on Line" edit. False, and nothing done,
// for fewer than two shapes.
bool DistributeOnLine(Layer* layer, const CoordPoint& start, const CoordPoint& end, bool byDatum);

// Leaves only the shapes that can be distributed selected: no locked shapes, no dimensions,
// area and perimeter values or dimension strings. Answers how many stay.
uint64_t SelectDistributableShapes(Layer* layer);

// Distributes the selection across its own extent: 1 done, 0 when fewer than two movable
// shapes that are not dimensions are selected.
int DistributeSelection(Layer* layer, bool horizontal, bool byDatum);

// The point where shape i of n lands on the line, and the offset that takes its reference
// point there.
CoordPoint DistributeTarget(const CoordPoint& start, const CoordPoint& end, uint64_t i, uint64_t n);
CoordPoint DistributeReference(CQLShape* shape, bool byDatum);
