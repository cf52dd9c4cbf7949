#include "ui/controls/QLDistanceFormatter.h"

#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/MeasurementParsing.h"

#include <cmath>
#include <string>

double QLDistanceFormatter::internalPerCoordinate() const
{
    if (m_units.fUnitToWorld > 0 && m_units.fConversionTimesFraction > 0)
        return m_units.fUnitToWorld / m_units.fConversionTimesFraction;
    return 1;
}

QString QLDistanceFormatter::stringForObjectValue(double value) const
{
    if (m_maximum && !std::isnan(*m_maximum) && value > *m_maximum)
        value = *m_maximum;
    else if (m_minimum && !std::isnan(*m_minimum) && *m_minimum > value)
        value = *m_minimum;
    return ShownText(
        FormatDimValue(0, false, 0, nullptr, value * internalPerCoordinate(), m_units));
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
    const double internal = ParseDistanceString(bytes.constData(), m_units);
    if (std::isnan(internal))
        return std::nullopt;
    const double coordinates = internal / internalPerCoordinate();
    if (m_minimum && !std::isnan(*m_minimum) && *m_minimum > coordinates)
        return std::nullopt;
    if (m_maximum && !std::isnan(*m_maximum) && *m_maximum < coordinates)
        return std::nullopt;
    return coordinates;
}

bool QLDistanceFormatter::getObjectValue(double* value, const QString& text) const
{
    const std::optional<double> read = value ? this->read(text) : std::nullopt;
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
    if (value)
        *value = *read;
    return true;
}
