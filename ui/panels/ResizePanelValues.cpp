/*
 * Turns a shape into panel rows, values and stepper limits, and turns edited values back into
 * resize records. ResizeRowsForShape picks the rows from the numeric shape type, LoadResizeValues
 * fills a block whose slots follow the same row order, and FillResizeRecords hands an edited block
 * to the shape. The row and load switches must therefore stay in step: a reordered row in one
 * needs the matching change in the other. Nothing is kept between calls; the values are read from
 * the shape each time.
 */
#include "ui/panels/ResizePanelValues.h"

#include "engine/dimensions/CQLAngularDim.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/ResizeHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct ValueTypeInfo {
    const char* label;
    int formatter;
};

// Indexed directly by ResizeValueType, so the entries must keep the enum's order; the two lookups
// below repeat its last index, 12, as their upper limit.
constexpr ValueTypeInfo kValueTypes[] = {
    {"X", kResizeDistanceFormatter},
    {"Y", kResizeDistanceFormatter},
    {"W", kResizeDistanceFormatter},
    {"H", kResizeDistanceFormatter},
    {"L", kResizeDistanceFormatter},
    {"Ra", kResizeDistanceFormatter},
    {"Di", kResizeDistanceFormatter},
    {"A°", kResizeAngleFormatter},
    {"A1°", kResizeAngleFormatter},
    {"A2°", kResizeAngleFormatter},
    {"Xr", kResizeDistanceFormatter},
    {"Yr", kResizeDistanceFormatter},
    {"%", kResizeNumberFormatter},
};

constexpr double kUnbounded = std::numeric_limits<double>::max();

using T = ResizeValueType;

// Takes at most six types: std::copy has no bounds check and would write past the layout's array
// with more.
ResizeRowsLayout Rows(std::initializer_list<ResizeValueType> types, bool keepProportions = false,
    bool pointRequired = false)
{
    ResizeRowsLayout layout;
    layout.handled = true;
    layout.count = int(types.size());
    std::copy(types.begin(), types.end(), layout.types.begin());
    layout.keepProportions = keepProportions;
    layout.pointRequired = pointRequired;
    return layout;
}

bool IsSingleSegmentWall(CQLShape* shape)
{
    auto* wall = dynamic_cast<CQLWall*>(shape);
    return wall && wall->HasSingleSegment();
}

// Direction of b seen from a, counterclockwise with the vertical axis up, in [0, 360).
double Direction(const CoordPoint& a, const CoordPoint& b)
{
    return NormalizeAngle(PointAngle(b - a));
}

void SetPoint(ResizeValueBlock& block, int at, const CoordPoint& p)
{
    block.fVals[at] = p.h;
    block.fVals[at + 1] = p.v;
}

} // namespace

const char* ResizeValueLabelKey(int type)
{
    return type >= 0 && type <= 12 ? kValueTypes[type].label : "";
}

int ResizeValueFormatterKind(int type)
{
    return type >= 0 && type <= 12 ? kValueTypes[type].formatter : -1;
}

bool IsAppropriateResizeShape(CQLShape* shape)
{
    if (!shape)
        return false;
    switch (shape->fShapeType) {
    case 60:
    case 71:
    case 74:
    case 75:
    case 79:
        return false;
    default:
        return true;
    }
}

bool IsSelectedPointDependentShape(CQLShape* shape)
{
    if (!shape)
        return false;
    switch (shape->fShapeType) {
    case 3:
    case 4:
    case 12:
    case 14:
    case 31:
    case 32:
        return true;
    // A wall with one segment is edited by length and angle, like types 1 and 90, so it needs no
    // picked vertex.
    case 103:
        return !IsSingleSegmentWall(shape);
    default:
        return false;
    }
}

