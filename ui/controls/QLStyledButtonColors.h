#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Colours the styled buttons share.
namespace StyledButtonColors {

// The accent colour of the widget's appearance.
QColor accent(const QWidget* widget);
// White when dark, black when light.
QColor plainTint(bool dark);
// Dark grey when dark, light grey when light: the tint while the mouse is held.
QColor pressedTint(bool dark);
// A named colour of the widget's appearance; invalid when the name is missing.
QColor named(const QString& name, const QWidget* widget);

} // namespace StyledButtonColors
