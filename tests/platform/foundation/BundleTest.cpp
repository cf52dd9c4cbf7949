/*
 * Checks how a bundle finds resources, localized strings, images and Info.plist values, first in a
 * folder on disk and then among the resources compiled into the program. The MainBundle tests read
 * the program's own bundle, while the BundleOnDisk tests write files into a temporary folder and
 * then build a bundle over it. The main bundle is shared by the whole process, so a test that
 * replaces it has to put it back.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class BundleOnDisk : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no file is written when the
    // temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void put(const QString& relativePath, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(relativePath);
        // QFile does not create missing parent folders, so a path such as
        // "Strings/en/Localizable.plist" needs them made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // ASSERT_TRUE needs a function returning void and leaves only this function: the calling
        // test goes on, already marked as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void putTable(const QString& relativePath, const QVariantMap& strings)
    {
        put(relativePath, PropertyList::toXml(strings));
    }
    // Builds a new bundle at each call, over the same folder and the same compiled-in root. Tests
    // write their files first and call this afterwards, so it does not matter when a bundle reads
    // them.
    Bundle bundle() const { return Bundle(m_dir.path(), QStringLiteral(":/Quillon")); }
    QString onDisk(const QString& relativePath) const { return m_dir.filePath(relativePath); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(MainBundle, InfoDictionaryNamesTheProgramAndItsDocuments)
{
    const Bundle& bundle = Bundle::mainBundle();
    EXPECT_EQ(bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleName")),
        QVariant(QStringLiteral("Quillon")));
    const QString version
        = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"))
              .toString();
    // The pattern is anchored at both ends: "1.2.3" passes, "1.2" and "1.2.3b" do not.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << version.toStdString();

    QStringList names;
    for (const QVariant& type :
        bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes")).toList())
        names.append(type.toMap().value(QStringLiteral("CFBundleTypeName")).toString());
    // Only these four have to be present; further document types and their order do not matter to
    // the test.
    for (const char* name :
        {"Quillon Document", "Quillon Template", "Quillon 6 Document", "Penwick Document"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

TEST(MainBundle, EnglishTableAndMissingKeys)
{
    const Bundle& bundle = Bundle::mainBundle();
    // A found key gives text with Qt's "%1" placeholder. The same key looked up in a table that
    // does not exist comes back untouched, still with "%@", as checked further down.
    EXPECT_EQ(bundle.localizedString(QStringLiteral("About %@")), QStringLiteral("About %1"));
    EXPECT_EQ(bundle.localizedString(QStringLiteral("Cannot open template")),
        QStringLiteral("Cannot open template"));
    // The second argument is returned for a missing key; without it the key itself is the result.
    EXPECT_EQ(bundle.localizedString(QStringLiteral("TitleMissing"), QStringLiteral("Fallback")),
        QStringLiteral("Fallback"));
    EXPECT_EQ(bundle.localizedString(QStringLiteral("About %@"), {}, QStringLiteral("NoSuchTable")),
        QStringLiteral("About %@"));
    EXPECT_FALSE(bundle.resourcePath().isEmpty());
}

TEST_F(BundleOnDisk, LooksUpResourcesByNameAndType)
{
    put(QStringLiteral("Quillon Manual.pdf"), "%PDF-1.4");
    put(QStringLiteral("gdash.data"), QByteArray(256, '\x01'));
    put(QStringLiteral("Templates/Plan A.qp70"), "QL70");
    const Bundle b = bundle();

    EXPECT_EQ(b.pathForResource(QStringLiteral("Quillon Manual"), QStringLiteral("pdf")),
        onDisk(QStringLiteral("Quillon Manual.pdf")));
    // The type may be given with or without its dot, or as part of the name with an empty type;
    // all three forms lead to the same file.
    EXPECT_EQ(b.pathForResource(QStringLiteral("gdash"), QStringLiteral(".data")),
        onDisk(QStringLiteral("gdash.data")));
    EXPECT_EQ(
        b.pathForResource(QStringLiteral("gdash.data"), {}), onDisk(QStringLiteral("gdash.data")));
    EXPECT_EQ(b.pathForResource(
                  QStringLiteral("Plan A"), QStringLiteral("qp70"), QStringLiteral("Templates")),
        onDisk(QStringLiteral("Templates/Plan A.qp70")));
    EXPECT_EQ(b.dataForResource(QStringLiteral("gdash"), QStringLiteral("data")),
        QByteArray(256, '\x01'));
    EXPECT_EQ(b.urlForResource(QStringLiteral("gdash"), QStringLiteral("data")),
        QUrl::fromLocalFile(onDisk(QStringLiteral("gdash.data"))));

    // Compiled-in resources are found after the folder on disk.
    EXPECT_EQ(b.pathForResource(QStringLiteral("Info"), QStringLiteral("plist")),
        QStringLiteral(":/Quillon/Info.plist"));
    // The ":/" form is a path for QFile only, so the URL of a compiled-in resource takes the
    // "qrc:" scheme.
    EXPECT_EQ(b.urlForResource(QStringLiteral("Info"), QStringLiteral("plist")),
        QUrl(QStringLiteral("qrc:/Quillon/Info.plist")));

    // Each row is a name, a type and a subfolder. Besides plain absence, the rows cover an
    // existing name with the wrong type, paths that climb out of the bundle through "..", and a
    // type without a name.
    const QString missing[][3] = {
        {QStringLiteral("Keyboard Shortcuts"), QStringLiteral("pdf"), {}},
        {QStringLiteral("gdash"), QStringLiteral("pdf"), {}},
        {QStringLiteral("Templates"), {}, {}}, // a folder is not a resource
        {QStringLiteral("../etc/passwd"), {}, {}},
        {QStringLiteral("gdash"), QStringLiteral("data"), QStringLiteral("../")},
        {QString(), QStringLiteral("data"), {}},
    };
    for (const auto& m : missing) {
        // A miss gives a null string and no value at all, which keeps it apart from a resource
        // that exists but is empty.
        EXPECT_TRUE(b.pathForResource(m[0], m[1], m[2]).isNull()) << m[0].toStdString();
        EXPECT_FALSE(b.dataForResource(m[0], m[1], m[2]).has_value()) << m[0].toStdString();
    }
}

TEST_F(BundleOnDisk, FolderOnDiskComesFirst)
{
    put(QStringLiteral("Info.plist"),
        PropertyList::toXml(
            QVariantMap {{QStringLiteral("CFBundleName"), QStringLiteral("Other")}}));
    putTable(QStringLiteral("Strings/en/Localizable.plist"),
        {{QStringLiteral("About %@"), QStringLiteral("About it")}});
    const Bundle b = bundle();
    // The compiled-in root has an Info.plist as well, so this shows that the value from the folder
    // wins.
    EXPECT_EQ(b.objectForInfoDictionaryKey(QStringLiteral("CFBundleName")),
        QVariant(QStringLiteral("Other")));
    EXPECT_EQ(b.localizedString(QStringLiteral("About %@")), QStringLiteral("About it"));
}

TEST_F(BundleOnDisk, LocalisedTablesByPreferredLanguage)
{
    const QStringList languages = bundle().preferredLocalizations();
    // The expectations below hold only if en_US is preferred to en, so the test stops here when
    // the environment ranks them otherwise.
    ASSERT_TRUE(languages.contains(QStringLiteral("en_US")));
    ASSERT_LT(languages.indexOf(QStringLiteral("en_US")), languages.indexOf(QStringLiteral("en")));
    putTable(QStringLiteral("Strings/en_US/QLLibraryPanel.plist"),
        {{QStringLiteral("Color"), QStringLiteral("Color (US)")}});
    putTable(QStringLiteral("Strings/en/QLLibraryPanel.plist"),
        {{QStringLiteral("Color"), QStringLiteral("Colour")},
            {QStringLiteral("TitileDeleteBrookLibraryItem"), QStringLiteral("Delete the item?")},
            {QStringLiteral("NotAString"), 5}});
    put(QStringLiteral("Strings/en/Damaged.plist"), "<plist><dict><key>x</key>");
    const Bundle b = bundle();
    const QString panel = QStringLiteral("QLLibraryPanel");

    // The search goes key by key through the languages: "Color" is answered by en_US, while the
    // next key is absent there and is found in en.
    EXPECT_EQ(b.localizedString(QStringLiteral("Color"), {}, panel), QStringLiteral("Color (US)"));
    EXPECT_EQ(b.localizedString(QStringLiteral("TitileDeleteBrookLibraryItem"), {}, panel),
        QStringLiteral("Delete the item?"));
    // The entry exists but holds the number 5, and a value that is not a string counts as missing.
    EXPECT_EQ(
        b.localizedString(QStringLiteral("NotAString"), {}, panel), QStringLiteral("NotAString"));
    EXPECT_EQ(b.localizedString(QStringLiteral("Missing"), {}, panel), QStringLiteral("Missing"));
    // The XML breaks off before its closing tags, so the table yields nothing and the key is
    // returned, with no error to the caller.
    EXPECT_EQ(
        b.localizedString(QStringLiteral("x"), {}, QStringLiteral("Damaged")), QStringLiteral("x"));
}

TEST_F(BundleOnDisk, NamedImages)
{
    // The contents are mere stubs: images are found by file name, and the data is handed back as
    // raw bytes without being decoded.
    put(QStringLiteral("Images/point.png"), "\x89PNG");
    put(QStringLiteral("Images/Datum.svg"), "<svg/>");
    put(QStringLiteral("Images/Datum.pdf"), "%PDF");
    const Bundle b = bundle();
    EXPECT_EQ(b.pathForImageResource(QStringLiteral("point")),
        onDisk(QStringLiteral("Images/point.png")));
    // With both files present a bare name picks the SVG; naming the extension, as in the next
    // check, picks the PDF.
    EXPECT_EQ(b.pathForImageResource(QStringLiteral("Datum")),
        onDisk(QStringLiteral("Images/Datum.svg")));
    EXPECT_EQ(b.pathForImageResource(QStringLiteral("Datum.pdf")),
        onDisk(QStringLiteral("Images/Datum.pdf")));
    EXPECT_EQ(b.imageDataForResource(QStringLiteral("point")), QByteArray("\x89PNG"));
    EXPECT_TRUE(b.pathForImageResource(QStringLiteral("cursor")).isNull());
    EXPECT_FALSE(b.imageDataForResource(QStringLiteral("cursor")).has_value());
}

TEST_F(BundleOnDisk, MainBundleCanBeReplaced)
{
    put(QStringLiteral("Replacement.plist"), PropertyList::toXml(QVariantMap()));
    Bundle::setMainBundle(std::make_unique<Bundle>(bundle()));
    // EXPECT rather than ASSERT, so that the main bundle is put back even when this check fails.
    EXPECT_FALSE(Bundle::mainBundle()
                     .pathForResource(QStringLiteral("Replacement"), QStringLiteral("plist"))
                     .isEmpty());
    // Null brings back the program's own bundle. Otherwise later tests would use one whose
    // temporary folder is deleted along with this fixture.
    Bundle::setMainBundle(nullptr);
    EXPECT_TRUE(Bundle::mainBundle()
                    .pathForResource(QStringLiteral("Replacement"), QStringLiteral("plist"))
                    .isEmpty());
}