ResizeRowsLayout ResizeRowsForShape(CQLShape* shape)
{
    if (!shape)
        return {};
    switch (shape->fShapeType) {
    case 1:
    case 90:
        return Rows({T::L, T::A});
    case 103:
        if (IsSingleSegmentWall(shape))
            return Rows({T::L, T::A});
        return Rows({T::X, T::Y}, false, true);
    case 3:
    case 4:
    case 12:
    case 14:
    case 31:
    case 32:
        return Rows({T::X, T::Y}, false, true);
    case 9:
    case 10:
    case 24:
    case 41:
    case 48:
        return Rows({T::W, T::H}, true);
    case 11: {
        auto* rounded = dynamic_cast<CQLRndRectangle*>(shape);
        // Corner kind 3 has separate horizontal and vertical radii and needs two rows; other
        // kinds, and a failed cast, get one Ra row.
        if (rounded && rounded->fCornerKind == 3)
            return Rows({T::W, T::H, T::Xr, T::Yr}, true);
        return Rows({T::W, T::H, T::Ra}, true);
    }
    case 20: {
        auto* circle = dynamic_cast<CQLCircle*>(shape);
        const int kind = circle ? circle->fMethod : -1;
        if (kind == 0)
            return Rows({T::Ra});
        if (kind == 1)
            return Rows({T::Di});
        if (kind == 2)
            return Rows({T::X, T::Y, T::X, T::Y, T::X, T::Y});
        // Reached for any other circle method, and through kind -1 for a failed cast: count stays
        // 0 and keepRows tells the panel to leave its rows alone.
        ResizeRowsLayout unchanged;
        unchanged.handled = true;
        unchanged.keepRows = true;
        return unchanged;
    }
    case 23:
        return Rows({T::X, T::Y, T::X, T::Y, T::X, T::Y});
    case 21:
    case 72:
        return Rows({T::A1, T::A2, T::Ra});
    case 22:
        return Rows({T::A1, T::A2, T::Xr, T::Yr});
    case 51:
    case 53:
        return Rows({T::W, T::H, T::Percent}, true);
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 70:
        return Rows({T::L});
    default:
        return {};
    }
}

