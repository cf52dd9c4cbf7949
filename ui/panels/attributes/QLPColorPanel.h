#pragma once

class QColorDialog;
class QWidget;

// The one colour panel of the program, shared by swatch editing, the gradient stops and text
// editing: a non-modal colour dialog without buttons, made on first use.
QColorDialog& SharedColorPanel();

// Brings the panel to the front above the window it is opened from. A window that runs modal
// blocks every other window: the panel then becomes that window's child until it closes.
void ShowSharedColorPanel(QWidget* from);
