/*
 * Checks the sizes measured for a dimension's text and the shift that moves the text off its line.
 * A sketch block carries font, format and tolerance settings; measuring fills in the value width,
 * total width, height and gap and stores the tolerance texts back in the block. The expected sizes
 * are rebuilt from the same font functions, so they do not depend on fixed glyph widths.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/dimensions/LineDimSketchCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace dim_test;

namespace {

// Gives a block of the wanted type with the settings the tests share; each test then changes only
// the format fields it is about.
LineDimSketchCommon Block(int type)
{
    LineDimSketchCommon b;
    b.fID = type;
    b.fFontName = "DejaVu Sans";
    b.fFontSize = 12;
    b.fStandard.dsDimDimTextGap = 0.0625;
    b.fStandard.dsToleranceTextScale = 75;
    b.fStandard.dsToleranceSpaceScale = 50;
    b.fRoundOff = 1;
    return b;
}

float Width(const std::string& text)
{
    return MeasureStr255Width(text, "DejaVu Sans", 12);
}

TEST(SketchTextMetrics, ValueLabelAndTolerances)
{
    DimServices services;
    DimLayer layer;
    // A drawing scale of 2 halves each measured size, hence the "/ 2" in the expectations below.
    layer.fDrawingScale = 2;
    const float lineHeight = GetFontLineHeight("DejaVu Sans", 12);
    float value = 0, total = 0, height = 0, gap = 0;

    LineDimSketchCommon plain = Block(65);
    // The length 125 is in internal units, 10 to the millimetre, and so reads "12.50 mm".
    MeasureDimensionText(plain, value, total, height, gap, &layer, 125);
    EXPECT_FLOAT_EQ(value, Width("12.50 mm") / 2);
    EXPECT_FLOAT_EQ(total, value);
    EXPECT_FLOAT_EQ(height, lineHeight / 2);
    EXPECT_FLOAT_EQ(gap, DimLengthToScreen(0, 0.0625f) / 2);

    LineDimSketchCommon radius = Block(69);
    radius.fFormat.fRDSymbolType = 1;
    MeasureDimensionText(radius, value, total, height, gap, &layer, 125);
    EXPECT_FLOAT_EQ(value, Width("R12.50 mm") / 2);

    LineDimSketchCommon labelled = Block(67);
    labelled.fFormat.fUseDimensionLabel = 1;
    labelled.fFormat.fLabel = "Bore";
    labelled.fFormat.fToleranceType = 2;
    MeasureDimensionText(labelled, value, total, height, gap, &layer, 125);
    EXPECT_FLOAT_EQ(value, Width("Bore") / 2);
    EXPECT_EQ(labelled.fTolerance1Text, ""); // a label has no tolerances

    LineDimSketchCommon deviations = Block(67);
    deviations.fFormat.fToleranceType = 2;
    deviations.fFormat.fTolerance1 = 0.1;
    deviations.fFormat.fTolerance2 = 0.05;
    MeasureDimensionText(deviations, value, total, height, gap, &layer, 125);
    ASSERT_EQ(deviations.fTolerance1Text.substr(0, 1), "+");
    ASSERT_EQ(deviations.fTolerance2Text.substr(0, 1), "-");
    // The two deviations are stacked, so only the wider one adds to the total width.
    const float widest
        = std::max(Width(deviations.fTolerance1Text), Width(deviations.fTolerance2Text)) / 2;
    EXPECT_FLOAT_EQ(value, Width("12.50 mm") / 2);
    EXPECT_FLOAT_EQ(total, value + widest);
    float h = 0, q = 0;
    GetToleranceLineMetrics("DejaVu Sans", 75, 50, h, q, 12, 2);
    // Two stacked lines of height h overlap by q, giving 2 * h - q, but the block is never lower
    // than the value's own line.
    EXPECT_FLOAT_EQ(height, std::max(lineHeight / 2, 2 * h - q));

    LineDimSketchCommon limits = deviations;
    limits.fFormat.fToleranceType = 3;
    MeasureDimensionText(limits, value, total, height, gap, &layer, 125);
    // With type 3 the two limits replace the value, so no width is added beside it and the value's
    // line height no longer sets a minimum.
    EXPECT_FLOAT_EQ(value, total);
    EXPECT_FLOAT_EQ(height, 2 * h - q);
}

TEST(SketchTextMetrics, DisplayOffsetMovesTheTextOffItsLine)
{
    DimLayer layer;
    const float d = GetFontDescent("DejaVu Sans", 12);
    // Half of the 10 passed below plus half the pen is 5.25; the larger of half the pen and the
    // font descent is added to that.
    const float x = (10 + 0.5f) * 0.5f + std::max(0.5f, d); // pen width 1
    struct Row {
        int type;
        int display;
        float angle;
        float dv, dh;
    };
    // Display 2 and 3 shift in opposite directions and 0 not at all. Type 66 moves sideways, where
    // 65 and 67 move vertically. For 69 and 70 a turn of 180 degrees reverses the sign, and 72
    // stays put.
    const Row rows[] = {
        {65, 2, 0, -x, 0},
        {67, 3, 0, x, 0},
        {66, 2, 0, 0, -x},
        {66, 3, 0, 0, x},
        {69, 2, 0, -x, 0},
        {69, 2, 180, x, 0},
        {70, 3, 180, -x, 0},
        {65, 0, 0, 0, 0},
        {72, 2, 0, 0, 0},
    };
    for (const Row& r : rows) {
        LineDimSketchCommon b = Block(r.type);
        b.fPenModel.fWidth = 1;
        b.fAngle = r.angle;
        b.fFormat.fTextDisplayType = int16_t(r.display);
        // The rectangle starts at zero, so its top and left afterwards are the shift itself.
        b.fTextRect = CoordRect {0, 0, 10, 40};
        ApplyTextDisplayOffset(b, &layer, 10);
        EXPECT_FLOAT_EQ(b.fTextRect.top, r.dv) << r.type << " " << r.display;
        EXPECT_FLOAT_EQ(b.fTextRect.left, r.dh) << r.type << " " << r.display;
    }
}

} // namespace
