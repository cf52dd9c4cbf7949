/*
 * Checks number fields that refuse bad keystrokes with a beep, and a line weight formatter that
 * pulls the weight out of a menu item's text. Beeps are counted through a recording service, so no
 * sound is needed.
 */
#include "ui/controls/Formatter.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

// Members are destroyed in reverse order, so the recorder must stay declared before the guard that
// points to it.
class NumberFormattersTest : public ::testing::Test {
protected:
    RecordingBeeper fBeeper;
    ScopedService<Beeper> fBeeperGuard {&AppKitServices::setBeeper, &fBeeper};
};

TEST_F(NumberFormattersTest, RefuseWithABeepWhatCannotBecomeANumber)
{
    QLNumberFormatter number;
    QLPosNumberFormatter positive;
    // The C locale fixes the point as decimal sign, whatever the machine's settings.
    number.setLocale(QLocale::c());
    positive.setLocale(QLocale::c());
    struct Case {
        const char* text;
        bool number;
        bool positive;
    };
    // The two formatters differ on unfinished starts such as "-" and ".", which only the second
    // accepts. It also takes -3, so negative numbers do pass.
    for (const Case& c : {Case {"", true, true}, Case {"-", false, true}, Case {".", false, true},
             Case {"-.", false, true}, Case {"--", false, false}, Case {"12.5", true, true},
             Case {"-3", true, true}, Case {"1x", false, false}, Case {"1,000", false, false}}) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        fBeeper.reset();
        EXPECT_EQ(number.isPartialStringValid(text), c.number);
        EXPECT_EQ(fBeeper.count(), c.number ? 0 : 1);
        fBeeper.reset();
        EXPECT_EQ(positive.isPartialStringValid(text), c.positive);
        EXPECT_EQ(fBeeper.count(), c.positive ? 0 : 1);
    }
}

TEST_F(NumberFormattersTest, FieldRefusesKeysThatMakeNoNumber)
{
    QLPosNumberFormatter formatter;
    formatter.setLocale(QLocale::c());
    QLineEdit field;
    AttachFormatter(&field, formatter);
    QTest::keyClicks(&field, QStringLiteral("-.5x-"));
    EXPECT_EQ(field.text(), QStringLiteral("-.5"));
    // The "x" and the second "-" are refused with one beep each, leaving -.5.
    EXPECT_EQ(fBeeper.count(), 2);
    EXPECT_DOUBLE_EQ(FieldValue(&field, formatter).toDouble(), -0.5);
}

TEST(LineWeightComboBoxFormatterTest, ShowsTheWeightAfterTheLastSpace)
{
    QLLineWeightComboBoxFormatter formatter;
    // This is Unicode's object replacement character, which holds the place of an embedded object
    // in text.
    const QString line = QString(QChar(0xFFFC));
    const auto item
        = [](const QString& text) { return QVariant::fromValue(AttributedString(text)); };
    EXPECT_EQ(
        formatter.stringForObjectValue(item(line + QStringLiteral(" 0.5"))), QStringLiteral("0.5"));
    // The cut is at the last space, so " 1 pt" yields "pt". Plain strings are returned whole.
    EXPECT_EQ(
        formatter.stringForObjectValue(item(line + QStringLiteral(" 1 pt"))), QStringLiteral("pt"));
    EXPECT_TRUE(formatter.stringForObjectValue(item(line)).isNull());
    EXPECT_EQ(formatter.stringForObjectValue(QStringLiteral("0.25 mm")), QStringLiteral("0.25 mm"));
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant(3)).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant()).isNull());

    EXPECT_TRUE(formatter.attributedStringForObjectValue(item(line)).isValid());
    EXPECT_FALSE(formatter.attributedStringForObjectValue(QStringLiteral("0.5")).isValid());
    QVariant typed;
    // Typed text is handed on unparsed.
    EXPECT_TRUE(formatter.getObjectValue(&typed, QStringLiteral("2 pt")));
    EXPECT_EQ(typed.toString(), QStringLiteral("2 pt"));
    EXPECT_TRUE(formatter.getObjectValue(nullptr, QStringLiteral("x")));
}

} // namespace
