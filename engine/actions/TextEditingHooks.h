#pragma once

class CQLText;

// Installs the text branch of the editing hooks (a layer's scale change scales a text's fonts
// and refits it); a hook already installed keeps serving the other shapes.
void InstallTextEditingHooks();

// Turns the text by the angle about its rotation centre through the rotate command, on its
// layer; the in-place editor and the mappings use it.
void TurnTextAboutCentre(CQLText* text, float angle);
