#pragma once

#include "platform/text/AttributedString.h"

#include <QLocale>
#include <QString>
#include <QValidator>
#include <QVariant>

#include <optional>

class QLineEdit;

Q_DECLARE_METATYPE(AttributedString)

// Turns a field's value into text and typed text back into a value. An invalid QVariant
// stands for no value.
class Formatter {
public:
    virtual ~Formatter() = default;
    // A null string for no value.
    virtual QString stringForObjectValue(const QVariant& value) const = 0;
    // The value of a finished text; false when it is refused. value may be null (only asks).
    virtual bool getObjectValue(QVariant* value, const QString& text) const = 0;
    // Whether the text may stand while it is being typed.
    virtual bool isPartialStringValid(const QString& text) const
    {
        Q_UNUSED(text);
        return true;
    }
};

// Lets a QLineEdit judge its text by a formatter: a refused partial text is not taken,
// a text the formatter cannot read yet stays intermediate (no editing-finished signal).
class FormatterValidator : public QValidator {
public:
    FormatterValidator(const Formatter& formatter, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    const Formatter& m_formatter;
};

// Puts a validator of the formatter on the field; the formatter must outlive the field's
// use of it.
FormatterValidator* AttachFormatter(QLineEdit* field, const Formatter& formatter);
// The field's text read by the formatter; an invalid value when it is refused.
QVariant FieldValue(const QLineEdit* field, const Formatter& formatter);

// Numbers in a locale without grouping; optional bounds refuse values outside them.
class NumberFormatter : public Formatter {
public:
    NumberFormatter();
    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale);
    void setMinimum(std::optional<double> minimum) { m_minimum = minimum; }
    void setMaximum(std::optional<double> maximum) { m_maximum = maximum; }
    void setMaximumFractionDigits(int digits) { m_fractionDigits = digits; }

    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& text) const override;

private:
    QLocale m_locale;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    int m_fractionDigits = 3;
};

// Refuses with a beep, while it is typed, any text that cannot become a number.
class QLNumberFormatter : public NumberFormatter {
public:
    bool isPartialStringValid(const QString& text) const override;
};

// As QLNumberFormatter, but "-", "." and "-." may stand so that a number can be typed from
// its first character.
class QLPosNumberFormatter : public NumberFormatter {
public:
    bool isPartialStringValid(const QString& text) const override;
};

// Shows only the weight of a line-weight item: the text after its last space.
class QLLineWeightComboBoxFormatter : public Formatter {
public:
    // An AttributedString: the part after its last space, null without one; a QString as
    // it is; anything else null.
    QString stringForObjectValue(const QVariant& value) const override;
    // The object itself when it is an AttributedString, else an invalid value.
    QVariant attributedStringForObjectValue(const QVariant& value) const;
    // The typed text becomes the value; always true.
    bool getObjectValue(QVariant* value, const QString& text) const override;
};
