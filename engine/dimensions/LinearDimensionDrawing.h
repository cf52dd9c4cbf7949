#pragma once

class CQLLineDim;
class CSurfaceManager;
class IS;
struct RedrawParams;

// The witness lines, the dimension line broken around the text box turned by textAngle, the
// leader and the shoulder, all without end marks.
void DrawLinearDimensionLines(
    IS* is, CSurfaceManager* surface, CQLLineDim* dimension, RedrawParams* params, float textAngle);
// The box behind the text turned by textAngle, the turned value text and the frame.
void DrawTurnedDimensionTextBox(
    IS* is, CQLLineDim* dimension, RedrawParams* params, float textAngle);
