#pragma once

// Registers the drawing set-up dialogs (set-up, new document, drawing size, interface
// colours, dimension standards and formats) in the shared controller registry by their class
// names.
void RegisterDocumentSetupDialogs();
