#pragma once

// Fills the window's Arrange and object-attribute command entries with the engine's commands.
void InstallArrangeCommandEntries();
