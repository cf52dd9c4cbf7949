/*
 * Checks the formatters that turn distances, angles and feet-and-inches lengths into text and
 * back. Most tests format a value, compare the text with a fixed string or with the dimension
 * code, then parse text and compare the number within a small tolerance. Distances are plain
 * doubles in internal units, whereas English lengths travel as a QLLengthValue inside a QVariant,
 * which keeps feet, inches and fraction apart. The last test joins a distance formatter to a line
 * edit and drives it with key presses.
 */
#include "ui/controls/QLAngleFormatter.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/controls/QLLengthFormatter.h"

#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/Units.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

// With 254 units to the inch, one millimetre is 10 units, so a value of 100 shows as 10 mm in the
// tests that use this.
DimUnitDS Millimetres()
{
    DimUnitDS units;
    units.fDisplay = kDimDisplayMillimetres;
    units.fPlaces = 1;
    return units;
}

TEST(DistanceFormatterTest, ShowsTheDocumentsUnitsThroughTheDimensionFormat)
{
    // Coordinates are internal units, 254 to the inch, whatever the screen resolution: the
    // field shows what a dimension of the same length shows.
    DimUnitDS feet;
    ASSERT_TRUE(FillDimUnitDS(feet, kUnitFeetFractionalInches, 2, 72));
    QLDistanceFormatter formatter;
    formatter.setDimUnitDS(feet);
    // 63.5 inches is 5 feet and 3.5 inches, so the text must open with 5' and never show the plain
    // inch count.
    const QString text = formatter.stringForObjectValue(63.5 * 254);
    EXPECT_EQ(text.toStdString(), FormatDimValue(0, false, 0, nullptr, 63.5 * 254, feet));
    EXPECT_TRUE(text.startsWith(QStringLiteral("5'"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("63.5")));
    double back = 0;
    ASSERT_TRUE(formatter.getObjectValue(&back, text));
    EXPECT_NEAR(back, 63.5 * 254, 1e-6);

    DimUnitDS fractional;
    ASSERT_TRUE(FillDimUnitDS(fractional, kUnitFractionalInches, 2, 100));
    formatter.setDimUnitDS(fractional);
    EXPECT_EQ(formatter.stringForObjectValue(2.75 * 254).toStdString(),
        FormatDimValue(0, false, 0, nullptr, 2.75 * 254, fractional));
    EXPECT_TRUE(formatter.stringForObjectValue(2.75 * 254).contains(QStringLiteral("3/4")));
    EXPECT_EQ(formatter.stringForObjectValue(-2.75 * 254).left(1), QStringLiteral("-"));

    // A metric drawing: 57 mm is 570 units, shown and read back as such.
    DimUnitDS metric;
    ASSERT_TRUE(FillDimUnitDS(metric, kUnitMillimetres, 2, 39));
    formatter.setDimUnitDS(metric);
    EXPECT_EQ(formatter.stringForObjectValue(570).toStdString(), "57.00 mm");
    ASSERT_TRUE(formatter.getObjectValue(&back, QStringLiteral("57 mm")));
    EXPECT_NEAR(back, 570, 1e-6);
}

TEST(DistanceFormatterTest, ClampsWhatItShowsAndRefusesWhatLiesOutside)
{
    QLDistanceFormatter formatter;
    formatter.setDimUnitDS(Millimetres());
    const QString hundred = formatter.stringForObjectValue(100);
    // Without a maximum 250 has its own text, which proves that the equality below comes from
    // clamping.
    EXPECT_NE(formatter.stringForObjectValue(250), hundred);
    formatter.setMaximum(100);
    EXPECT_EQ(formatter.stringForObjectValue(250), hundred);
    formatter.setMinimum(20);
    EXPECT_EQ(formatter.stringForObjectValue(250), hundred); // the maximum is tried first
    EXPECT_EQ(formatter.stringForObjectValue(5), formatter.stringForObjectValue(20));
    // A string variant is read as a number before clamping, so "5" also ends at the minimum of 20.
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(QStringLiteral("5"))),
        formatter.stringForObjectValue(20));
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant()).isNull());

    // The -1 is a marker: it must survive each refusal below, since a failed parse may not write
    // to the output. The range is now 20 to 100 units, so 25 mm (250) is too large and 1 mm (10)
    // too small.
    double value = -1;
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("25 mm"))); // 250 units
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("1 mm")));
    EXPECT_FALSE(formatter.getObjectValue(&value, QString()));
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("12 kg")));
    EXPECT_FALSE(formatter.getObjectValue(&value, QString(256, QLatin1Char('1'))));
    EXPECT_DOUBLE_EQ(value, -1);
    EXPECT_TRUE(formatter.getObjectValue(&value, QStringLiteral("5 mm")));
    EXPECT_DOUBLE_EQ(value, 50);
    // The cast selects the double overload, as there is also one for QVariant. A null output is
    // refused even for good text.
    EXPECT_FALSE(formatter.getObjectValue(static_cast<double*>(nullptr), QStringLiteral("5 mm")));

    // In this mode a true result no longer means that a value was stored. Neither the out-of-range
    // length nor the unreadable one writes, so callers must keep their old value or test the
    // variant for validity.
    formatter.setAllowIncorrectValuesAccepting(true);
    value = -1;
    EXPECT_TRUE(formatter.getObjectValue(&value, QStringLiteral("25 mm")));
    EXPECT_TRUE(formatter.getObjectValue(&value, QStringLiteral("12 kg")));
    EXPECT_DOUBLE_EQ(value, -1); // accepted, but the value is not changed
    QVariant none;
    EXPECT_TRUE(formatter.getObjectValue(&none, QStringLiteral("12 kg")));
    EXPECT_FALSE(none.isValid());
}

