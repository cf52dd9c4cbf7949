/*
 * Measures a dimension's text block and shifts its text rectangle off the dimension line. Sizes
 * are measured at the truncated effective font size and divided by the drawing scale, so both
 * functions work in the same units. MeasureDimensionText also writes the block's tolerance texts,
 * and ApplyTextDisplayOffset takes a text height from its caller.
 */
#include "engine/dimensions/LineDimSketchCommon.h"

#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/geometry/CSurfaceManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAngularType = 72;

// The result is used as a divisor, so a missing layer, zero or a non-finite scale gives 1.
float DrawingScale(CSurfaceManager* layer)
{
    const float s = layer ? layer->GetDrawingScale() : 1.0f;
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

bool IsRadial(int type)
{
    return type == 69 || type == 70;
}

} // namespace

void MeasureDimensionText(LineDimSketchCommon& block, float& valueWidth, float& totalWidth,
    float& height, float& gap, CSurfaceManager* layer, float value)
{
    valueWidth = totalWidth = height = gap = 0;
    const float s = DrawingScale(layer);
    const int type = block.fID;
    const bool useLabel = block.fFormat.fUseDimensionLabel != 0;
    std::string text;
    if (useLabel) {
        text = block.fFormat.fLabel;
    } else if (type == kAngularType) {
        text = FormatAngleText(
            false, int16_t(DimLayerAngleUnits(layer)), int16_t(DimLayerAnglePlaces(layer)), value);
    } else {
        double w = value;
        if (IsRadial(type)) {
            const LongRatio scale = DimActiveLayerScale(layer);
            // Radial values are multiplied by the layer's ratio before formatting: 10 at 3 to 2
            // reads 15. A zero denominator leaves the value as it is.
            w = scale.fD ? scale.fN * (double(value) / scale.fD) : value;
        }
        text = FormatDimValue(
            0, DimLayerHidesMetricUnits(layer), block.fRoundOff, layer, w, DimLayerUnits(layer));
        if (IsRadial(type))
            AddRadiusDiameterSymbol(type, block.fFormat.fRDSymbolType, text);
    }
    const float e
        = std::trunc(GetEffectiveFontSize(block.fFontName, false, layer, nullptr, block.fFontSize));
    height = GetFontLineHeight(block.fFontName, e) / s;
    const float width = useLabel ? MeasureStringWidth(text, block.fFontName, e)
                                 : MeasureStr255Width(text, block.fFontName, e);
    valueWidth = totalWidth = width / s;
    gap = DimLengthToScreen(DimLayerUnitCode(layer), float(block.fStandard.dsDimDimTextGap)) / s;
    const int kind = block.fFormat.fToleranceType;
    // A custom label replaces the formatted value and takes no tolerances; the block's tolerance
    // texts then stay untouched.
    if (kind == 0 || useLabel)
        return;
    float h = 0, q = 0;
    GetToleranceLineMetrics(block.fFontName, float(block.fStandard.dsToleranceTextScale),
        float(block.fStandard.dsToleranceSpaceScale), h, q, e, s);
    // The texts must be built before the widths below are measured, as those read them from the
    // block.
    BuildToleranceTexts(type, kind, block.fTolerance1Text, block.fTolerance2Text, layer, value,
        float(block.fFormat.fTolerance1), float(block.fFormat.fTolerance2));
    const float w1 = MeasureStr255Width(block.fTolerance1Text, block.fFontName, e) / s;
    const float w2 = MeasureStr255Width(block.fTolerance2Text, block.fFontName, e) / s;
    switch (kind) {
    case 1:
        totalWidth += w1;
        height = std::max(height, h);
        break;
    case 2:
        totalWidth += std::max(w1, w2);
        // Two stacked lines share one gap: h 20 and q 2 give 38.
        height = std::max(height, 2 * h - q);
        break;
    case 3:
        // Here the tolerance pair stands in place of the value, so the value's own width and
        // height are discarded.
        valueWidth = totalWidth = std::max(w1, w2);
        height = 2 * h - q;
        break;
    default:
        break;
    }
}

void ApplyTextDisplayOffset(LineDimSketchCommon& block, CSurfaceManager* layer, float textHeight)
{
    const int display = block.fFormat.fTextDisplayType;
    if (display != 2 && display != 3)
        return;
    const float s = DrawingScale(layer);
    const float e
        = std::trunc(GetEffectiveFontSize(block.fFontName, false, layer, nullptr, block.fFontSize));
    const float d = GetFontDescent(block.fFontName, e) / s;
    const float p = float(DimUnitConversion(layer) * (block.fPenModel.GetWidth() * 0.5) / s);
    // Half the text height plus the larger of half the pen width and the descent clears the line:
    // height 19.5, p 1 and d 3 give 13.
    const float x = (textHeight + 0.5f) * 0.5f + std::max(p, d);
    const float sign = display == 2 ? -1.0f : 1.0f;
    switch (block.fID) {
    case 65:
    case 67:
    case 68:
        block.fTextRect.Offset(0, sign * x);
        break;
    case 66:
        // This type moves sideways: display type 2 to the left, 3 to the right.
        block.fTextRect.Offset(sign * x, 0);
        break;
    case 69:
    case 70: {
        // An angle of 0 counts as unset and yields to the text angle. Exactly 90 and 270 degrees
        // do not count as leftward.
        const float alpha = block.fAngle != 0 ? block.fAngle : block.fTextAngle;
        const bool leftward = alpha > 90 && alpha < 270;
        // Display type 2 goes down for a text reading leftward, up otherwise; 3 the other way.
        const float v = (leftward ? 1.0f : -1.0f) * (display == 2 ? 1.0f : -1.0f) * x;
        block.fTextRect.Offset(0, v);
        break;
    }
    default:
        break;
    }
}
