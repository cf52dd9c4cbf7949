#pragma once

#include <QString>

#include <cstdint>

// Shows angles in degrees in the document's angle unit and reads typed angles back.
class QLAngleFormatter {
public:
    bool normalize() const { return m_normalize; }
    void setNormalize(bool normalize) { m_normalize = normalize; }
    int16_t angleUnit() const { return m_angleUnit; }
    void setAngleUnit(int16_t unit) { m_angleUnit = unit; }
    int16_t anglePlaces() const { return m_anglePlaces; }
    void setAnglePlaces(int16_t places) { m_anglePlaces = places; }

    QString stringForObjectValue(float degrees) const;
    // False for an empty text or one that is not an angle.
    bool getObjectValue(float* degrees, const QString& text) const;

private:
    bool m_normalize = false;
    int16_t m_angleUnit = 0;
    int16_t m_anglePlaces = 0;
};
