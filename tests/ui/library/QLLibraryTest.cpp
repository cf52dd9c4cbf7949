/*
 * Checks how QLLibrary finds packages, keeps custom paths in the defaults and reacts to file
 * system events. The fixture records posted notifications in one list and keeps a pointer to the
 * fake watcher the manager receives. Events are injected through send(), which also runs the event
 * loop, since the manager handles them later on the main queue. The record is not cleared
 * automatically, so tests either clear it or count on from earlier posts.
 */
#include "tests/ui/library/LibraryFixtures.h"

#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/QLLibrary.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

class QLLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        userPath = folder.makeFolder("user/Harbrook");
        computerPath = folder.makeFolder("computer/Harbrook");
        auto& center = PlatformNotificationCenter::defaultCenter();
        for (const QString& name : {QLLibrary::numberOfCustomLibrariesDidChangeNotification(),
                 QLLibrary::staticStorageDidChangeNotification(),
                 QLLibrary::brookLibraryFileDidChangeNotification()})
            center.addObserver(this, name, nullptr,
                [this](const PlatformNotification& n) { posted.emplace_back(n.name, n.object); });
    }
    // The observers capture this and the center is shared by the whole process, so they must be
    // removed before the fixture is destroyed.
    void TearDown() override { PlatformNotificationCenter::defaultCenter().removeObserver(this); }

    std::unique_ptr<QLLibrary> makeManager()
    {
        QLLibrary::Setup setup;
        setup.userPath = userPath;
        setup.computerPath = computerPath;
        setup.defaults = &defaults;
        // The manager takes ownership of the fake, so a plain pointer is kept for injecting
        // events. It is valid only while that manager lives, and stays null if the factory is not
        // called.
        setup.makeWatcher = [this] {
            auto fake = std::make_unique<FakeFileSystemWatcher>();
            watcher = fake.get();
            return fake;
        };
        return std::make_unique<QLLibrary>(setup);
    }

    // Keeps the manager's order, so comparing the result checks sorting as well as content.
    static std::vector<QString> paths(const std::vector<QLLibrary::LibraryPtr>& libraries)
    {
        std::vector<QString> result;
        for (const auto& library : libraries)
            result.push_back(library->path());
        return result;
    }

    // Needs an empty record on entry: the check below would otherwise trip over older posts. It
    // also needs a manager that has created its watcher.
    void send(QLLibrary& manager, FileSystemEventKind kind, const QVariantMap& userInfo)
    {
        watcher->sendUserInfo(kind, userInfo);
        EXPECT_TRUE(posted.empty()); // handled on the main queue, not on the caller's stack
        QCoreApplication::processEvents();
        (void)manager;
    }

    LibraryFolder folder;
    QString userPath;
    QString computerPath;
    UserDefaults defaults;
    FakeFileSystemWatcher* watcher = nullptr;
    std::vector<std::pair<QString, const void*>> posted;
};

TEST_F(QLLibraryTest, NothingThereNothingWatched)
{
    // SetUp() made both folders, so they have to go before the manager looks. With no folder to
    // watch, watcher() is null rather than an idle object.
    QDir(userPath).removeRecursively();
    QDir(computerPath).removeRecursively();
    auto manager = makeManager();
    EXPECT_TRUE(manager->items().empty());
    EXPECT_EQ(manager->watcher(), nullptr);
}

TEST_F(QLLibraryTest, ScanFindsNestedPackagesSkipsPackageContentsAndEndsOnLinkCycles)
{
    folder.makeFolder("user/Harbrook/Sub/Deeper/Zeta.brooklibrary");
    folder.makeFolder("user/Harbrook/Doors.brooklibrary/Inner.brooklibrary");
    folder.makeFolder("user/Harbrook/Plain.folder");
    folder.writeFile("user/Harbrook/File.brooklibrary", "not a folder");
    folder.makeFolder("computer/Harbrook/beta.brooklibrary");
    // Two cycles: Sub/loop leads back to the top folder and Sub/Deeper/back leads up to Sub. The
    // scan must end, and must list Zeta once rather than again through each link.
    ASSERT_TRUE(QFile::link(userPath, userPath + "/Sub/loop"));
    ASSERT_TRUE(QFile::link(userPath + "/Sub", userPath + "/Sub/Deeper/back"));
    auto manager = makeManager();
    // The order ignores case: beta comes before Doors, although a plain character comparison puts
    // capitals first. Inner is missing because it lies inside the Doors package, and File because
    // it is not a folder.
    EXPECT_EQ(paths(manager->sortedBrookLibraries()),
        (std::vector<QString> {computerPath + "/beta.brooklibrary",
            userPath + "/Doors.brooklibrary", userPath + "/Sub/Deeper/Zeta.brooklibrary"}));
    EXPECT_EQ(manager->watcher()->watchedPaths(), (QSet<QString> {userPath, computerPath}));
}

