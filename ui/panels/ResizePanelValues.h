#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/EllipticalBlocks.h"

#include <array>
#include <optional>

class CQLShape;
struct ResizeParams;

// The kinds of value a row of the position and size panel shows.
enum class ResizeValueType : int {
    X = 0,
    Y = 1,
    W = 2,
    H = 3,
    L = 4,
    Ra = 5,
    Di = 6,
    A = 7,
    A1 = 8,
    A2 = 9,
    Xr = 10,
    Yr = 11,
    Percent = 12,
};

// The formatter a row's field takes (also the field's tag).
enum ResizeFormatterKind : int {
    kResizeDistanceFormatter = 0,
    kResizeAngleFormatter = 1,
    kResizeNumberFormatter = 2,
};

// The label key of a value type ("X" … "%") and its formatter kind; none for a type outside
// 0 to 12.
const char* ResizeValueLabelKey(int type);
int ResizeValueFormatterKind(int type);

// The rows the panel shows for one selected shape.
struct ResizeRowsLayout {
    bool handled = false; // false: the panel shows nothing for this kind
    bool keepRows = false; // a circle kind the panel has no rows for: the rows stay
    int count = 0;
    std::array<ResizeValueType, 6> types {};
    bool keepProportions = false;
    bool pointRequired = false;
};

// The panel's values block: up to six values and whether they are absolute. The current
// values go beside new ones when a resize is built from them.
using ResizeValueBlock = TypedResizeValueSet;

// Viewports, centre dimensions, area and perimeter labels and dimension strings are left out.
bool IsAppropriateResizeShape(CQLShape* shape);
// Polygons, splines, cubics, specific Beziers and walls of more than one segment: the X and
// Y rows are a picked vertex.
bool IsSelectedPointDependentShape(CQLShape* shape);
ResizeRowsLayout ResizeRowsForShape(CQLShape* shape);

// The values the rows show for the shape: in relative mode every filled value is 0.
struct LoadedResizeValues {
    ResizeValueBlock block;
    int count = 0; // how many values were filled, in row order
    // Width over height, none when the shape has no such ratio or its height is 0.
    std::optional<double> proportions;
};
LoadedResizeValues LoadResizeValues(CQLShape* shape, bool absolute);

// Fills up to three records from the loaded values and the new ones (new.fCurrent holds the
// loaded ones); answers how many, 0 when the shape cannot take the change. records[0] comes
// in with the handle to work from (-1: the shape chooses).
int FillResizeRecords(CQLShape* shape, ResizeParams records[3], const ResizeValueBlock& values);

// Stepper bounds of a value type. area is the drawing area, datum the shape's datum, extents
// its computed extents.
struct StepperBounds {
    double minimum = 0;
    double maximum = 0;
};
StepperBounds PositionStepperBounds(
    bool horizontal, bool absolute, const CoordRect& area, const CoordPoint& datum);
// The % row is unbounded when the extents have no size.
StepperBounds ParameterStepperBounds(ResizeValueType type, bool absolute, const CoordRect& area,
    const CoordPoint& datum, const CoordRect& extents);

// The distance step: |N / D| of the frame's unit ratio, or 1 / the surface scale when N is 0.
double DistanceStep(int32_t numerator, int32_t denominator, double surfaceScale);
// 360 / the angle-snap count, 1 without a snap.
double AngleStep(int angleSnap);
