/*
 * Formats and parses angles through the engine's functions, using the unit and places set
 * beforehand. Both overloads for reading share one private method, so they accept the same text.
 */
#include "ui/controls/QLAngleFormatter.h"

#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/MeasurementParsing.h"

#include <algorithm>
#include <string>

QString QLAngleFormatter::stringForObjectValue(float degrees) const
{
    std::string text = FormatAngleText(false, m_angleUnit, m_anglePlaces, degrees);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return QString::fromStdString(text);
}

bool QLAngleFormatter::read(const QString& text, float* degrees) const
{
    if (text.isEmpty())
        return false;
    // The limit is in bytes, not characters, so the text is cut after its conversion to UTF-8.
    std::string bytes = text.toStdString();
    TruncateUtf8(bytes, kMaxMeasurementTextBytes);
    return m_normalize ? ParseAngleStringNormalized(bytes.c_str(), m_angleUnit, degrees)
                       : ParseAngleString(bytes.c_str(), m_angleUnit, degrees);
}

bool QLAngleFormatter::getObjectValue(float* degrees, const QString& text) const
{
    float value = 0;
    // Read into a local first, so the caller's angle is untouched when the text is refused. Unlike
    // the QVariant overload, this one fails on a null pointer.
    if (!degrees || !read(text, &value))
        return false;
    *degrees = value;
    return true;
}

QString QLAngleFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    return stringForObjectValue(value.toFloat());
}

bool QLAngleFormatter::getObjectValue(QVariant* value, const QString& text) const
{
    float degrees = 0;
    if (!read(text, &degrees))
        return false;
    if (value)
        *value = degrees;
    return true;
}
