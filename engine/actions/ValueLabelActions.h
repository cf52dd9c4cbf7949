#pragma once

#include "engine/document/Layer.h"

class CQLDependentValueShape;
class CQLShape;

// Area labels of shapes. layer: the layer the shapes lie on; positions: where removed labels
// stood, kept by the caller (an undo record) to put them back.

// Makes, inserts and shows a label for one shape; answers it (null when none was made).
CQLShape* ShowArea(Layer* layer, CQLShape* shape);
// Hides and takes out the shape's label; the label object survives for the caller, which
// owns it from then on. Answers it, null when the shape had none.
CQLShape* HideArea(Layer* layer, CQLShape* shape, ShapePositionMap* positions);
// Shows a label kept by HideArea again at its recorded place.
void RestoreArea(Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions);
// A shape with an area gets a label; a group passes the call to its members, last first.
void ShowAreaForShapes(Layer* layer, CQLShape* shape);
// A group passes the call to its members, first to last; any other shape: HideArea.
void RemoveAreaForShapes(Layer* layer, CQLShape* shape, ShapePositionMap* positions);
void RestoreAreaForShapes(
    Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions);
// A label for a new shape, not added to the layer: the caller adds label and shape.
CQLShape* CreateAreaShape(Layer* layer, CQLShape* shape);
// Filters of the show and hide commands: true for shapes to leave out.
bool CannotShowArea(CQLShape* shape);
bool CannotHideArea(CQLShape* shape);

// The same for perimeter labels.
CQLShape* ShowPerimeter(Layer* layer, CQLShape* shape);
CQLShape* HidePerimeter(Layer* layer, CQLShape* shape, ShapePositionMap* positions);
void RestorePerimeter(Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions);
void ShowPerimeterForShapes(Layer* layer, CQLShape* shape);
void RemovePerimeterForShapes(Layer* layer, CQLShape* shape, ShapePositionMap* positions);
void RestorePerimeterForShapes(
    Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions);
CQLShape* CreatePerimeterShape(Layer* layer, CQLShape* shape);
bool CannotShowPerimeter(CQLShape* shape);
bool CannotHidePerimeter(CQLShape* shape);

// The label of a shape that selecting the label selects too, when it has an area and is not
// selected yet.
void SelectValueLabelShape(Layer* layer, CQLShape* label);

// Lets the shapes, the selection rules and the editing actions reach the labels: value
// refreshes, the measured shape and flag queries, drags, detaching and copies. Hooks
// installed before are kept and called for shapes that are not labels.
void InstallValueLabelHooks();
