#pragma once

#include "engine/dimensions/DimUnitDS.h"
#include "ui/controls/Formatter.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

// Shows drawing coordinates (internal units, 254 to the inch, as dimensions measure them) as
// lengths in the document's units and reads typed lengths back.
class QLDistanceFormatter : public Formatter {
public:
    // The shown text holds at most this many bytes of UTF-8, cut between characters.
    static constexpr size_t kMaxTextBytes = 31;

    const DimUnitDS& dimUnitDS() const { return m_units; }
    void setDimUnitDS(const DimUnitDS& units) { m_units = units; }
    bool allowIncorrectValuesAccepting() const { return m_allowIncorrect; }
    void setAllowIncorrectValuesAccepting(bool allow) { m_allowIncorrect = allow; }
    void setMinimum(std::optional<double> minimum) { m_minimum = minimum; }
    void setMaximum(std::optional<double> maximum) { m_maximum = maximum; }

    // The value, bounded by the maximum or else the minimum, in the document's units.
    QString stringForObjectValue(double value) const;
    // The value of a typed length: false (or allowIncorrectValuesAccepting) without a value,
    // or when it lies outside the bounds.
    bool getObjectValue(double* value, const QString& text) const;

    // A number, or a string read as one; null for no value.
    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& text) const override;

    // Formatted UTF-8 as shown: its first kMaxTextBytes bytes, never part of a character.
    static QString ShownText(std::string text);

private:
    // The coordinates of a text that is a length within the bounds.
    std::optional<double> read(const QString& text) const;

    DimUnitDS m_units;
    bool m_allowIncorrect = false;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
};
