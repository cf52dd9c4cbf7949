#pragma once

#include <QPointF>
#include <QSizeF>

class Layer;
class StdFrame;
struct CoordPoint;
struct RotSettings;

// Lock and unlock the selection as one undoable edit; nothing without a selection.
void LockSelection(Layer* layer);
void UnlockSelection(Layer* layer);

// Whether the selection keeps a shape once locked shapes and those tied to them are left out,
// and whether one of those is a group.
bool CanGroupSelection(Layer* layer);
bool CanUngroupSelection(Layer* layer);
// Groups the selection as one undoable edit; without a group *incompatible tells whether the
// selection was refused rather than empty.
bool GroupSelectionWithUndo(Layer* layer, int option, bool* incompatible);
// Dissolves the selected groups (not the meta-polygons) as one undoable edit.
void UngroupSelectionOfGroups(Layer* layer);

// Turns the unlocked selection back to angle 0; false when nothing was rotated (no selection,
// or several shapes linked to each other).
bool RotateSelectionToZero(Layer* layer);
// Quarter turns of the selection; aboutIndex 0 about each centre, 1 about each datum.
void RotateSelection90Left(Layer* layer, int aboutIndex);
void RotateSelection90Right(Layer* layer, int aboutIndex);
// The rotation dialog's answer: the angle about the centre, the datum or its point.
void RotateSelection(Layer* layer, const RotSettings& settings);

// The size of the union of the active layer's selected shapes' computed extents.
QSizeF GetSelectionExtentSize(StdFrame* frame);
// The datum of the selected shape furthest left (then highest); *out keeps its value without
// a selection.
void GetSelectionReferenceDatum(Layer* layer, CoordPoint* out);
// The reference datum less the ruler origin, as x = h, y = v.
QPointF GetSelectionDatumPosition(StdFrame* frame);
// The ruler origin as x = h, y = v.
QPointF GetPositionOrigin(StdFrame* frame);
Layer* GetFrameActiveLayer(StdFrame* frame);
bool StdFrameGetShowCursorFlag(StdFrame* frame);
void StdFrameSetShowCursorFlag(StdFrame* frame, bool on);

// The Move dialog's command. Mode 0 moves the reference datum to (x, y) from the ruler origin,
// any other mode moves by (x, y); negate turns the offset round; copying duplicates into the
// target layer instead of moving.
bool CanMoveSelection(StdFrame* frame, Layer* layer, Layer* target, int mode, bool copying,
    bool negate, double x, double y);
void MoveSelection(StdFrame* frame, Layer* layer, Layer* target, int mode, bool copying,
    bool negate, double x, double y);

// Gives the selected unlocked shapes the pen alignment as one undoable edit, or the document's
// pen without a selection; nothing when only locked shapes were selected.
void SetPenBorderPositionOfSelection(Layer* layer, int position);
