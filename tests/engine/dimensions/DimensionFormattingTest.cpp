/*
 * Compares formatted dimension texts and font measurements with expected values, mostly through
 * tables of rows. Lengths are given in world units and divided by the unit's size before they are
 * printed, so a row can be checked by hand. Most formatting calls take their units directly and
 * need no layer; round-off and tolerance texts ask a DimLayer, and those tests install DimServices
 * first.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/Units.h"
#include "platform/text/Font.h"
#include "platform/text/FontMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dim_test;

namespace {

// Fixes the third field at 1, so that a row varies only the display code, the world units per unit
// and the number of places.
DimUnitDS Units(int32_t display, double unitToWorld, int16_t places)
{
    return DimUnitDS {display, unitToWorld, 1, places};
}

TEST(DimensionFormatting, FormatDimValueFollowsTheDisplayCode)
{
    struct Row {
        const char* what;
        int32_t display;
        double unitToWorld;
        int16_t places;
        double value;
        bool hide;
        const char* text;
    };
    // Display codes 8 and 10 round to 64ths of an inch before splitting the value. 11.995 inches
    // is 767.7 parts, rounds to 768 and so becomes a full foot, while 11.99 is 767.4, rounds to
    // 767 and stays 11-63/64. Code 9 rounds to its decimal places first in the same way, so 11.999
    // carries to 1'0.00 and 11.99 does not.
    const Row rows[] = {
        {"millimetres", 5, 10, 2, 1270, false, "127.00 mm"},
        {"hidden unit name", 5, 10, 2, 1270, true, "127.00"},
        {"metres", 2, 10000, 1, 25000, false, "2.5 m"},
        {"negative inches", 7, 254, 3, -254, false, "-1.000 \""},
        {"negative zero", 5, 10, 2, -0.0, false, "0.00 mm"},
        {"decimal feet", 6, 3048, 1, 4572, false, "1.5 '"},
        {"fraction rounds to whole", 10, 254, 2, 2.999 * 254, false, "3\""},
        {"smallest fraction", 10, 254, 2, 0.015625 * 254, false, "1/64\""},
        {"whole and fraction", 10, 254, 2, 2.5 * 254, false, "2-1/2\""},
        {"three quarters", 10, 254, 2, 0.75 * 254, false, "3/4\""},
        {"fraction carries to a foot", 8, 254, 2, 11.995 * 254, false, "1'"},
        {"inches and 63/64", 8, 254, 2, 11.99 * 254, false, "11-63/64\""},
        {"half inch", 8, 254, 2, 0.5 * 254, false, "1/2\""},
        {"feet inches fraction", 8, 254, 2, 40.5 * 254, false, "3'4-1/2\""},
        {"whole feet", 8, 254, 2, 36 * 254, false, "3'"},
        {"zero feet inches", 8, 254, 2, 0, false, "0\""},
        {"decimal inches carry to a foot", 9, 254, 2, 11.999 * 254, false, "1'0.00 \""},
        {"feet and decimal inches", 9, 254, 2, 40.5 * 254, false, "3'4.50 \""},
        {"decimal inches below a foot", 9, 254, 2, 11.99 * 254, false, "11.99 \""},
        {"plain number", 11, 20, 1, 50, false, "2.5"},
        {"plain number without unit size", 11, 0, 1, 50, false, ""},
        {"unknown code", 42, 1, 1, -50, false, "-"},
        // Halves round away from zero, never to the even neighbour.
        {"half metre at no places", 2, 10000, 0, 25000, false, "3 m"},
        {"negative half at no places", 2, 10000, 0, -25000, false, "-3 m"},
        {"half at the second place", 5, 10, 2, 1.25, false, "0.13 mm"},
        {"half millimetre at no places", 5, 10, 0, 5, false, "1 mm"},
    };
    // A zero unit size gives an empty text for a plain number, and an unknown code leaves nothing
    // but the sign. A negative zero prints without a sign.
    for (const Row& r : rows) {
        EXPECT_EQ(FormatDimValue(
                      0, r.hide, 0, nullptr, r.value, Units(r.display, r.unitToWorld, r.places)),
            r.text)
            << r.what;
    }
}

TEST(DimensionFormatting, DeviationTextsLoseTheirUnitLetters)
{
    // With the letters goes the space in front of them, so the text ends at the last digit.
    EXPECT_EQ(FormatDimValue(1, false, 0, nullptr, 1270, Units(5, 10, 2)), "127.00");
    // Inch marks and the space before them stay; letters go.
    EXPECT_EQ(FormatDimValue(2, false, 0, nullptr, 254, Units(7, 254, 1)), "1.0 \"");
}

TEST(DimensionFormatting, RoundOffUsesTheSnapEntryTwoBelowTheSelector)
{
    DimServices services;
    DimLayer layer;
    layer.fSnapStep = {5, 1};
    // A plain number with no places and a unit size of 1 prints the rounded value as it is.
    const DimUnitDS plain = Units(11, 1, 0);
    // The step is 5/1. 12.4 is 2.48 steps and goes to 2, giving 10; 12.5 is 2.5 steps and goes to
    // 3, giving 15.
    EXPECT_EQ(FormatDimValue(0, false, 3, &layer, 12.4, plain), "10");
    EXPECT_EQ(FormatDimValue(0, false, 3, &layer, 12.5, plain), "15"); // halves round up
    // Each rounded call asks the layer once, and selector 3 asks for entry 3 - 2 = 1.
    ASSERT_EQ(layer.fSnapEntriesAsked.size(), 2u);
    EXPECT_EQ(layer.fSnapEntriesAsked[0], 1);
    // Selector 1 never rounds; a zero step leaves the value.
    EXPECT_EQ(FormatDimValue(0, false, 1, &layer, 12.4, plain), "12");
    layer.fSnapStep = {0, 1};
    EXPECT_EQ(FormatDimValue(0, false, 3, &layer, 12.4, plain), "12");
    // Without a layer nothing is rounded.
    EXPECT_EQ(FormatDimValue(0, false, 3, nullptr, 12.4, plain), "12");
}

TEST(DimensionFormatting, AngleTexts)
{
    struct Row {
        bool whole;
        int16_t code;
        int16_t places;
        float angle;
        const char* text;
    };
    // Code 0 gives decimal degrees, padded to three characters when there are no decimals. Code -2
    // adds minutes and seconds, -1 minutes only, and 400 divides the full turn into 400 parts:
    // 45.5 * 400 / 360 = 50.56, shown as 51 or 50.6. Rounding comes before the split, so 359.9999
    // degrees becomes a full turn and prints as 0, never as 60 seconds.
    const Row rows[] = {
        {false, 0, 0, 45.5f, " 45\xC2\xB0"},
        {false, 0, 2, 45.5f, "45.50\xC2\xB0"},
        {true, 0, 2, 45.5f, " 45\xC2\xB0"},
        {false, -2, 0, 359.9999f, "  0\xC2\xB0   0'   0\""},
        {false, -2, 0, 10.5f, " 10\xC2\xB0  30'   0\""},
        {false, -1, 0, 10.75f, " 10\xC2\xB0  45'"},
        {false, -1, 0, 359.9917f, "  0\xC2\xB0   0'"}, // 59' 30" rounds up through the full turn
        {false, 400, 0, 45.5f, "51"},
        {false, 400, 1, 45.5f, "50.6"},
        {false, -3, 0, 45.5f, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatAngleText(r.whole, r.code, r.places, r.angle), r.text) << r.angle;
}

TEST(DimensionFormatting, StripLeadingZeroAndSymbols)
{
    // A zero goes only when it is the whole integer part and a point follows. Spaces and a sign in
    // front of it stay, the zero in 10.5 belongs to the number, and a lone 0 would otherwise leave
    // an empty text.
    const std::pair<const char*, const char*> strips[]
        = {{"0.5", ".5"}, {" -0.25", " -.25"}, {"10.5", "10.5"}, {"0", "0"}, {"+0.1", "+.1"}};
    for (const auto& [in, out] : strips) {
        std::string text = in;
        StripLeadingZero(text);
        EXPECT_EQ(text, out) << in;
    }
    // Type 69 takes radius symbols and type 70 diameter symbols; 1 puts the symbol in front, 2
    // puts a letter behind and 0 adds nothing. The literal for the diameter sign is split because
    // a hex escape would otherwise take the 5 as one more digit.
    const struct {
        int type, symbol;
        const char* text;
    } symbols[] = {{69, 1, "R5"},
        {70, 1,
            "\xC3\x98"
            "5"},
        {69, 2, "5R"}, {70, 2, "5D"}, {70, 0, "5"}};
    for (const auto& s : symbols) {
        std::string text = "5";
        AddRadiusDiameterSymbol(s.type, s.symbol, text);
        EXPECT_EQ(text, s.text);
    }
}

TEST(DimensionFormatting, CutsKeepWholeCharacters)
{
    std::string text = std::string(254, 'a') + "\xC2\xB1";
    TruncateUtf8(text, kDimTextMaxBytes);
    EXPECT_EQ(text, std::string(254, 'a'));
    // Ten bytes of number come before the two-byte degree sign, which goes as a whole when it does
    // not fit.
    std::string tolerance = "+0.1234567\xC2\xB0";
    TruncateUtf8(tolerance, kToleranceTextMaxBytes);
    EXPECT_EQ(tolerance, "+0.1234567");
    // A symbol in front of a full text still leaves a valid text.
    std::string full(255, '9');
    AddRadiusDiameterSymbol(70, 1, full);
    // The sign makes 257 bytes, so two nines are dropped from the end and the sign itself is kept.
    EXPECT_EQ(full.size(), 255u);
    EXPECT_EQ(full.substr(0, 2), "\xC3\x98");
}

TEST(DimensionFormatting, ToleranceTexts)
{
    DimServices services;
    DimLayer layer; // millimetres, 2 places
    // The same two strings serve all the calls below, so an expected empty text also shows that
    // the builder clears what the previous call left.
    std::string t1, t2;
    BuildToleranceTexts(67, 2, t1, t2, &layer, 1000, 0.1f, 0.05f);
    EXPECT_EQ(t1.substr(0, 1), "+");
    EXPECT_EQ(t2.substr(0, 1), "-");
    EXPECT_EQ(t1.find("mm"), std::string::npos);
    EXPECT_EQ(t2.find("mm"), std::string::npos);
    const double r = GetLaunchScreenValues().MetricResolution;
    // A deviation is the tolerance times the metric resolution, formatted as a deviation text and
    // then given its sign. The value 1000 plays no part in it.
    EXPECT_EQ(t1, FormatDimValue(2, false, 0, nullptr, r * 0.1f, layer.fUnits).insert(0, "+"));

    BuildToleranceTexts(67, 1, t1, t2, &layer, 1000, 0.1f, 0.05f);
    // Mode 1 puts one tolerance behind a plus-minus sign, so the second text stays empty.
    EXPECT_EQ(t1.substr(0, 2), "\xC2\xB1");
    EXPECT_EQ(t2, "");

    // Mode 3 gives the two limits as full dimensions, which therefore keep their unit name, unlike
    // the deviations of mode 2.
    BuildToleranceTexts(67, 3, t1, t2, &layer, 1000, 0.1f, 0.05f);
    EXPECT_NE(t1.find("mm"), std::string::npos);
    EXPECT_NE(t2.find("mm"), std::string::npos);
    // Limits take a tenth of the metric resolution.
    EXPECT_EQ(t1, FormatDimValue(3, false, 0, nullptr, 1000 + r * 0.1 * 0.1f, layer.fUnits));
    EXPECT_LE(t1.size(), kToleranceTextMaxBytes);

    // Angular: degrees only when the angle code is 0.
    BuildToleranceTexts(72, 3, t1, t2, &layer, 45, 0.5f, 0.5f);
    // The upper limit is 45 + 0.5 = 45.5, which prints as 45 with no decimal places, as in the
    // angle table above.
    EXPECT_EQ(t1, " 45\xC2\xB0");
    layer.fAngleCode = -1;
    BuildToleranceTexts(72, 2, t1, t2, &layer, 45, 0.5f, 0.5f);
    EXPECT_EQ(t1, "");
    EXPECT_EQ(t2, "");
    // An unknown mode also empties both texts.
    BuildToleranceTexts(67, 7, t1, t2, &layer, 1000, 0.1f, 0.05f);
    EXPECT_EQ(t1 + t2, "");
}

TEST(DimensionMetrics, MetricsAreTruncatedFontValues)
{
    const Font font(QStringLiteral("DejaVu Sans"), 12);
    const FontMetrics metrics = FontMetrics::For(font);
    // Fractions are cut off, not rounded, so a line height of 14.9 would count as 14.
    EXPECT_EQ(GetFontLineHeight("DejaVu Sans", 12), std::trunc(metrics.LineHeight()));
    EXPECT_EQ(GetFontDescent("DejaVu Sans", 12), std::trunc(metrics.descent));
    EXPECT_GT(GetFontLineHeight("DejaVu Sans", 12), 10);
    EXPECT_EQ(MeasureStr255Width("12.50 mm", "DejaVu Sans", 12),
        std::trunc(FontMetrics::Width(font, QStringLiteral("12.50 mm"))));
    EXPECT_EQ(MeasureStringWidth("", "DejaVu Sans", 12), 0);
    // An empty font name gives a height of 0 and not the height of some substitute font.
    EXPECT_EQ(GetFontLineHeight("", 12), 0);
    EXPECT_LT(
        MeasureStr255Width("1", "DejaVu Sans", 12), MeasureStr255Width("11", "DejaVu Sans", 12));
}

TEST(DimensionMetrics, EffectiveSizeZoomsAndConverts)
{
    DimLayer layer;
    layer.fUnitConversion = 2;
    layer.fZoom = 1.5;
    // The size is multiplied by zoom and unit conversion, then 0.5 is added: 10 * 1.5 * 2 + 0.5 =
    // 30.5. Without zoom it is 10 * 2 + 0.5 = 20.5.
    EXPECT_FLOAT_EQ(GetEffectiveFontSize("DejaVu Sans", true, &layer, nullptr, 10), 30.5f);
    EXPECT_FLOAT_EQ(GetEffectiveFontSize("DejaVu Sans", false, &layer, nullptr, 10), 20.5f);
    layer.fZoom = 0.01f;
    // Zoomed, the size would be only 10 * 0.01 * 2 = 0.2; a lower bound holds the result at 2.5.
    EXPECT_FLOAT_EQ(GetEffectiveFontSize("DejaVu Sans", true, &layer, nullptr, 10), 2.5f);
    // Without a layer the conversion counts as 1.
    EXPECT_FLOAT_EQ(GetEffectiveFontSize("DejaVu Sans", false, nullptr, nullptr, 10), 10.5f);
}

} // namespace
