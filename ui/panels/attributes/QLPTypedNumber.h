#pragma once

#include <QString>

// The decimal number a typed text starts with ("50%" reads 50); NaN when it starts with none.
double LeadingNumber(const QString& text);
// The text of a field while it is typed in: its number limited to [low, high], low for text
// that is no number, otherwise the number's shortest decimal text.
QString ClampedNumberText(const QString& text, double low, double high);
