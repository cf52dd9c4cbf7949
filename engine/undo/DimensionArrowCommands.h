#pragma once

#include <cstdint>

class CQLShape;
class Layer;

// The dimension mode control: the mode (0 single, 1 chained, 2 baseline) becomes the
// document's, without undo; the linear dimension tool reads it back plus one.
void SetDimensionModeType(Layer* layer, int16_t mode);

// The dimension arrow pop-ups. With nothing selected the kind becomes the document's default
// start (or end) mark; otherwise one undoable change sets it on the unlocked selected
// dimensions (registered even when none qualifies).
void SetDimensionStartArrow(Layer* layer, int16_t kind);
void SetDimensionEndArrow(Layer* layer, int16_t kind);

// The dimension kinds that carry arrows: linear, radius, diameter and angular.
bool DimensionHasArrows(const CQLShape* shape);

// 1 nothing selected, 2 an unlocked dimension is selected, 3 only locked ones, 0 none.
int GetArrowDimensionSelectionState(Layer* layer);
