/*
 * Reads the number at the start of a typed text and limits it to a range.
 */
#include "ui/panels/attributes/QLPTypedNumber.h"

#include <QRegularExpression>

#include <cmath>

double LeadingNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : std::nan("");
}

QString ClampedNumberText(const QString& text, double low, double high)
{
    const double v = LeadingNumber(text);
    // NaN needs its own test, because comparing it with low is false.
    if (std::isnan(v) || v < low)
        return QString::number(low);
    if (v > high)
        return QString::number(high);
    return QString::number(v, 'g', 15);
}
