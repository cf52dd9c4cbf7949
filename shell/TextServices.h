#pragma once

// Plugs the text services into the program: the editor factory, the application's font
// manager and the font panel's selection hook, the clipped-text-bounds preference, the
// spell checker and the window's spelling search.
void InstallTextServices();
