#pragma once

// The platform value types the imaging-system interface speaks in.

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/ColorSpace.h"
#include "platform/graphics/GraphicsGeometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Pattern.h"
#include "platform/graphics/Shading.h"

class GraphicsContext;
