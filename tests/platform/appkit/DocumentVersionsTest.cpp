/*
 * Checks the store that keeps earlier states of a file, using real files in a temporary folder.
 * keep() takes the present bytes of a file and returns where they went, newest() finds the latest
 * of them, and forget() removes one. The tests cover when a version is added, how many remain,
 * which file it belongs to, and when bytes may be shared with the file instead of copied.
 */
#include "platform/appkit/DocumentVersions.h"

#include "platform/appkit/DocumentFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DocumentVersionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    // Counts every version in the folder of the one given, which relies on the store giving each
    // file a folder of its own.
    static int versionCount(const DocumentVersions::Version& any)
    {
        return int(QDir(QFileInfo(any.path).absolutePath())
                       .entryList({QStringLiteral("*.ql70")}, QDir::Files)
                       .size());
    }
    QTemporaryDir folder;
};

TEST_F(DocumentVersionsTest, KeepsDistinctCopiesOfAFileNewestLast)
{
    const QString plan = path("Plan.ql70");
    EXPECT_FALSE(DocumentVersions::newest(plan));
    EXPECT_FALSE(DocumentVersions::keep(plan)); // no file yet

    ASSERT_TRUE(writeFile(plan, "one"));
    // Read before keeping, because the version has to carry the time of the saved file and not
    // that of the copying.
    const QDateTime saved = QFileInfo(plan).lastModified();
    const std::optional<DocumentVersions::Version> first = DocumentVersions::keep(plan);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->path.startsWith(DocumentVersions::folder()));
    EXPECT_TRUE(first->path.endsWith(QStringLiteral(".ql70")));
    EXPECT_EQ(fileContents(first->path), "one");
    EXPECT_EQ(QFileInfo(first->path).lastModified(), saved);
    // The same bytes again: nothing new.
    EXPECT_EQ(DocumentVersions::keep(plan)->path, first->path);

    ASSERT_TRUE(writeFile(plan, "two"));
    const std::optional<DocumentVersions::Version> second = DocumentVersions::keep(plan);
    ASSERT_TRUE(second);
    EXPECT_NE(second->path, first->path);
    // Strictly later, although both are kept within moments of each other; otherwise the newest
    // could not be told.
    EXPECT_GT(second->kept, first->kept);
    EXPECT_EQ(fileContents(DocumentVersions::newest(plan)->path), "two");
    EXPECT_EQ(fileContents(first->path), "one");

    // A link to the file shares its versions; another file has its own.
    ASSERT_TRUE(QFile::link(plan, path("link.ql70")));
    EXPECT_EQ(DocumentVersions::newest(path("link.ql70"))->path, second->path);
    // Its bytes equal a version kept for the first file, yet it has none: versions go by file, not
    // by contents.
    ASSERT_TRUE(writeFile(path("Other.ql70"), "two"));
    EXPECT_FALSE(DocumentVersions::newest(path("Other.ql70")));
}

TEST_F(DocumentVersionsTest, OnlyTheNewestFewAreKept)
{
    const QString plan = path("Plan.ql70");
    std::optional<DocumentVersions::Version> last;
    // Each round writes a different number, since unchanged bytes would add no version. Three more
    // than the limit are kept, so 0, 1 and 2 must go and the last one holds keptPerFile + 2.
    for (int i = 0; i < DocumentVersions::keptPerFile + 3; ++i) {
        ASSERT_TRUE(writeFile(plan, QByteArray::number(i)));
        last = DocumentVersions::keep(plan);
        ASSERT_TRUE(last);
    }
    EXPECT_EQ(versionCount(*last), DocumentVersions::keptPerFile);
    EXPECT_EQ(fileContents(DocumentVersions::newest(plan)->path),
        QByteArray::number(DocumentVersions::keptPerFile + 2));
}

// A file about to be replaced may give its bytes a second name, but only while it has no other
// name that could later write them in place.
TEST_F(DocumentVersionsTest, AFileWithAnotherNameIsCopiedNotLinked)
{
    const QString plan = path("Plan.ql70");
    const QString other = path("Other.ql70");
    // Two paths with the same inode are names for the same bytes, which tells a link from a copy.
    // A failed stat gives 0.
    auto inode = [](const QString& file) {
        struct stat st;
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // The round with one name comes first, because the second name made in the other round stays.
    for (bool secondName : {false, true}) {
        SCOPED_TRACE(secondName);
        ASSERT_TRUE(writeFile(plan, secondName ? "linked twice" : "linked once"));
        if (secondName) {
            // A hard link, unlike the symbolic one that QFile::link makes: both names are equal,
            // and a write through either changes what the other shows.
            ASSERT_EQ(
                ::link(QFile::encodeName(plan).constData(), QFile::encodeName(other).constData()),
                0);
        }
        const auto kept
            = DocumentVersions::keep(plan, nullptr, DocumentVersions::Keeping::LinkBeforeReplacing);
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->made);
        EXPECT_EQ(kept->linked, !secondName);
        EXPECT_EQ(inode(kept->path) == inode(plan), !secondName);
        // Forgetting removes only the kept name. When it was linked, the file keeps its bytes
        // through its own name.
        DocumentVersions::forget(*kept);
        EXPECT_FALSE(QFileInfo::exists(kept->path));
        EXPECT_TRUE(QFileInfo::exists(plan));
    }
}

} // namespace
