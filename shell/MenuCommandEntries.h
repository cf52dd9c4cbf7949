#pragma once

// Fills the window's entries behind the menu commands that call the editing tools' routines:
// the distribute command.
void InstallMenuCommandEntries();
