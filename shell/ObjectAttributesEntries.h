#pragma once

// Fills the window's object-attribute commands (Copy Attributes, Apply Attributes) from the
// attributes record the dropper tool shares.
void InstallObjectAttributesEntries();
