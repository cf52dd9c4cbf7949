/*
 * Checks how templates are listed, ordered and found by name, using real files: a property list of
 * built-in groups in the resources folder and drawings in the user's templates folder. A test
 * first writes or removes such files, then compares the catalogue's answers with exact lists and
 * URLs. The listing and the search differ on purpose: a group can be listed and still not be
 * searched. Names are sorted by the numbers in them and without regard to case, but looked up by
 * exact case.
 */
#include "tests/shell/ShellTestSupport.h"

using namespace shell_test;

namespace {

class TemplateCatalogueTest : public ShellTest {
protected:
    // Builds one template entry as property list XML. The name and path go in unescaped, so they
    // must not hold characters such as & or <.
    static QString Entry(const char* name, const char* path)
    {
        return QStringLiteral(
            "<dict><key>name</key><string>%1</string><key>path</key><string>%2</string></dict>")
            .arg(QString::fromUtf8(name), QString::fromUtf8(path));
    }
    // An entry without a name gives an empty string here, so it would still show up as a
    // difference in the comparison.
    static QStringList Names(const QList<QVariantMap>& entries)
    {
        QStringList names;
        for (const QVariantMap& entry : entries)
            names.append(entry.value(QStringLiteral("name")).toString());
        return names;
    }
    void Touch(const QString& path) { WriteDrawing(path); }
};

TEST_F(TemplateCatalogueTest, GroupsSortByNumberAndAllTemplatesIsNeverSearched)
{
    // Group 10 is written before Group 9, and a plain text comparison would also put it first.
    // Only a comparison by number gives 9 before 10.
    WriteBundledTemplates(QStringLiteral("<dict><key>Group 10</key><array>%1</array>"
                                         "<key>Group 9</key><array>%2</array>"
                                         "<key>All Templates</key><array>%3</array></dict>")
                              .arg(Entry("Plan", "T/ten.qp70"), Entry("Plan", "T/nine.qp70"),
                                  Entry("Only All", "T/all.qp70")));
    EXPECT_EQ(GetBundledTemplateGroupNames(),
        QStringList({QStringLiteral("All Templates"), QStringLiteral("Group 9"),
            QStringLiteral("Group 10")}));
    // The user's own templates lead the search and All Templates is absent from it, although the
    // list above starts with it.
    EXPECT_EQ(GetTemplateGroupSearchOrder(),
        QStringList({QStringLiteral("My Custom Templates"), QStringLiteral("Group 9"),
            QStringLiteral("Group 10")}));
    // The first group in order wins; a name found only under All Templates is not found.
    EXPECT_EQ(GetTemplateURL(QStringLiteral("Plan")),
        QUrl::fromLocalFile(ResourcesFolder() + QStringLiteral("/T/nine.qp70")));
    EXPECT_TRUE(GetTemplateURL(QStringLiteral("Only All")).isEmpty());
    // The lookup is case-sensitive: "Plan" exists in two groups, yet "plan" finds nothing.
    EXPECT_TRUE(GetTemplateURL(QStringLiteral("plan")).isEmpty());
    EXPECT_EQ(TemplatesGroups(),
        QStringList({QStringLiteral("My Drawings"), QStringLiteral("Recent Documents"),
            QStringLiteral("My Custom Templates"), QStringLiteral("Document Templates"),
            QStringLiteral("All Templates"), QStringLiteral("Group 9"),
            QStringLiteral("Group 10")}));

    // A user's template shadows the built-in one of the same name.
    Touch(UserTemplates() + QStringLiteral("/Plan.qp70"));
    // This follows from the search order: My Custom Templates comes ahead of Group 9, so nine.qp70
    // is no longer reached.
    EXPECT_EQ(GetTemplateURL(QStringLiteral("Plan")),
        QUrl::fromLocalFile(UserTemplates() + QStringLiteral("/Plan.qp70")));
}

TEST_F(TemplateCatalogueTest, UserTemplatesByExactExtensionAlsoInSubfolders)
{
    // Of these seven files four are listed. Upper.QP70 drops out for the case of its extension,
    // drawing.ql70 for a different extension, and .hidden.qp70 as a dot file.
    Touch(UserTemplates() + QStringLiteral("/Upper.QP70"));
    Touch(UserTemplates() + QStringLiteral("/lower.qp70"));
    Touch(UserTemplates() + QStringLiteral("/old.qp60"));
    Touch(UserTemplates() + QStringLiteral("/drawing.ql70"));
    Touch(UserTemplates() + QStringLiteral("/.hidden.qp70"));
    Touch(UserTemplates() + QStringLiteral("/Sites/Site 10.qp70"));
    Touch(UserTemplates() + QStringLiteral("/Sites/site 2.qp70"));
    const QList<QVariantMap> entries = GetCustomTemplateEntries();
    // Names lose both folder and extension. "site 2" comes before "Site 10" because 2 is less than
    // 10; comparing character by character would reverse them.
    EXPECT_EQ(Names(entries),
        QStringList({QStringLiteral("lower"), QStringLiteral("old"), QStringLiteral("site 2"),
            QStringLiteral("Site 10")}));
    // The nested template keeps its place inside the folder, so its name leads to it.
    const QVariantMap nested = entries[2];
    EXPECT_EQ(nested.value(QStringLiteral("path")).toString(), QStringLiteral("Sites/site 2.qp70"));
    EXPECT_EQ(
        nested.value(QStringLiteral("group")).toString(), QStringLiteral("My Custom Templates"));
    EXPECT_EQ(nested.value(QStringLiteral("url")).toUrl(),
        QUrl::fromLocalFile(UserTemplates() + QStringLiteral("/Sites/site 2.qp70")));
    EXPECT_EQ(
        GetTemplateURL(QStringLiteral("site 2")), nested.value(QStringLiteral("url")).toUrl());
}

TEST_F(TemplateCatalogueTest, RecentDocumentsSortByNameWithoutCase)
{
    // Entries are made from the URLs alone; the test writes no files at these paths. They are
    // passed in the reverse of the expected order.
    const QList<QVariantMap> entries
        = GetRecentDocumentEntries({QUrl::fromLocalFile(QStringLiteral("/d/Plan 10.ql70")),
            QUrl::fromLocalFile(QStringLiteral("/d/plan 2.ql70"))});
    EXPECT_EQ(Names(entries), QStringList({QStringLiteral("plan 2"), QStringLiteral("Plan 10")}));
    EXPECT_EQ(
        entries[0].value(QStringLiteral("group")).toString(), QStringLiteral("Recent Documents"));
    // For a recent document the path is just the file name, while a nested user template keeps its
    // subfolder.
    EXPECT_EQ(entries[0].value(QStringLiteral("path")).toString(), QStringLiteral("plan 2.ql70"));
}

TEST_F(TemplateCatalogueTest, MissingListFindsNothingAndTheFolderComesBack)
{
    Touch(UserTemplates() + QStringLiteral("/Mine.qp70"));
    // With the list gone the lookup fails even for Mine, a user template that is on disk. A
    // missing list is reported as no value, not as an empty set of groups.
    QFile::remove(ResourcesFolder() + QStringLiteral("/Templates.plist"));
    EXPECT_FALSE(CopyTemplateGroups().has_value());
    EXPECT_TRUE(GetTemplateURL(QStringLiteral("Mine")).isEmpty());

    QDir(UserTemplates()).removeRecursively();
    // Asking for the folder's URL creates the folder again, so callers can use the result at once.
    EXPECT_TRUE(QFileInfo(GetUserTemplatesFolderURL().toLocalFile()).isDir());
}

TEST_F(TemplateCatalogueTest, ChooserItemsGetURLsOnlyWithAPath)
{
    // The second entry has a name but no path.
    WriteBundledTemplates(QStringLiteral("<dict><key>Basic</key><array>%1<dict><key>name</"
                                         "key><string>Blank</string></dict></array></dict>")
                              .arg(Entry("A4", "Templates/A4.qp70")));
    const QVariantMap items = TemplatesItems();
    const QVariantList basic = items.value(QStringLiteral("Basic")).toList();
    // The entry without a path stays in the list.
    ASSERT_EQ(basic.size(), 2);
    EXPECT_EQ(basic[0].toMap().value(QStringLiteral("url")).toUrl(),
        QUrl::fromLocalFile(ResourcesFolder() + QStringLiteral("/Templates/A4.qp70")));
    // The key is absent altogether, not present with an empty URL.
    EXPECT_FALSE(basic[1].toMap().contains(QStringLiteral("url")));
    EXPECT_TRUE(items.contains(QStringLiteral("Recent Documents")));
    EXPECT_TRUE(items.contains(QStringLiteral("My Custom Templates")));
    // An entry without a path leaves its group to the next one.
    EXPECT_TRUE(GetTemplateURL(QStringLiteral("Blank")).isEmpty());
}

} // namespace
