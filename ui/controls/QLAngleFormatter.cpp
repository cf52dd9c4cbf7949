#include "ui/controls/QLAngleFormatter.h"

#include "engine/dimensions/MeasurementParsing.h"

#include <algorithm>
#include <cmath>

QString QLAngleFormatter::stringForObjectValue(float degrees) const
{
    const int places = std::clamp<int>(m_anglePlaces, 0, 8);
    if (m_angleUnit > 0)
        return QString::number(double(degrees) * m_angleUnit / 360, 'f', places);
    if (m_angleUnit < 0) {
        const double magnitude = std::fabs(double(degrees));
        const double totalSeconds = std::round(magnitude * 3600);
        const int d = int(totalSeconds / 3600);
        const int m = int(std::fmod(totalSeconds, 3600) / 60);
        const int s = int(std::fmod(totalSeconds, 60));
        QString text = QString::fromUtf8("%1%2°%3'").arg(degrees < 0 ? "-" : "").arg(d).arg(m);
        if (m_angleUnit == -2)
            text += QStringLiteral("%1\"").arg(s);
        return text;
    }
    return QString::number(double(degrees), 'f', places) + QString::fromUtf8("°");
}

bool QLAngleFormatter::getObjectValue(float* degrees, const QString& text) const
{
    if (!degrees || text.isEmpty())
        return false;
    const QByteArray bytes = text.toUtf8().left(255);
    float value = 0;
    if (!ParseAngleString(bytes.constData(), m_angleUnit, &value, m_normalize))
        return false;
    *degrees = value;
    return true;
}
