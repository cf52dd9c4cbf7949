/*
 * Turns a shape's area or perimeter into the number, text and position of its value label. The two
 * Compute functions mirror each other: each measures the shape, places its label with regard to
 * the other kind of label, and formats the value in the units of the shape's layer. Lengths and
 * areas share one formatter that differs only in squaring the unit step.
 */
#include "engine/dimensions/ValueFormatting.h"

#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/ValueLabelInfo.h"
#include "engine/shapes/CQLShape.h"

namespace {

// Unit name indexes of the dimension formatter.
constexpr int kInchesName = 0;
constexpr int kFeetName = 1;
// Limit in bytes, not characters, applied to each formatted text.
constexpr size_t kValueTextMaxBytes = 31;

constexpr double kUnitsPerInch = 254;

std::string Format(int nameIndex, double value, const DimUnitDS& units)
{
    std::string text = FormatDecimalDimValue(nameIndex, value, units);
    TruncateUtf8(text, kValueTextMaxBytes);
    return text;
}

// squared: the value is an area, so each unit step is squared.
std::string FormatValue(const DimUnitDS& units, double value, bool squared)
{
    // With centimetres, a length of 2540 is divided by 100 and gives 25.4, while an area of 25400
    // is divided by 100 * 100 and gives 2.54.
    auto per = [squared](double unit) { return squared ? unit * unit : unit; };
    switch (units.fDisplay) {
    case kDimDisplayMetres:
        // Metric display codes double as name indexes of the formatter; feet and inches have their
        // own constants.
        return Format(kDimDisplayMetres, value / per(10000), units);
    case kDimDisplayDecimetres:
        return Format(kDimDisplayDecimetres, value / per(1000), units);
    case kDimDisplayCentimetres:
        return Format(kDimDisplayCentimetres, value / per(100), units);
    case kDimDisplayMillimetres:
        return Format(kDimDisplayMillimetres, value / per(10), units);
    case kDimDisplayDecimalFeet:
        return Format(kFeetName, value / per(kUnitsPerInch * 12), units);
    case kDimDisplayDecimalInches:
    case kDimDisplayFractionalInches:
        return Format(kInchesName, value / per(kUnitsPerInch), units);
    case kDimDisplayFeetFractionalInches:
    case kDimDisplayFeetDecimalInches: {
        const double inches = value / per(kUnitsPerInch);
        // Values below one foot, or one square foot, stay in inches. A length of 2794 shows as 11
        // inches; 3048 is exactly 12 and shows as 1 foot.
        if (inches < (squared ? 144 : 12))
            return Format(kInchesName, inches, units);
        return Format(kFeetName, inches / (squared ? 144 : 12), units);
    }
    default:
        // An unknown display code yields an empty text.
        return std::string();
    }
}

CoordPoint Centre(const CoordRect& r)
{
    return CoordPoint((r.top + r.bottom) * 0.5f, (r.left + r.right) * 0.5f);
}

// Below the other label when there is one, else the centre of the shape.
CoordPoint LabelPlace(CQLShape* shape, CQLShape* other)
{
    if (!other)
        return Centre(shape->GetExtents());
    const CoordRect bounds = other->GetRedrawBounds();
    CoordPoint p = Centre(other->GetExtents());
    // Moves down by the full height of the other label's redraw bounds: a centre at v = 100 with
    // bounds from 90 to 112 gives 122.
    p.v += bounds.bottom - bounds.top;
    return p;
}

} // namespace

std::string FormatAreaValue(const DimUnitDS& units, double area)
{
    return FormatValue(units, area, true);
}

std::string FormatLengthValue(const DimUnitDS& units, double length)
{
    return FormatValue(units, length, false);
}

void ComputeAreaValue(CQLShape* shape, ValueLabelInfo* info)
{
    if (!shape || !info)
        return;
    info->fValue = shape->GetArea();
    // The perimeter label has to be attached already to be taken into account; otherwise this
    // label goes to the centre of the shape.
    info->fLabelPoint = LabelPlace(shape, shape->GetAttachedPerimeter());
    info->fText = FormatAreaValue(DimLayerUnits(shape->GetSurfaceManager()), info->fValue);
}

void ComputePerimeterValue(CQLShape* shape, ValueLabelInfo* info)
{
    // With a null argument the info is left as it was.
    if (!shape || !info)
        return;
    info->fValue = shape->GetPerimeter();
    info->fLabelPoint = LabelPlace(shape, shape->GetAttachedArea());
    info->fText = FormatLengthValue(DimLayerUnits(shape->GetSurfaceManager()), info->fValue);
}
