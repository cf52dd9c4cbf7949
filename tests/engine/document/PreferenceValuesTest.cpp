/*
 * Checks how stored preference points and localized strings fall back when the asked value is
 * missing or malformed. A point is read from a variant map, and a packed integer fills whatever
 * the map lacks. A string is looked up in a table of the main bundle, which the test builds in a
 * temporary directory.
 */
#include "engine/document/PreferenceValues.h"
#include "engine/document/LocalizedString.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

TEST(PreferenceValues, APointTakesEachMissingHalfFromTheDefault)
{
    const QVariantMap stored {
        {QStringLiteral("across"), QVariantMap {{QStringLiteral("h"), qlonglong(3)}}},
        {QStringLiteral("text"), QStringLiteral("v1 h1")}};
    PreferencePoint point;
    // 65537 is 0x00010001, so both halves default to 1; the stored h replaces one of them and
    // leaves {1, 3}.
    GetPrefPoint("across", point, stored, 65537);
    EXPECT_EQ(point, (PreferencePoint {1, 3}));
    // The low 16 bits fill the first member and the high 16 bits the second: 0x00050002 gives {2,
    // 5}.
    GetPrefPoint("text", point, stored, 0x00050002); // not a dictionary
    EXPECT_EQ(point, (PreferencePoint {2, 5}));
    // -1 must be cut to 16 bits (FFFF) before the halves are joined, or its sign bits would
    // overwrite the 2.
    EXPECT_EQ(PackPreferencePoint(PreferencePoint {-1, 2}), 0x0002FFFF);

    QVariantMap written;
    PutPrefPoint("size", PreferencePoint {2, 3}, written);
    // The default of 0 makes sure that both halves come from the map just written.
    GetPrefPoint("size", point, written, 0);
    EXPECT_EQ(point, (PreferencePoint {2, 3}));
}

TEST(LocalizedString, TheTranslationTheKeyOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("Strings/en"));
    for (const char* table : {"Localizable", "Other"}) {
        QFile f(
            dir.filePath(QStringLiteral("Strings/en/%1.plist").arg(QString::fromLatin1(table))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both tables hold the same key, and the table name in the value shows which one answered.
        f.write(PropertyList::toXml(QVariantMap {{QStringLiteral("Layer-1"),
            QString::fromLatin1(table) + QString::fromUtf8(" Ebene-1 ä")}}));
    }
    Bundle::setMainBundle(std::make_unique<Bundle>(dir.path(), QString()));
    EXPECT_EQ(GetLocalizedString("Layer-1"), "Localizable Ebene-1 ä");
    EXPECT_EQ(GetLocalizedString("Layer-1", "Other"), "Other Ebene-1 ä");
    EXPECT_EQ(GetLocalizedString("Untranslated ä"), "Untranslated ä");
    // A key or table name that is not valid UTF-8 gives an empty string, not the key: FF never
    // occurs in UTF-8, and the C3 below lacks its continuation byte.
    EXPECT_EQ(GetLocalizedString("Layer\xFF"), "");
    EXPECT_EQ(GetLocalizedString("Layer-1", "Oth\xC3"), "");
    EXPECT_EQ(GetLocalizedString(nullptr), "");
    // The main bundle is process-wide and points into the temporary directory, which is deleted
    // when the test ends.
    Bundle::setMainBundle(nullptr);
}

} // namespace
