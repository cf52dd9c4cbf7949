#pragma once

#include "ui/controls/Formatter.h"

#include <QString>

#include <cstdint>

// Shows angles in degrees in the document's angle unit and reads typed angles back.
class QLAngleFormatter : public Formatter {
public:
    bool normalize() const { return m_normalize; }
    void setNormalize(bool normalize) { m_normalize = normalize; }
    int16_t angleUnit() const { return m_angleUnit; }
    void setAngleUnit(int16_t unit) { m_angleUnit = unit; }
    int16_t anglePlaces() const { return m_anglePlaces; }
    void setAnglePlaces(int16_t places) { m_anglePlaces = places; }

    // The angle by the unit and places, without blanks: 12°30'15".
    QString stringForObjectValue(float degrees) const;
    // False for an empty text or one that is not an angle.
    bool getObjectValue(float* degrees, const QString& text) const;

    // A number, or a string read as one; null for no value.
    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& text) const override;

private:
    bool read(const QString& text, float* degrees) const;

    bool m_normalize = false;
    int16_t m_angleUnit = 0;
    int16_t m_anglePlaces = 0;
};