TEST(DistanceFormatterTest, CutsItsTextBetweenCharacters)
{
    // "°" takes bytes 31 and 32: a cut at 31 bytes would leave half of it.
    const std::string text = std::string(30, '1') + "\xC2\xB0" + "2";
    const QString shown = QLDistanceFormatter::ShownText(text);
    EXPECT_EQ(shown, QString(30, QLatin1Char('1')));
    // Here 29 digits and the two-byte sign fill exactly 31 bytes, so the sign stays whole and just
    // the final "2" is dropped.
    EXPECT_EQ(QLDistanceFormatter::ShownText(std::string(29, '1') + "\xC2\xB0" + "2"),
        QString(29, QLatin1Char('1')) + QString::fromUtf8("\xC2\xB0"));
    // A huge value is cut to the limit and still shows.
    DimUnitDS units = Millimetres();
    units.fPlaces = 8;
    QLDistanceFormatter formatter;
    formatter.setDimUnitDS(units);
    const QString huge = formatter.stringForObjectValue(1e30);
    EXPECT_FALSE(huge.isEmpty());
    EXPECT_LE(huge.toUtf8().size(), 31);
}

TEST(AngleFormatterTest, ShowsTheAngleTextWithoutBlanks)
{
    QLAngleFormatter formatter;
    struct Case {
        int16_t unit;
        int16_t places;
        float degrees;
    };
    for (const Case& c : {Case {-2, 0, 12.5041666f}, Case {-1, 0, 30.25f}, Case {0, 2, 7.5f},
             Case {0, 0, 45}, Case {400, 1, 90}}) {
        formatter.setAngleUnit(c.unit);
        formatter.setAnglePlaces(c.places);
        std::string expected = FormatAngleText(false, c.unit, c.places, c.degrees);
        // The formatter's text is the shared angle text with its blanks removed, so the expected
        // string is stripped in the same way.
        std::erase(expected, ' ');
        EXPECT_EQ(formatter.stringForObjectValue(c.degrees).toStdString(), expected) << c.unit;
        float back = 0;
        // The shown text must parse back under the same unit and places. The tolerance of 0.01
        // degrees allows for float storage and rounding to the chosen places.
        ASSERT_TRUE(formatter.getObjectValue(&back, formatter.stringForObjectValue(c.degrees)));
        EXPECT_NEAR(back, c.degrees, 0.01f) << c.unit;
    }
    formatter.setAngleUnit(-2);
    formatter.setAnglePlaces(0);
    // 0.5041666 of a degree is 1815 seconds, or 30 minutes and 15 seconds. The literal is split
    // because a hex escape takes all hex digits that follow, and the "30" would otherwise become
    // part of it.
    EXPECT_EQ(formatter.stringForObjectValue(12.5041666f),
        QString::fromUtf8("12\xC2\xB0"
                          "30'15\""));
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant()).isNull());

    float value = 0;
    EXPECT_TRUE(formatter.getObjectValue(&value, QStringLiteral("370.5")));
    EXPECT_FLOAT_EQ(value, 370.5f);
    // Normalizing takes off the full turn: 370.5 - 360 = 10.5. Before this call the parsed angle
    // is kept as typed.
    formatter.setNormalize(true);
    EXPECT_TRUE(formatter.getObjectValue(&value, QStringLiteral("370.5")));
    EXPECT_FLOAT_EQ(value, 10.5f);
    EXPECT_FALSE(formatter.getObjectValue(&value, QString()));
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("1 2 3 4")));
    EXPECT_FALSE(formatter.getObjectValue(static_cast<float*>(nullptr), QStringLiteral("5")));
}

