#pragma once

// Registers the drawing set-up dialogs (drawing size, interface colours) in the shared
// controller registry by their class names.
void RegisterDocumentSetupDialogs();
