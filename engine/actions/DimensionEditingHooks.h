#pragma once

// Installs the dimension branches of the editing hooks (dragging dimension texts and the texts
// of dimension lines, scale and unit changes) and the document's reformat walk after a unit
// change. Hooks installed before are kept and called for the shapes that are not dimensions.
void InstallDimensionEditingHooks();
