#pragma once

#include "ui/controls/Formatter.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// A feet-and-inch length as typed: a fraction numerator/denominator, or for a decimal the
// digits after the point as numerator and ten to the power of their count as denominator.
struct QLLengthValue {
    bool isDecimal = false;
    double value = 0; // the whole length in inches, signed
    int64_t sign = 1;
    uint64_t feet = 0;
    uint64_t inches = 0;
    uint64_t numerator = 0;
    uint64_t denominator = 0;
};
Q_DECLARE_METATYPE(QLLengthValue)

// Lengths of the guides: feet and inches (values are QLLengthValue) or metric numbers
// (values are doubles).
class QLLengthFormatter : public Formatter {
public:
    // Asked while the user types whether a parsed length (invalid for an empty text) may stand.
    using LengthCheck = std::function<bool(const QLLengthFormatter&, const QVariant&)>;

    QLLengthFormatter();
    ~QLLengthFormatter() override;

    bool englishUnits() const { return m_englishUnits; }
    void setEnglishUnits(bool english) { m_englishUnits = english; }
    void setDelegate(LengthCheck check) { m_delegate = std::move(check); }
    // The metric numbers' formatter, made on first use.
    NumberFormatter& numberFormatter() const;

    QString stringForObjectValue(const QVariant& value) const override;
    // Always true without a place for the result; an empty text gives no value.
    bool getObjectValue(QVariant* value, const QString& text) const override;
    bool isPartialStringValid(const QString& text) const override;

    // The feet-and-inch reading of a text; false when it is none.
    static bool ParseEnglishLength(const QString& text, QLLengthValue* length);
    static QString EnglishLengthString(const QLLengthValue& length);

private:
    bool m_englishUnits = false;
    LengthCheck m_delegate;
    mutable std::unique_ptr<NumberFormatter> m_numberFormatter;
};
