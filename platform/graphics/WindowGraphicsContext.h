#pragma once

#include "platform/graphics/QtGraphicsContext.h"

// The context of a window or widget being painted: flipped, so user space runs y-down from
// the top left of the area, as in a flipped view.
class WindowGraphicsContext : public QtGraphicsContext {
public:
    // size: the widget's size in the painter's coordinates.
    WindowGraphicsContext(QPainter& painter, const GSize& size);
};