TEST(LengthFormatterTest, ReadsFeetAndInches)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The sign covers the whole length, so -2'6 is -(24 + 6) = -30. A hyphen joins whole inches to
    // a fraction, giving 5.75 for 5-3/4, while after a blank only the fraction counts. A hyphen
    // before the inches or the denominator is refused, as is a number with too many digits.
    for (const Case& c :
        {Case {"5'3-1/2\"", true, 63.5}, Case {"-2'6", true, -30}, Case {"3/4", true, 0.75},
            Case {"7.25\"", true, 7.25}, Case {"7.05", true, 7.05}, Case {"5 3/4", true, 0.75},
            Case {"5-3/4", true, 5.75}, Case {"5'x", true, 60}, Case {"-", false, 0},
            Case {"x", false, 0}, Case {"3/4x", false, 0}, Case {"5'-3", false, 0},
            Case {"3/-4", false, 0}, Case {"12345678901234567890", false, 0}}) {
        SCOPED_TRACE(c.text);
        QLLengthValue length;
        EXPECT_EQ(QLLengthFormatter::ParseEnglishLength(QString::fromUtf8(c.text), &length), c.ok);
        if (c.ok) {
            EXPECT_NEAR(length.value, c.value, 1e-9);
        }
    }
    QLLengthValue decimal;
    ASSERT_TRUE(QLLengthFormatter::ParseEnglishLength(QStringLiteral("7.05"), &decimal));
    EXPECT_TRUE(decimal.isDecimal);
    EXPECT_EQ(decimal.inches, 7u);
    // The digits after the point become a fraction over a power of ten. The denominator of 100
    // keeps the leading zero: 5 over 10 would be 7.5.
    EXPECT_EQ(decimal.numerator, 5u);
    EXPECT_EQ(decimal.denominator, 100u);
    QLLengthValue mixed;
    ASSERT_TRUE(QLLengthFormatter::ParseEnglishLength(QStringLiteral("5'3-1/2\""), &mixed));
    EXPECT_EQ(mixed.feet, 5u);
    EXPECT_EQ(mixed.inches, 3u);
    EXPECT_EQ(mixed.numerator, 1u);
    EXPECT_EQ(mixed.denominator, 2u);
}

