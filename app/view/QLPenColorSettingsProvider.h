#pragma once

#include <QColor>

#include <cstdint>
#include <optional>

// The last pen colour chosen in a panel, read by a text view that answers changePenColor:.
class QLPenColorSettingsProvider {
public:
    virtual int64_t penColorIndex() const = 0;
    virtual std::optional<QColor> penColor() const = 0;

protected:
    ~QLPenColorSettingsProvider() = default;
};
