#pragma once

// String comparison without a locale: UTF-16 code units in order, canonically equivalent
// strings (composed or decomposed accents) alike, with two options.

#include <QString>

enum class ComparisonResult { Ascending = -1, Same = 0, Descending = 1 };

// Option bits, with the platform's values (so 65 is both).
enum StringCompareOption : unsigned {
    CaseInsensitiveSearch = 1, // letters compare by their case-folded form
    NumericSearch = 64, // runs of decimal digits compare by their value: "Item 2" < "Item 10"
};

// Orders a before or after b over the whole strings; a prefix goes first.
ComparisonResult compareStrings(const QString& a, const QString& b, unsigned options = 0);
