#pragma once

// Fills the window's text and dimension command entries with the engine's text commands,
// menu states and visibility switches and its dimension mode and arrow commands.
void InstallTextDimensionCommandEntries();