// A link out of a library folder (to the root of the file system, say) is not followed.
TEST_F(QLLibraryTest, ScanStaysInsideTheLibraryFolders)
{
    folder.makeFolder("user/Harbrook/Mine.brooklibrary");
    folder.makeFolder("user/Harbrook/Sub/Inner.brooklibrary");
    const QString elsewhere = folder.makeFolder("elsewhere/Theirs.brooklibrary");
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), userPath + "/root"));
    // One link points straight at an outside package, the next at the folder holding it. Neither
    // may bring Theirs into the list.
    ASSERT_TRUE(QFile::link(elsewhere, userPath + "/Theirs.brooklibrary"));
    ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).absolutePath(), userPath + "/Out"));
    auto manager = makeManager();
    // Sorted by package name, not by full path: Inner precedes Mine although "/Mine" would sort
    // before "/Sub/Inner".
    EXPECT_EQ(paths(manager->sortedBrookLibraries()),
        (std::vector<QString> {
            userPath + "/Sub/Inner.brooklibrary", userPath + "/Mine.brooklibrary"}));
}

TEST_F(QLLibraryTest, CustomLibrariesComeAfterAndAreAddedOnce)
{
    folder.makeFolder("user/Harbrook/Zeta.brooklibrary");
    const QString alpha = folder.makeFolder("elsewhere/Alpha.brooklibrary");
    const QString plain = folder.makeFolder("elsewhere/Plain");
    auto manager = makeManager();
    // Plain has no package suffix, so only Alpha is accepted and returned.
    const auto added
        = manager->addCustomLibraries({QUrl::fromLocalFile(alpha), QUrl::fromLocalFile(plain)});
    ASSERT_EQ(added.size(), 1u);
    // Alpha sorts before Zeta by name, yet a custom library still follows those from the library
    // folders.
    EXPECT_EQ(paths(manager->sortedBrookLibraries()),
        (std::vector<QString> {userPath + "/Zeta.brooklibrary", alpha}));
    EXPECT_EQ(defaults.stringArrayForKey("QLCustomLibraryPaths"), QStringList {alpha});
    EXPECT_TRUE(manager->watcher()->watchedPaths().contains(alpha));
    ASSERT_EQ(posted.size(), 1u);

    // Adding a known path again returns nothing and stores no duplicate, but still posts a
    // notification. The record is not cleared in this test, so the count runs 1, 2, 3 over add,
    // repeated add and remove.
    EXPECT_TRUE(manager->addCustomLibraries({QUrl::fromLocalFile(alpha)}).empty());
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(manager->sortedBrookLibraries().size(), 2u);
    EXPECT_EQ(defaults.stringArrayForKey("QLCustomLibraryPaths"), QStringList {alpha});

    manager->removeCustomLibrary(added[0], true);
    EXPECT_EQ(manager->sortedBrookLibraries().size(), 1u);
    EXPECT_TRUE(defaults.stringArrayForKey("QLCustomLibraryPaths").isEmpty());
    EXPECT_EQ(posted.size(), 3u);
}

TEST_F(QLLibraryTest, StoredCustomPathsThatAreGoneAreDropped)
{
    const QString kept = folder.makeFolder("elsewhere/Kept.brooklibrary");
    defaults.setObject(
        QStringList {folder.path("elsewhere/Gone.brooklibrary"), kept}, "QLCustomLibraryPaths");
    auto manager = makeManager();
    EXPECT_EQ(paths(manager->sortedBrookLibraries()), std::vector<QString> {kept});
    EXPECT_EQ(defaults.stringArrayForKey("QLCustomLibraryPaths"), QStringList {kept});

    // A stored value of the wrong shape means no custom paths and stays as it is.
    UserDefaults odd;
    // The valid path beside the number is not rescued: one element that is not a string discards
    // the whole list.
    odd.setObject(QVariantList {1, kept}, "QLCustomLibraryPaths");
    QLLibrary::Setup setup {
        userPath, computerPath, [] { return std::make_unique<FakeFileSystemWatcher>(); }, &odd};
    QLLibrary other(setup);
    EXPECT_EQ(other.sortedBrookLibraries().size(), 0u);
    EXPECT_EQ(odd.objectForKey("QLCustomLibraryPaths"), QVariant(QVariantList {1, kept}));
}

