#pragma once

// Registers the rectangle, rounded-rectangle, circle, ellipse, arc, special-lines, markers,
// polyline, polygon, curve, parallel-line and text tools with the tools controller.
void RegisterShapeCreationTools();
