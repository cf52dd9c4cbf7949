#pragma once

class Layer;

// The attribute setters of the panels. Each takes the document's active layer: with nothing
// selected it changes the document's current attribute, otherwise it makes one undo record
// over the selection. A null layer does nothing.
//
// Indices: ApplyFillIndex takes the stored 1-based index (colour-list entry for kind 1,
// pattern-list position for kind 2); the pen and parallel-line setters take it 0-based. An
// index that names no entry of the list, and a kind other than 0, 1 or 2, change nothing.
void ApplyFillIndex(Layer* layer, int kind, int index);
void ApplyPenFillIndex(Layer* layer, int kind, int index);
void ApplyParallelLineFillIndex(Layer* layer, int kind, int index);
// Percentages 0 to 100; locked shapes are changed too.
void ApplyFillOpacity(Layer* layer, float percent);
void ApplyPenOpacity(Layer* layer, float percent);
void ApplyParallelLineOpacity(Layer* layer, float percent);
void ApplyPenWidth(Layer* layer, float width);
// An index of the line-width table; any other gives 1 point.
void ApplyLineWidthIndex(Layer* layer, int index);
// A 1-based entry of the document's 16-entry dash table; others change nothing.
void ApplyLineStyleIndex(Layer* layer, int index);
void SetPenBorderPosition(Layer* layer, int position);
void ApplyPenEndCap1(Layer* layer, int kind);
void ApplyPenEndCap2(Layer* layer, int kind);
void ApplyPenEndCap1Ratio(Layer* layer, float ratio);
void ApplyPenEndCap2Ratio(Layer* layer, float ratio);

// The line-width table: 0.24, 0.48, 0.72, 1, 2, 3, 5, 7, 9, 11 and 13 points.
constexpr int kLineWidthCount = 11;
constexpr int kOtherLineWidthIndex = 12;
float LineWidthForIndex(int index);
// The table index of a width, or 12 for one not in the table.
int LineWidthIndexForWidth(float width);
