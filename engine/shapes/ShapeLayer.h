#pragma once

#include "engine/imaging/CGlobalsManager.h"

struct CRect;

// The layer as its shapes reach it through their surface manager: its scale and globals, and
// the repaint of what they cover. engine/document's Layer is the one implementation.
class ShapeLayer : public CGlobalsManager {
public:
    // Asks the view to repaint a surface rectangle.
    virtual void InvalidateRect(const CRect& r) = 0;
};
