/*
 * Orders two strings by walking both from the front, one UTF-16 unit at a time, or one digit run
 * at a time under NumericSearch. compareStrings decomposes both strings if either needs it, then
 * turns the sign that compareViews returns into the enum. No state is kept between calls.
 */
#include "platform/foundation/StringCompare.h"

namespace {

// ASCII text is its own decomposed form, so such strings skip the copies.
bool needsNormalizing(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return true;
    }
    return false;
}

char16_t unitAt(QStringView text, qsizetype i, bool fold)
{
    const QChar c = text[i];
    return fold ? c.toCaseFolded().unicode() : c.unicode();
}

// The end of the text gives -1 like a non-digit, which lets the scans in compareDigitRuns run
// without bounds checks.
int digitAt(QStringView text, qsizetype i)
{
    return i < text.size() ? text[i].digitValue() : -1;
}

// Compares the digit runs that start at i in a and j in b by their value, and moves i and j
// past them.
int compareDigitRuns(QStringView a, qsizetype& i, QStringView b, qsizetype& j)
{
    // Drops leading zeros but keeps the last digit, so "007" becomes "7" and "000" still counts as
    // 0.
    while (digitAt(a, i) == 0 && digitAt(a, i + 1) >= 0)
        ++i;
    while (digitAt(b, j) == 0 && digitAt(b, j + 1) >= 0)
        ++j;
    qsizetype endA = i;
    while (digitAt(a, endA) >= 0)
        ++endA;
    qsizetype endB = j;
    while (digitAt(b, endB) >= 0)
        ++endB;
    // Without leading zeros, a longer run is a larger number.
    int result = 0;
    if (endA - i != endB - j) {
        result = endA - i < endB - j ? -1 : 1;
    } else {
        // Comparing digit by digit, with no conversion to a number, means that long runs cannot
        // overflow.
        for (qsizetype k = 0; k < endA - i; ++k) {
            const int da = digitAt(a, i + k);
            const int db = digitAt(b, j + k);
            if (da != db) {
                result = da < db ? -1 : 1;
                break;
            }
        }
    }
    i = endA;
    j = endB;
    return result;
}

int compareViews(QStringView a, QStringView b, unsigned options)
{
    const bool fold = options & CaseInsensitiveSearch;
    const bool numeric = options & NumericSearch;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (numeric && digitAt(a, i) >= 0 && digitAt(b, j) >= 0) {
            const int result = compareDigitRuns(a, i, b, j);
            if (result != 0)
                return result;
            // Equal runs can differ in length, as "07" and "7" do, so i and j may differ from here
            // on.
            continue;
        }
        const char16_t ca = unitAt(a, i, fold);
        const char16_t cb = unitAt(b, j, fold);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

ComparisonResult compareStrings(const QString& a, const QString& b, unsigned options)
{
    int result = 0;
    // One non-ASCII string is enough to decompose both; the temporaries outlive the views passed
    // to compareViews.
    if (needsNormalizing(a) || needsNormalizing(b))
        result = compareViews(a.normalized(QString::NormalizationForm_D),
            b.normalized(QString::NormalizationForm_D), options);
    else
        result = compareViews(a, b, options);
    return result < 0 ? ComparisonResult::Ascending
                      : (result > 0 ? ComparisonResult::Descending : ComparisonResult::Same);
}
