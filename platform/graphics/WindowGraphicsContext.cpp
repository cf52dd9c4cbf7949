#include "platform/graphics/WindowGraphicsContext.h"

WindowGraphicsContext::WindowGraphicsContext(QPainter& painter, const GSize& size)
    : QtGraphicsContext(painter, size, true)
{
}