// Collects absolute values first and blanks them at the end for relative mode. Where a type has
// nothing to load, or the cast its case depends on fails, n stays 0 and count reports no values.
LoadedResizeValues LoadResizeValues(CQLShape* shape, bool absolute)
{
    LoadedResizeValues loaded;
    if (!shape)
        return loaded;
    ResizeValueBlock& b = loaded.block;
    b.fAbsolute = absolute;
    const auto point = [shape](long i) { return shape->GetShapePoint(i); };
    const auto proportions = [&loaded](double w, double h) {
        // A flat shape has no ratio to keep.
        if (h != 0 && std::isfinite(w / h))
            loaded.proportions = w / h;
    };
    int n = 0;
    switch (shape->fShapeType) {
    case 1:
    case 90:
    case 103:
        // Walls of several segments load nothing here, as their X and Y rows depend on a picked
        // vertex.
        if (shape->fShapeType == 103 && !IsSingleSegmentWall(shape))
            break;
        b.fVals[0] = CoordPointDistance(point(0), point(1));
        b.fVals[1] = Direction(point(0), point(1));
        n = 2;
        break;
    case 9:
    case 10:
    case 11:
    case 41:
    case 48: {
        // The sides are measured between the shape's own points, not taken from its extents, so a
        // rotated shape keeps its true width and height.
        const double w = CoordPointDistance(point(0), point(1));
        const double h = CoordPointDistance(point(1), point(2));
        proportions(w, h);
        auto* rounded = shape->fShapeType == 11 ? dynamic_cast<CQLRndRectangle*>(shape) : nullptr;
        const int corners = rounded ? rounded->fCornerKind : 0;
        if (rounded && corners != 1 && corners != 2 && corners != 3)
            break;
        b.fVals[0] = w;
        b.fVals[1] = h;
        n = 2;
        if (rounded) {
            // The corner size holds twice the radii; circular corners take their one radius
            // as the shape reads it back.
            const CoordPoint e = rounded->fCornerSize.GetStoredPoint();
            // With a stored corner size of 8 by 6, kind 3 loads the radii 4 and 3, while kinds 1
            // and 2 load the single value 3 from the vertical part.
            if (corners == 3) {
                b.fVals[2] = e.h / 2.0;
                b.fVals[3] = e.v / 2.0;
                n = 4;
            } else {
                b.fVals[2] = e.v / 2.0;
                n = 3;
            }
        }
        break;
    }
    case 20: {
        auto* circle = dynamic_cast<CQLCircle*>(shape);
        if (!circle)
            break;
        if (circle->fMethod == 0 || circle->fMethod == 1) {
            b.fVals[0] = circle->fMethod == 0 ? circle->GetRadius() : 2.0 * circle->GetRadius();
            n = 1;
        } else if (circle->fMethod == 2) {
            for (int k = 0; k < 3; ++k)
                SetPoint(b, 2 * k, point(k + 1));
            n = 6;
        }
        break;
    }
    case 23:
        // The order is 1, 3, 2: the second pair of rows shows point 3 and the last pair point 2.
        SetPoint(b, 0, point(1));
        SetPoint(b, 2, point(3));
        SetPoint(b, 4, point(2));
        n = 6;
        break;
    case 21:
        if (auto* arc = dynamic_cast<CQLEArcShape*>(shape)) {
            // Reverses the direction of the stored angle and shifts its zero by 90 degrees: 30
            // becomes 60, and 120 becomes -30, which normalizes to 330.
            b.fVals[0] = NormalizeAngle(90 - arc->fStartAngle);
            b.fVals[1] = NormalizeAngle(90 - arc->fEndAngle);
            b.fVals[2] = arc->GetRadii().h;
            n = 3;
        }
        break;
    case 72:
        if (auto* angular = dynamic_cast<CQLAngularDim*>(shape)) {
            const CoordPoint centre = angular->fVertex.GetCoordPoint();
            b.fVals[0] = Direction(centre, angular->fLinePoint1.GetCoordPoint());
            b.fVals[1] = Direction(centre, angular->fLinePoint2.GetCoordPoint());
            b.fVals[2] = angular->fRadius;
            n = 3;
        }
        break;
    case 22:
        if (auto* arc = dynamic_cast<CQLEArcShape*>(shape)) {
            const CoordPoint centre = arc->GetCenter();
            b.fVals[0] = Direction(centre, point(1));
            b.fVals[1] = Direction(centre, point(2));
            b.fVals[2] = arc->GetRadii().h;
            b.fVals[3] = arc->GetRadii().v;
            n = 4;
        }
        break;
    case 24:
        if (auto* ellipse = dynamic_cast<CQLEllipticalShape*>(shape)) {
            b.fVals[0] = 2.0 * ellipse->GetRadii().h;
            b.fVals[1] = 2.0 * ellipse->GetRadii().v;
            proportions(b.fVals[0], b.fVals[1]);
            n = 2;
        }
        break;
    case 51:
    case 53: {
        const CoordRect box = shape->ComputeExtents();
        b.fVals[0] = box.Width();
        b.fVals[1] = box.Height();
        // The present size counts as 100 percent, so the row starts at 100 in absolute mode and at
        // 0 in relative mode.
        b.fVals[2] = 100;
        proportions(b.fVals[0], b.fVals[1]);
        n = 3;
        break;
    }
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 70:
        b.fVals[0] = CoordPointDistance(point(0), point(1));
        n = 1;
        break;
    default:
        break;
    }
    // Only the filled slots are zeroed and the proportions survive: a 40 by 20 rectangle in
    // relative mode loads 0 and 0 but still gives a ratio of 2.
    loaded.count = n;
    if (!absolute)
        std::fill(b.fVals, b.fVals + n, 0.0);
    return loaded;
}

