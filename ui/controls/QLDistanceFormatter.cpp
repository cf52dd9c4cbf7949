#include "ui/controls/QLDistanceFormatter.h"

#include "engine/dimensions/MeasurementParsing.h"

#include <cmath>

namespace {

const char* Suffix(int32_t display)
{
    switch (display) {
    case kDimDisplayMetres:
        return " m";
    case kDimDisplayDecimetres:
        return " dm";
    case kDimDisplayCentimetres:
        return " cm";
    case kDimDisplayMillimetres:
        return " mm";
    case kDimDisplayDecimalFeet:
        return "'";
    case kDimDisplayPlainNumber:
        return "";
    default:
        return "\"";
    }
}

} // namespace

double QLDistanceFormatter::unitsPerCoordinate() const
{
    return m_units.fConversionTimesFraction > 0 ? 1 / m_units.fConversionTimesFraction : 1;
}

QString QLDistanceFormatter::stringForObjectValue(double value) const
{
    if (m_maximum && value > *m_maximum)
        value = *m_maximum;
    else if (m_minimum && *m_minimum > value)
        value = *m_minimum;
    const bool fractional = m_units.fDisplay == kDimDisplayFractionalInches
        || m_units.fDisplay == kDimDisplayFeetFractionalInches;
    const int places = fractional ? 3 : std::clamp<int>(m_units.fPlaces, 0, 8);
    QString text = QString::number(value * unitsPerCoordinate(), 'f', places)
        + QString::fromUtf8(Suffix(m_units.fDisplay));
    return text.left(31);
}

bool QLDistanceFormatter::getObjectValue(double* value, const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    if (!value || bytes.isEmpty() || bytes.size() > 255)
        return m_allowIncorrect;
    const double internal = ParseDistanceString(bytes.constData(), m_units);
    if (std::isnan(internal))
        return m_allowIncorrect;
    const double world = m_units.fUnitToWorld > 0 ? m_units.fUnitToWorld : 1;
    const double coordinates = internal / world / unitsPerCoordinate();
    if ((m_minimum && *m_minimum > coordinates) || (m_maximum && *m_maximum < coordinates))
        return m_allowIncorrect;
    *value = coordinates;
    return true;
}