TEST_F(QLLibraryTest, EventsDecideTheNotificationAndAlwaysRescan)
{
    const QString custom = folder.makeFolder("elsewhere/Custom.brooklibrary");
    auto manager = makeManager();
    manager->addCustomLibraries({QUrl::fromLocalFile(custom)});
    posted.clear();
    // The library folders are empty, so the custom package is the only entry and index 0 is always
    // it.
    const auto before = manager->sortedBrookLibraries()[0];

    struct Case {
        const char* label;
        FileSystemEventKind kind;
        QVariantMap userInfo;
        QString expected; // empty: no notification
        bool objectIsLibrary;
    };
    // The cases run in turn on one manager. Events are only simulated, so the package stays on
    // disk and each rescan finds it again, even after a rename or revoke. The "/x" case shows that
    // a path below a library folder counts as that folder, whether or not it exists.
    const Case cases[] = {
        {"custom written", FileSystemEventKind::Write, {{"path", custom}}, {}, false},
        {"custom attrib", FileSystemEventKind::Attrib, {{"path", custom}}, {}, false},
        {"user folder", FileSystemEventKind::Write, {{"path", userPath}},
            QLLibrary::staticStorageDidChangeNotification(), false},
        {"computer folder", FileSystemEventKind::Delete, {{"path", computerPath + "/x"}},
            QLLibrary::staticStorageDidChangeNotification(), false},
        {"no path", FileSystemEventKind::Delete, {}, {}, false},
        {"path not a string", FileSystemEventKind::Delete, {{"path", 3}}, {}, false},
        {"unknown custom", FileSystemEventKind::Delete, {{"path", folder.path("nowhere")}}, {},
            false},
        {"custom renamed", FileSystemEventKind::Rename, {{"path", custom}},
            QLLibrary::brookLibraryFileDidChangeNotification(), true},
        {"custom revoked", FileSystemEventKind::Revoke, {{"path", custom}},
            QLLibrary::brookLibraryFileDidChangeNotification(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        posted.clear();
        // Holding the old object keeps its address from being reused, so the later comparison
        // really proves that the rescan built a new one.
        const auto previous = manager->sortedBrookLibraries()[0];
        send(*manager, c.kind, c.userInfo);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(posted.empty());
        } else {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].first, c.expected);
            // A library notification carries the object from before the rescan, so observers can
            // match it with what they hold. The others carry the manager.
            EXPECT_EQ(posted[0].second,
                c.objectIsLibrary ? static_cast<const void*>(previous.get()) : manager.get());
        }
        ASSERT_EQ(manager->sortedBrookLibraries().size(), 1u);
        EXPECT_NE(manager->sortedBrookLibraries()[0], previous); // rescanned
    }
    EXPECT_NE(before, manager->sortedBrookLibraries()[0]);
    // One watch per path, however many rescans.
    EXPECT_EQ(watcher->watchedPaths(), (QSet<QString> {userPath, computerPath, custom}));

    // A package deleted outside: the old object is announced, the path stays stored.
    QDir(custom).removeRecursively();
    posted.clear();
    send(*manager, FileSystemEventKind::Delete, {{"path", custom}});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, QLLibrary::brookLibraryFileDidChangeNotification());
    EXPECT_TRUE(manager->sortedBrookLibraries().empty());
    // Differs from start-up, where a stored path whose package is gone is dropped.
    EXPECT_EQ(defaults.stringArrayForKey("QLCustomLibraryPaths"), QStringList {custom});
}

TEST_F(QLLibraryTest, RenameWaitsForItsEvent)
{
    const QString custom = folder.makeFolder("elsewhere/Old.brooklibrary");
    const QString renamed = folder.path("elsewhere/New.brooklibrary");
    auto manager = makeManager();
    const auto library = manager->addCustomLibraries({QUrl::fromLocalFile(custom)})[0];
    // Cleared before the rename, so the empty-record check in send() also proves that
    // renameLibrary() posts nothing by itself.
    posted.clear();
    ASSERT_TRUE(manager->renameLibrary(library, renamed));
    ASSERT_TRUE(manager->changeCustomPathMapping());
    // The event carries the old path. The pending mapping links it to the new one, so the stored
    // path is replaced and the change is announced as one to the custom libraries, not as a
    // changed library file.
    send(*manager, FileSystemEventKind::Rename, {{"path", custom}});
    EXPECT_FALSE(manager->changeCustomPathMapping());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, QLLibrary::numberOfCustomLibrariesDidChangeNotification());
    EXPECT_EQ(paths(manager->sortedBrookLibraries()), std::vector<QString> {renamed});
    EXPECT_EQ(defaults.stringArrayForKey("QLCustomLibraryPaths"), QStringList {renamed});

    // A failed move leaves nothing pending.
    EXPECT_FALSE(
        manager->renameLibrary(manager->sortedBrookLibraries()[0], folder.path("no/such/x")));
    // The target's parent folder does not exist, so the move fails. A mapping left behind would
    // make a later event look like the end of a rename.
    EXPECT_FALSE(manager->changeCustomPathMapping());
}

} // namespace
