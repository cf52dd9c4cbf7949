#pragma once

class CQLShape;

// Asks the shape's layer to repaint the shape's redraw bounds (in surface units); nothing for
// a shape on no layer.
void InvalidateShape(CQLShape* shape);
