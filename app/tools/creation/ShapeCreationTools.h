#pragma once

// Registers the rectangle, rounded-rectangle, circle, ellipse, arc, special-lines and markers
// tools with the tools controller.
void RegisterShapeCreationTools();
