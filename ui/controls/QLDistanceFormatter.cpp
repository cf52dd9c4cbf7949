/*
 * Converts between drawing coordinates and length text in the document's units. Showing a value
 * pulls it to the nearest bound, while reading text refuses a value outside the bounds. Both
 * getObjectValue overloads share read and differ in how they treat a null destination.
 */
#include "ui/controls/QLDistanceFormatter.h"

#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/MeasurementParsing.h"

#include <cmath>
#include <string>

QString QLDistanceFormatter::stringForObjectValue(double value) const
{
    // With a maximum of 100, 150 is shown as 100, but a typed length worth 150 is refused by read.
    // A NaN bound counts as no bound.
    if (m_maximum && !std::isnan(*m_maximum) && value > *m_maximum)
        value = *m_maximum;
    else if (m_minimum && !std::isnan(*m_minimum) && *m_minimum > value)
        value = *m_minimum;
    return ShownText(
        FormatDimValue(0, false, 0, nullptr, value, m_units));
}

QString QLDistanceFormatter::ShownText(std::string text)
{
    TruncateUtf8(text, kMaxTextBytes);
    return QString::fromStdString(text);
}

std::optional<double> QLDistanceFormatter::read(const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || size_t(bytes.size()) > kMaxMeasurementTextBytes)
        return std::nullopt;
    // Drawing coordinates are the internal units that dimensions measure in.
    const double coordinates = ParseDistanceString(bytes.constData(), m_units);
    // NaN is how the parser's result marks text that is not a length.
    if (std::isnan(coordinates))
        return std::nullopt;
    if (m_minimum && !std::isnan(*m_minimum) && *m_minimum > coordinates)
        return std::nullopt;
    if (m_maximum && !std::isnan(*m_maximum) && *m_maximum < coordinates)
        return std::nullopt;
    return coordinates;
}

bool QLDistanceFormatter::getObjectValue(double* value, const QString& text) const
{
    const std::optional<double> read = value ? this->read(text) : std::nullopt;
    // When incorrect values are allowed this returns true without writing to value, so the
    // caller's variable should hold something meaningful beforehand.
    if (!read)
        return m_allowIncorrect;
    *value = *read;
    return true;
}

QString QLDistanceFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    return stringForObjectValue(value.toDouble());
}

bool QLDistanceFormatter::getObjectValue(QVariant* value, const QString& text) const
{
    const std::optional<double> read = this->read(text);
    if (!read)
        return m_allowIncorrect;
    // A null destination still gets the text checked, unlike in the double overload.
    if (value)
        *value = *read;
    return true;
}