// Circles, arcs and angular dimensions are recognized by class and build their own records; the
// rest go through ApplyResizeParams, with slots 0 and 1 as the new point. A circle that is an
// ellipse fails the first test and goes on to the later ones.
int FillResizeRecords(CQLShape* shape, ResizeParams records[3], const ResizeValueBlock& values)
{
    if (!shape || !records)
        return 0;
    // Shapes that take more than two values read the whole block.
    if (auto* circle = dynamic_cast<CQLCircle*>(shape); circle && !circle->IsEllipse())
        return circle->ApplyResizeValues(records, 3, values);
    if (auto* arc = dynamic_cast<CQLEArcShape*>(shape))
        return arc->ApplyResizeValues(records, 3, values);
    if (auto* angular = dynamic_cast<CQLAngularDim*>(shape))
        return angular->ApplyResizeValues(records, 3, values);

    TypedResizeValues typed;
    typed.fPoint = DoublePoint {values.fVals[0], values.fVals[1]};
    typed.fAbsolute = values.fAbsolute;
    typed.fRecordCapacity = 3;
    const DoublePoint current {values.fCurrent[0], values.fCurrent[1]};
    switch (shape->fShapeType) {
    case 51:
    case 53:
        typed.fPercent = values.fVals[2];
        break;
    case 11:
        typed.fCornerValues[0] = values.fVals[2];
        typed.fCornerValues[1] = values.fVals[3];
        break;
    default:
        break;
    }
    // Preset so that a shape which succeeds without setting a count reports one record; the clamp
    // below keeps the answer within the three the array holds.
    records[0].fEntryCount = 1;
    if (!shape->ApplyResizeParams(records, current, typed))
        return 0;
    return std::clamp<int>(records[0].fEntryCount, 1, 3);
}

// In relative mode the limits become distances from the datum: an area from 0 to 100 with the
// datum at 30 allows -30 to 70.
StepperBounds PositionStepperBounds(
    bool horizontal, bool absolute, const CoordRect& area, const CoordPoint& datum)
{
    StepperBounds bounds = horizontal ? StepperBounds {area.left, area.right}
                                      : StepperBounds {area.top, area.bottom};
    if (!absolute) {
        const double shift = horizontal ? datum.h : datum.v;
        bounds.minimum -= shift;
        bounds.maximum -= shift;
    }
    return bounds;
}

StepperBounds ParameterStepperBounds(ResizeValueType type, bool absolute, const CoordRect& area,
    const CoordPoint& datum, const CoordRect& extents)
{
    const double m = std::max(area.Width(), area.Height());
    const double w = extents.Width();
    const double h = extents.Height();
    switch (type) {
    case T::X:
        return PositionStepperBounds(true, absolute, area, datum);
    case T::Y:
        return PositionStepperBounds(false, absolute, area, datum);
    case T::W:
        // With m = 100 and a width of 30, absolute mode allows -100 to 100 and relative mode -70
        // to 70, so the width plus the change never exceeds 100.
        return absolute ? StepperBounds {-m, m} : StepperBounds {-(m - w), m - w};
    case T::H:
        return absolute ? StepperBounds {-m, m} : StepperBounds {-(m - h), m - h};
    case T::L:
    case T::Di:
        return {-m, m};
    case T::Ra:
    case T::Xr:
    case T::Yr:
        return {-m / 2, m / 2};
    case T::A:
    case T::A1:
    case T::A2:
        return {-360, 360};
    // With m = 200 and a larger extent of 50 the limit is 400 percent; in relative mode the lower
    // bound is fixed at -100.
    case T::Percent: {
        const double largest = std::max(w, h);
        // Without a size there is nothing to scale against: no limit.
        const double p = largest > 0 ? m / largest * 100 : kUnbounded;
        return {absolute ? -p : -100, p};
    }
    }
    return {};
}

// The sign of the ratio is dropped, so -1 / 4 gives 0.25. A zero denominator also falls back to
// the surface scale, and a zero scale to 1.
double DistanceStep(int32_t numerator, int32_t denominator, double surfaceScale)
{
    if (numerator != 0 && denominator != 0)
        return std::fabs(double(numerator) / double(denominator));
    return surfaceScale != 0 ? 1.0 / surfaceScale : 1.0;
}

// A snap count of 24 gives steps of 15 degrees.
double AngleStep(int angleSnap)
{
    return angleSnap != 0 ? 360.0 / angleSnap : 1.0;
}
