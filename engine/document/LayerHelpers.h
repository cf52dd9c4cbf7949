#pragma once

#include "engine/document/Layer.h"

#include <cstdint>
#include <string>

class CDocument;
class StdFrame;

// Command codes that the apply-to-layer walk (engine/actions/LayerActions.h) handles itself.
enum : uint16_t {
    kRemoveLayerCommand = 64732, // removes and deletes the layer, keeping its shapes
    kDeleteLayerCommand = 64734, // removes and deletes the layer with its shapes
    kDeselectLayerCommand = 101, // empties the layer's selection
};

// Removes and deletes every layer of the chain with its shapes, whatever the layer's flags.
void DeleteAllLayers(CDocument* chain);
// Empties the layer's containers, then, when the layer is in the chain, unlinks, clears and
// deletes it. Posts nothing.
void RemoveAndDeleteLayer(CDocument* chain, Layer* layer, bool deleteShapes);

// The localised format filled with the lowest number from 1 that no layer of the chain has as
// its name. The number replaces "%d"; a format without it gives an empty text.
std::string MakeUniqueLayerName(const std::string& format, CDocument* chain);

// The first occurrence out of the array; false when absent or without an array.
bool RemoveShapeFromArray(ShapeArray* shapes, CQLShape* shape);
// The array holds (source, copy) pairs: the entry after the first even position holding shape.
CQLShape* LookupShapeMapping(const ShapeArray* pairs, const CQLShape* shape);
void AppendShapeArray(const ShapeArray* source, ShapeArray* target);
// Removes every entry the predicate accepts; answers whether the array ended empty.
bool RemoveShapesIf(ShapeArray* shapes, const ShapePredicate& predicate);
// A label that follows another shape: area and perimeter values, and dimension strings that
// neither label a dimension line nor are marked as standing alone.
bool IsAttachedValueShape(CQLShape* shape);
// The selection rules applied to an array from its last entry, removing what may not be edited.
void RemoveLockedShapes(ShapeArray* shapes, bool skipAreaCheck);
// Also removes every shape held by a link to a locked shape.
void RemoveUnmovableShapes(ShapeArray* shapes);

// The extents of the shapes (with single, of shape alone) and, with offsetRange, the offsets
// that keep copies of them inside the frame's view. No shapes: the range is zero.
void CalcDuplicateOffset(ShapeArray* shapes, CoordRect* extentsOut, CoordRect* offsetRangeOut,
    bool single, CQLShape* shape, StdFrame* frame);

// The shape has a vertex linked to a locked shape (or to one whose value label is locked).
bool HasPointLinkedToLockedShape(CQLShape* shape);
