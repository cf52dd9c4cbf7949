#pragma once

#include "engine/dimensions/DimUnitDS.h"

#include <QString>

#include <optional>

// Shows drawing coordinates as lengths in the document's units and reads typed lengths back.
class QLDistanceFormatter {
public:
    const DimUnitDS& dimUnitDS() const { return m_units; }
    void setDimUnitDS(const DimUnitDS& units) { m_units = units; }
    bool allowIncorrectValuesAccepting() const { return m_allowIncorrect; }
    void setAllowIncorrectValuesAccepting(bool allow) { m_allowIncorrect = allow; }
    void setMinimum(std::optional<double> minimum) { m_minimum = minimum; }
    void setMaximum(std::optional<double> maximum) { m_maximum = maximum; }

    // The value (drawing coordinates), bounded by the maximum or else the minimum.
    QString stringForObjectValue(double value) const;
    // The value of a typed length: false (or allowIncorrectValuesAccepting) without a value.
    bool getObjectValue(double* value, const QString& text) const;

private:
    double unitsPerCoordinate() const;

    DimUnitDS m_units;
    bool m_allowIncorrect = false;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
};
