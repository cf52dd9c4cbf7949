/*
 * Checks compareStrings by sorting short lists of names and by a table of pairs, with no options,
 * with the case-insensitive and numeric options alone, and with both together. The sorted lists
 * show the order that results from many comparisons; the table fixes single results, including
 * empty strings and accents, and tries each pair in both directions.
 */
#include "platform/foundation/StringCompare.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace {

// Only Ascending counts as less, so equal names are not less either way, as std::stable_sort
// requires, and they keep their input order.
QStringList sorted(QStringList names, unsigned options)
{
    std::stable_sort(names.begin(), names.end(), [options](const QString& a, const QString& b) {
        return compareStrings(a, b, options) == ComparisonResult::Ascending;
    });
    return names;
}

} // namespace

TEST(StringCompare, OrdersNamesLikeTheLibraryAndTemplates)
{
    EXPECT_EQ(
        sorted({QStringLiteral("Item 10"), QStringLiteral("item 2"), QStringLiteral("Item 1")},
            CaseInsensitiveSearch | NumericSearch),
        (QStringList {
            QStringLiteral("Item 1"), QStringLiteral("item 2"), QStringLiteral("Item 10")}));
    // Letter case counts without the case-insensitive option: capitals first.
    EXPECT_EQ(
        sorted({QStringLiteral("Plan 10"), QStringLiteral("Plan 9"), QStringLiteral("plan 1")},
            NumericSearch),
        (QStringList {
            QStringLiteral("Plan 9"), QStringLiteral("Plan 10"), QStringLiteral("plan 1")}));
    EXPECT_EQ(sorted({QStringLiteral("Group 10"), QStringLiteral("Group 9"),
                         QStringLiteral("All Templates")},
                  NumericSearch),
        (QStringList {QStringLiteral("All Templates"), QStringLiteral("Group 9"),
            QStringLiteral("Group 10")}));
    // Fixes the combined value, since the table in the next test passes it as a plain 65.
    EXPECT_EQ(CaseInsensitiveSearch | NumericSearch, 65u);
}

TEST(StringCompare, Cases)
{
    using R = ComparisonResult;
    // In numeric mode a run of digits compares by value and leading zeros do not count: x007b and
    // x7a tie at 7, and then b after a gives Descending. Without the option x2 follows x10,
    // because the character 2 follows 1. The numbers in the v pair are too big for a 64-bit
    // integer, so converting the runs to one would not do.
    const struct {
        const char16_t* a;
        const char16_t* b;
        unsigned options;
        ComparisonResult expected;
    } cases[] = {
        {u"a", u"A", CaseInsensitiveSearch, R::Same}, {u"a", u"A", 0, R::Descending},
        {u"Item", u"Item 1", 65, R::Ascending}, {u"", u"", 65, R::Same},
        {u"", u"a", 0, R::Ascending}, {u"x2", u"x10", 0, R::Descending},
        {u"x2", u"x10", NumericSearch, R::Ascending}, {u"x01", u"x1", NumericSearch, R::Same},
        {u"x007b", u"x7a", NumericSearch, R::Descending},
        {u"v9999999999999999999999", u"v10000000000000000000000", NumericSearch, R::Ascending},
        {u"1a", u"a", NumericSearch, R::Ascending}, // digits sort as characters against letters
        {u"caf\u00e9", u"cafe\u0301", 0, R::Same}, // composed and decomposed accents
        {u"\u00c9t\u00e9", u"\u00e9T\u00c9", CaseInsensitiveSearch, R::Same},
        {u"Stra\u00dfe", u"strasse", CaseInsensitiveSearch,
            R::Descending}, // no locale: ß stays one letter
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a);
        const QString b = QString::fromUtf16(c.b);
        EXPECT_EQ(compareStrings(a, b, c.options), c.expected)
            << a.toStdString() << " / " << b.toStdString();
        // Swapping the arguments must mirror the result; sorting relies on that.
        const R reversed = c.expected == R::Same
            ? R::Same
            : (c.expected == R::Ascending ? R::Descending : R::Ascending);
        EXPECT_EQ(compareStrings(b, a, c.options), reversed)
            << b.toStdString() << " / " << a.toStdString();
    }
}
