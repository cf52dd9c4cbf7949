#pragma once

#include "engine/fileio/TextCallback.h"

#include <cstdint>

class CQLShape;
class LStream;

// The classes that stored shape type ids stand for.
enum class StoredShapeClass {
    kNone,
    kLine,
    kPolygon,
    kRectangle,
    kRndRectangle,
    kFreeSpline,
    kPolySpline,
    kCircle,
    kEArc,
    kEllipse,
    kSpecificBezier,
    kCubic,
    kText,
    kBitmap,
    kGroup,
    kMetaPoly,
    kViewPort,
    kHatch,
    kLineDim,
    kCenterDim,
    kAngularDim,
    kArea,
    kPerimeter,
    kDimStr,
    kDimShape,
    kWall,
    kMultiLine,
};

StoredShapeClass StoredShapeClassForTypeId(int32_t typeId);
// The class name, for messages and tests.
const char* StoredShapeClassName(StoredShapeClass kind);

// Constructs the shape of a stored type id from the stream, which stands after the record's
// prefix. Null for an id without a class, and for a class this build cannot read yet. The
// program's build hands nothing to the callback.
CQLShape* CreateShapeObjectFromStream(
    LStream* stream, int32_t typeId, const TextCallback& callback);

// Gives text shapes their answers from the layer they lie on and from the drawing visitor.
void InstallTextLayerServices();
// Gives dimensions their answers from the layer they lie on and from the document's fonts.
void InstallDimensionLayerServices();
