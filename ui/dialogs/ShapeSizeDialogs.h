#pragma once

// Registers the rectangle, circle and both rounded-rectangle dialogs with the shared
// controller registry.
void RegisterShapeSizeDialogs();
