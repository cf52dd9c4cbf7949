#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <QRectF>

#include <cstdint>

class CDocument;
class Layer;
class StdFrame;

// The union of the selected shapes' extents that are not empty, from the last selected to the
// first; kEmptyBounds without a selection.
void GetSelectionBounds(Layer* layer, CoordRect* out);

// Moves the movable part of the selection by offset as one undoable edit; nothing without a
// selection or for a lone associative dimension with a linked vertex. The target layer is not
// used.
void MoveSelectionWithLinkCheck(StdFrame* frame, CoordPoint offset, Layer* layer, Layer* target);

// Selection questions of the active layer's menu validation; none or no selection answers no.
bool SelectionHasUnlockedShape(Layer* layer);
bool HasLockedSelectedShape(Layer* layer);
int64_t CountSelectedShapes(Layer* layer, bool unlockedOnly);

// Arrange commands, each one undoable edit of the layer's selection.
void BringSelectionToFront(Layer* layer);
void SendSelectionToBack(Layer* layer);
void MoveSelectionForwardOne(Layer* layer);
void MoveSelectionBackOne(Layer* layer);
void FlipSelectionVertical(Layer* layer);
void FlipSelectionHorizontal(Layer* layer);

// The window rectangle stored in the drawing, on the main screen measured from its bottom.
QRectF GetDocumentWindowFrame(CDocument* document);

// The union over all layers of the extents of the shapes not marked 0x4000, in document units:
// computed or stored extents, and with insideDrawing only those that meet the frame's extent.
void CalcDocumentShapesExtent(
    CDocument* document, CoordRect* out, bool computed, bool insideDrawing);