TEST(LengthFormatterTest, WritesFeetAndInches)
{
    QLLengthFormatter formatter;
    formatter.setEnglishUnits(true);
    // Each text must come back exactly as typed. This works because the variant carries the
    // separate parts; a bare number could not tell 7.25 from 7-1/4.
    for (const char* text : {"5'3-1/2\"", "5'", "3/4\"", "-2'6\"", "7.25\"", "7.05\""}) {
        QVariant value;
        ASSERT_TRUE(formatter.getObjectValue(&value, QString::fromUtf8(text))) << text;
        EXPECT_EQ(formatter.stringForObjectValue(value), QString::fromUtf8(text));
    }
    EXPECT_EQ(
        formatter.stringForObjectValue(QVariant::fromValue(QLLengthValue())), QStringLiteral("\""));
    // Only the parts are filled in and the value field is left alone, so the text must be built
    // from 5 over 10. Zero whole inches are not written before the point.
    QLLengthValue half;
    half.isDecimal = true;
    half.numerator = 5;
    half.denominator = 10;
    EXPECT_EQ(formatter.stringForObjectValue(QVariant::fromValue(half)), QStringLiteral(".5\""));
    // In English mode a plain double is not a length value and gives a null string.
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant(5.0)).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant()).isNull());

    // Starts valid so that the next check can show empty text clearing it. Empty text counts as
    // success here, unlike in the distance and angle formatters.
    QVariant value(1);
    EXPECT_TRUE(formatter.getObjectValue(&value, QString()));
    EXPECT_FALSE(value.isValid());
    // With no place for a result the call succeeds without judging the text; the same text fails
    // once an output is given.
    EXPECT_TRUE(formatter.getObjectValue(nullptr, QStringLiteral("nonsense")));
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("nonsense")));

    formatter.setEnglishUnits(false);
    ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("12.5")));
    EXPECT_DOUBLE_EQ(value.toDouble(), 12.5);
    EXPECT_EQ(formatter.stringForObjectValue(value), QStringLiteral("12.5"));
}

TEST(LengthFormatterTest, AsksItsDelegateWhileTheUserTypes)
{
    QLLengthFormatter formatter;
    formatter.setEnglishUnits(true);
    // A lone minus is the start of a negative length and passes without a delegate, although it
    // does not parse as a length.
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("-")));
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("5'3"))); // no delegate
    QVariant asked;
    int questions = 0;
    formatter.setDelegate([&](const QLLengthFormatter&, const QVariant& value) {
        asked = value;
        ++questions;
        // Empty text reaches the delegate as an invalid variant, which must be let through or the
        // user could not clear the field. Otherwise the limit is 120 inches: 5'3 is 63 and passes,
        // 12' is 144 and does not.
        return !value.isValid() || value.value<QLLengthValue>().value < 120;
    });
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("5'3")));
    EXPECT_DOUBLE_EQ(asked.value<QLLengthValue>().value, 63);
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("12'")));
    EXPECT_TRUE(formatter.isPartialStringValid(QString()));
    EXPECT_FALSE(asked.isValid());
    // The counter shows that these three texts are refused before the delegate is asked. Typing is
    // stricter than parsing: 5'x is refused here, though ParseEnglishLength reads it as 60.
    questions = 0;
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("5 3"))); // blank not allowed
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("5'x")));
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("3/4/")));
    EXPECT_EQ(questions, 0);
    formatter.setEnglishUnits(false);
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("5'")));
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("2.5")));
}

// A field with a distance formatter takes any partial text and finishes only on a length.
TEST(FormatterFieldTest, DistanceFieldFinishesOnlyOnALength)
{
    QLDistanceFormatter formatter;
    formatter.setDimUnitDS(Millimetres());
    QLineEdit field;
    AttachFormatter(&field, formatter);
    QSignalSpy finished(&field, &QLineEdit::editingFinished);
    QTest::keyClicks(&field, QStringLiteral("12 k"));
    EXPECT_EQ(field.text(), QStringLiteral("12 k"));
    // QLineEdit holds back editingFinished on Return while its validator does not find the text
    // acceptable, so "12 k" can be typed but not finished.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(FieldValue(&field, formatter).isValid());
    // Removes the "k" and keeps the blank, so the field ends as "12 cm": 120 mm, or 1200 units.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, QStringLiteral("cm"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_DOUBLE_EQ(FieldValue(&field, formatter).toDouble(), 1200);
}

} // namespace
