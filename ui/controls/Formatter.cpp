/*
 * Converts between field values and text, and judges text while it is typed. The validator asks a
 * formatter first whether the text may stand, then whether it already reads as a value; FieldValue
 * uses the same reading for the finished text. Reading with a null result pointer only tests the
 * text, which the validator and the beeping check rely on.
 */
#include "ui/controls/Formatter.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"

#include <QLineEdit>

FormatterValidator::FormatterValidator(const Formatter& formatter, QObject* parent)
    : QValidator(parent)
    , m_formatter(formatter)
{
}

QValidator::State FormatterValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    if (!m_formatter.isPartialStringValid(input))
        return Invalid;
    // Text that may stand but has no value yet, such as a lone minus sign, comes out as
    // Intermediate.
    return m_formatter.getObjectValue(nullptr, input) ? Acceptable : Intermediate;
}

FormatterValidator* AttachFormatter(QLineEdit* field, const Formatter& formatter)
{
    auto* validator = new FormatterValidator(formatter, field);
    field->setValidator(validator);
    return validator;
}

QVariant FieldValue(const QLineEdit* field, const Formatter& formatter)
{
    QVariant value;
    if (!field || !formatter.getObjectValue(&value, field->text()))
        return {};
    return value;
}

NumberFormatter::NumberFormatter()
{
    setLocale(QLocale());
}

void NumberFormatter::setLocale(const QLocale& locale)
{
    m_locale = locale;
    // Added to the options the locale already has; group separators are neither written nor
    // accepted.
    m_locale.setNumberOptions(
        m_locale.numberOptions() | QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

QString NumberFormatter::stringForObjectValue(const QVariant& value) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || !ok)
        return {};
    QString text = m_locale.toString(number, 'f', m_fractionDigits);
    const QString point = m_locale.decimalPoint();
    // With three digits, 2.5 goes from "2.500" to "2.5", and 2 from "2.000" through "2." to "2".
    // Without the test for a decimal point, "100" would lose its zeros.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A small negative number such as -0.0001 is rounded to "-0.000" and trimmed to "-0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

bool NumberFormatter::getObjectValue(QVariant* value, const QString& text) const
{
    bool ok = false;
    const double number = m_locale.toDouble(text.trimmed(), &ok);
    if (!ok || (m_minimum && number < *m_minimum) || (m_maximum && number > *m_maximum))
        return false;
    if (value)
        *value = number;
    return true;
}

namespace {

bool AcceptOrBeep(const NumberFormatter& formatter, const QString& text)
{
    if (formatter.getObjectValue(nullptr, text))
        return true;
    AppKitServices::beeper().beep();
    return false;
}

} // namespace

bool QLNumberFormatter::isPartialStringValid(const QString& text) const
{
    // An empty text has no value but must stand, or the field could not be cleared. The bounds
    // count at each keystroke, as the check reads the whole number.
    return text.isEmpty() || AcceptOrBeep(*this, text);
}

bool QLPosNumberFormatter::isPartialStringValid(const QString& text) const
{
    const QString minus = locale().negativeSign();
    const QString point = locale().decimalPoint();
    if (text.isEmpty() || text == minus || text == point || text == minus + point)
        return true;
    return AcceptOrBeep(*this, text);
}

QString QLLineWeightComboBoxFormatter::stringForObjectValue(const QVariant& value) const
{
    if (value.userType() == qMetaTypeId<AttributedString>()) {
        const QString& plain = value.value<AttributedString>().String();
        // "Thin 0.5" gives "0.5".
        const qsizetype space = plain.lastIndexOf(QLatin1Char(' '));
        return space < 0 ? QString() : plain.mid(space + 1);
    }
    if (value.userType() == QMetaType::QString)
        return value.toString();
    return {};
}

QVariant QLLineWeightComboBoxFormatter::attributedStringForObjectValue(const QVariant& value) const
{
    return value.userType() == qMetaTypeId<AttributedString>() ? value : QVariant();
}

bool QLLineWeightComboBoxFormatter::getObjectValue(QVariant* value, const QString& text) const
{
    if (value)
        *value = text;
    return true;
}
