/*
 * Checks item libraries stored as folders on disk: who may change them, how items are loaded,
 * named, ordered, inserted and removed, and how they travel over the pasteboard. The tests build
 * packages by hand in a temporary folder, act through BrookLibrary and then read the files back,
 * often with a second create() that sees only what is on disk. Static probes make a lock or a
 * failed write happen at a chosen moment, and an observer collects the posted notifications. The
 * last test covers the tree of packages that groups libraries, in memory alone.
 */
#include "tests/ui/library/LibraryFixtures.h"

#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/LibraryFiles.h"
#include "ui/library/QLLibrary.h"
#include "ui/library/QLLibraryPackage.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QVariantMap>

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A copy of what arrived. The object is kept as a bare address for comparison and must not be
// followed.
struct Posted {
    QString name;
    const void* object;
    QVariantMap userInfo;
};

class BrookLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The null object means that notifications of any library are collected, so a test can
        // create several and still see each post.
        PlatformNotificationCenter::defaultCenter().addObserver(this,
            BrookLibrary::numberOfItemsDidChangeNotification(), nullptr,
            [this](const PlatformNotification& n) {
                posted.push_back({n.name, n.object, n.userInfo});
            });
    }
    void TearDown() override
    {
        // The observer's lambda holds this fixture, so it has to go before the fixture does. The
        // folders and the lock probe are static and would otherwise carry over into the next test.
        PlatformNotificationCenter::defaultCenter().removeObserver(this);
        BrookLibrary::setNonUserApplicationSupportFolders(std::nullopt);
        BrookLibrary::setLockedProbe(nullptr);
    }

    // Names in the order the library sorts its items, which is also the order that the indexes for
    // removal refer to.
    static std::vector<QString> names(BrookLibrary& library)
    {
        std::vector<QString> result;
        for (const auto& item : library.sortedBrookItems())
            result.push_back(item->name());
        return result;
    }

    // Goes through the XML form, as a real drop would, so the item is built by the same parsing
    // and gets a new identifier. It has no owner until it is inserted.
    static std::shared_ptr<BrookLibraryItem> pasteboardItem(const QVariantMap& dictionary)
    {
        return BrookLibraryItem::fromPasteboardPropertyList(
            PropertyList::toXml(dictionary), PasteboardTypes::libraryItem());
    }

    LibraryFolder folder;
    std::vector<Posted> posted;
};

TEST_F(BrookLibraryTest, MutabilityFollowsPropertiesListPlaceAndLock)
{
    // Two sibling folders act as the two places a library can be in; naming one of them below is
    // what makes it count as shared by the computer.
    const QString user = folder.makeFolder(QStringLiteral("user"));
    const QString computer = folder.makeFolder(QStringLiteral("computer"));
    BrookLibrary::setNonUserApplicationSupportFolders(QStringList {computer});
    const QByteArray yes
        = PropertyList::toXml(QVariantMap {{BrookLibrary::alwaysImmutableKey(), true}});
    const QByteArray no
        = PropertyList::toXml(QVariantMap {{BrookLibrary::alwaysImmutableKey(), false}});
    // A string where a boolean belongs is not taken as true: the cases below show it behaving just
    // as false does.
    const QByteArray text = PropertyList::toXml(
        QVariantMap {{BrookLibrary::alwaysImmutableKey(), QStringLiteral("YES")}});
    const QByteArray list = PropertyList::toXml(QVariantList {true});
    struct Case {
        const char* label;
        std::optional<QByteArray> properties;
        bool inUser;
        bool locked;
        bool isMutable;
    };
    // Without a usable list the library is mutable, wherever it lies and even if locked. True
    // makes it immutable. False, or a value of the wrong type, leaves it to the place and the
    // lock: mutable in the user's folder when unlocked, immutable otherwise. A malformed,
    // non-dictionary or oversized list counts as no list at all.
    const Case cases[] = {
        {"no list, user", std::nullopt, true, false, true},
        {"no list, computer", std::nullopt, false, false, true},
        {"no list, locked", std::nullopt, true, true, true},
        {"true, user", yes, true, false, false},
        {"false, user", no, true, false, true},
        {"false, computer", no, false, false, false},
        {"false, locked", no, true, true, false},
        {"string, user", text, true, false, true},
        {"string, computer", text, false, false, false},
        {"malformed, computer", QByteArray("<plist><dict>"), false, false, true},
        {"array root, computer", list, false, false, true},
        {"oversized true, user", yes + QByteArray(1 << 20, ' '), true, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The running number gives each case a package of its own, from L0 up, so no case finds
        // the properties of another.
        const QString package
            = (c.inUser ? user : computer) + QStringLiteral("/L%1.brooklibrary").arg(n++);
        QDir().mkpath(package);
        if (c.properties) {
            QFile file(package + QStringLiteral("/BrookLibrary_PersistantProperties"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.properties);
        }
        // The probe takes the place of the file attributes. It copies the flag, since it stays
        // installed after this pass of the loop.
        BrookLibrary::setLockedProbe(
            [locked = c.locked](const QString&) { return std::optional<bool>(locked); });
        EXPECT_EQ(BrookLibrary::create(package)->isMutable(), c.isMutable);
    }
    // Attributes that cannot be read: immutable.
    BrookLibrary::setLockedProbe([](const QString&) { return std::optional<bool>(); });
    // The fifth case, counted from zero: its list says false and it was mutable while the lock
    // could be read as off, so the unreadable attributes alone make the difference.
    const QString package = user + QStringLiteral("/L4.brooklibrary"); // "false, user"
    EXPECT_FALSE(BrookLibrary::create(package)->isMutable());
}

TEST_F(BrookLibraryTest, LoadsEveryEntryAndOrdersByNameThenIdentifier)
{
    const QString package = folder.makeFolder(QStringLiteral("Doors.brooklibrary"));
    folder.addItem(QStringLiteral("Doors.brooklibrary"), QStringLiteral("A"), "Item 10");
    folder.addItem(QStringLiteral("Doors.brooklibrary"), QStringLiteral("B"), "item 2");
    folder.addItem(QStringLiteral("Doors.brooklibrary"), QStringLiteral("C"), "Item 1");
    folder.addItem(QStringLiteral("Doors.brooklibrary"), QStringLiteral("E"), "same");
    folder.addItem(QStringLiteral("Doors.brooklibrary"), QStringLiteral("D"), "SAME");
    // A plain file rather than a folder, yet it is counted as an item. It has no name to read, so
    // it sorts first with an empty one.
    folder.writeFile(QStringLiteral("Doors.brooklibrary/BrookLibrary_Items/.hidden"), "x");
    auto library = BrookLibrary::create(package);
    ASSERT_EQ(library->brookItems().size(), 6);
    // Digits compare as numbers, which puts 2 before 10, and case is ignored. "SAME" and "same"
    // are then equal, so the identifier decides and D comes before E.
    EXPECT_EQ(names(*library),
        (std::vector<QString> {QString(), QStringLiteral("Item 1"), QStringLiteral("item 2"),
            QStringLiteral("Item 10"), QStringLiteral("SAME"), QStringLiteral("same")}));
    EXPECT_EQ(library->sortedBrookItems()[4]->uuid(), QStringLiteral("D"));
}

TEST_F(BrookLibraryTest, InsertCreatesFoldersAndPostsThePosition)
{
    const QString package = folder.makeFolder(QStringLiteral("New.brooklibrary"));
    folder.addItem(QStringLiteral("New.brooklibrary"), QStringLiteral("A"), "Alpha");
    folder.addItem(QStringLiteral("New.brooklibrary"), QStringLiteral("C"), "Gamma");
    auto library = BrookLibrary::create(package);
    ASSERT_TRUE(library->isMutable());
    auto item = pasteboardItem({{QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")},
        {QLLibrary::brookLibraryItemNameKey(), QStringLiteral("Beta")},
        {QLLibrary::brookLibraryItemThumbnailKey(), QByteArray("\x89PNG")}});
    ASSERT_TRUE(item);
    // The first reading of the sorted list could pick up the new item from the loaded ones and
    // then have it added a second time; the count below must stay 1.
    library->insertItem(item); // the sorted list was never read
    const auto& sorted = library->sortedBrookItems();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), item), 1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].object, library.get());
    // Beta lands between Alpha and Gamma, so the position is 1, counted in the list after the
    // insertion.
    EXPECT_EQ(posted[0].userInfo, (QVariantMap {{"insertionIdx", QVariantList {1}}}));
    EXPECT_EQ(sorted[1], item);
    const QString itemFolder = library->folderPath(*item);
    // The data and the thumbnail are written byte for byte, the name as UTF-8 text in a file of
    // its own.
    EXPECT_EQ(LibraryFolder::readFile(itemFolder + "/BrookLibraryItem.qll70"), "shapes");
    EXPECT_EQ(LibraryFolder::readFile(itemFolder + "/BrookLibraryItem_Name.txt"), "Beta");
    EXPECT_EQ(LibraryFolder::readFile(itemFolder + "/BrookLibraryItem_Thumbnail.png"), "\x89PNG");
    EXPECT_FALSE(item->infoCache());

    // A first insertion into an empty package makes the items folder.
    const QString empty = folder.makeFolder(QStringLiteral("Empty.brooklibrary"));
    auto fresh = BrookLibrary::create(empty);
    // A dictionary with none of the known keys still makes an item; it has no data and an empty
    // name.
    auto bare = pasteboardItem({{QStringLiteral("other"), 1}});
    fresh->insertItem(bare);
    EXPECT_TRUE(QFileInfo(empty + "/BrookLibrary_Items/" + bare->uuid()).isDir());
    EXPECT_EQ(bare->name(), QString());

    // An unnamed selection is named after its shapes' kind; a name of its own wins.
    for (const auto& [name, kind, expected] :
        {std::tuple {"", "Rectangle", "Rectangle"}, std::tuple {"Door", "Group", "Door"}}) {
        auto made = pasteboardItem({{QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")},
            {QLLibrary::brookLibraryItemNameKey(), QString::fromLatin1(name)},
            {QLLibrary::brookLibraryItemKindKey(), QString::fromLatin1(kind)}});
        fresh->insertItem(made);
        EXPECT_EQ(made->name(), QString::fromLatin1(expected));
        EXPECT_EQ(LibraryFolder::readFile(fresh->folderPath(*made) + "/BrookLibraryItem_Name.txt"),
            QByteArray(expected));
    }
}

TEST_F(BrookLibraryTest, FailedInsertionLeavesNothingBehind)
{
    const QString package = folder.makeFolder(QStringLiteral("P.brooklibrary"));
    auto library = BrookLibrary::create(package);
    auto item = pasteboardItem({{QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")},
        {QLLibrary::brookLibraryItemThumbnailKey(), QByteArray("png")}});
    // The thumbnail's write fails.
    const QString itemFolder = package + "/BrookLibrary_Items/" + item->uuid();
    // False from the probe makes that one write fail; the writes of the data and the name go
    // through, and what they left must be cleared away.
    LibraryFiles::setWriteProbe(
        [](const QString& path) { return !path.endsWith("BrookLibraryItem_Thumbnail.png"); });
    library->insertItem(item);
    // The probe is static and TearDown() does not touch it, so each test that sets one also takes
    // it out.
    LibraryFiles::setWriteProbe(nullptr);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(library->sortedBrookItems().empty());
    EXPECT_FALSE(QFileInfo::exists(itemFolder));
    // A second library reads the folder afresh, so this shows that the disk is as empty as the
    // list in memory.
    EXPECT_TRUE(BrookLibrary::create(package)->brookItems().isEmpty());
}

// An insert stopped at any of its writes leaves the package as it was: no item, not even a
// nameless one, and nothing but the items folder.
TEST_F(BrookLibraryTest, AnInsertCutAtAnyWriteLeavesThePackageAsItWas)
{
    const QString package = folder.makeFolder(QStringLiteral("Cut.brooklibrary"));
    folder.addItem(QStringLiteral("Cut.brooklibrary"), QStringLiteral("A"), "Alpha");
    const QString items = package + "/BrookLibrary_Items";
    // The item has three files: data, name and thumbnail. Cutting at 0, 1 and 2 makes each of the
    // three writes in turn the first to fail.
    for (int cut = 0; cut < 3; ++cut) {
        SCOPED_TRACE(cut);
        auto library = BrookLibrary::create(package);
        auto item = pasteboardItem({{QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")},
            {QLLibrary::brookLibraryItemNameKey(), QStringLiteral("Beta")},
            {QLLibrary::brookLibraryItemThumbnailKey(), QByteArray("\x89PNG")}});
        int writes = 0;
        // The first cut writes succeed and the later ones fail: for cut 1 the comparisons are 0 <
        // 1 and then 1 < 1.
        LibraryFiles::setWriteProbe([&](const QString&) { return writes++ < cut; });
        library->insertItem(item);
        LibraryFiles::setWriteProbe(nullptr);
        // Hidden entries are listed too, because a half-made item sits in a folder whose name
        // starts with a dot and would be missed otherwise.
        EXPECT_EQ(QDir(items).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {"A"});
        EXPECT_EQ(names(*BrookLibrary::create(package)), std::vector<QString> {"Alpha"});
    }
    // A half-written item left by a killed insert is neither shown nor kept.
    folder.writeFile(QStringLiteral("Cut.brooklibrary/BrookLibrary_Items/.inserting-X/BrookLibraryItem.qll70"), "sha");
    // Creating the library is what clears the leftover away. Unlike an ordinary hidden entry, a
    // folder named .inserting- is not counted as an item.
    EXPECT_EQ(names(*BrookLibrary::create(package)), std::vector<QString> {"Alpha"});
    EXPECT_FALSE(QFileInfo::exists(items + "/.inserting-X"));
}

// A staging folder is removed as a leftover only when no one holds it: one an insert is
// still writing, here or in another process, is kept and is not an item.
TEST_F(BrookLibraryTest, ALeftoverIsRemovedOnlyWhenNoOneHoldsIt)
{
    const QString package = folder.makeFolder(QStringLiteral("Held.brooklibrary"));
    folder.addItem(QStringLiteral("Held.brooklibrary"), QStringLiteral("A"), "Alpha");
    const QString staging = folder.writeFile(
        QStringLiteral("Held.brooklibrary/BrookLibrary_Items/.inserting-B/BrookLibraryItem.qll70"),
        "sha");
    const QString stagingFolder = QFileInfo(staging).path();
    {
        // The hold belongs to this object and ends with the block. While it lasts, the folder
        // looks like one that an insertion is still filling.
        LibraryFiles::FolderHold hold = LibraryFiles::FolderHold::takeIfFree(stagingFolder);
        ASSERT_TRUE(hold.holds());
        // A second hold is refused even within the same process, so a load in the process that
        // inserts leaves the folder alone as well.
        EXPECT_FALSE(LibraryFiles::FolderHold::takeIfFree(stagingFolder).holds());
        EXPECT_EQ(names(*BrookLibrary::create(package)), std::vector<QString> {"Alpha"});
        EXPECT_EQ(LibraryFolder::readFile(staging), "sha");
    }
    // The same load as in the block, now with the hold gone: this time the folder is removed.
    EXPECT_EQ(names(*BrookLibrary::create(package)), std::vector<QString> {"Alpha"});
    EXPECT_FALSE(QFileInfo::exists(stagingFolder));
}

// An insert whose folder was taken from under it, gone or made again empty by another,
// reports that it added nothing, and nothing is added.
TEST_F(BrookLibraryTest, AnInsertWhoseFolderWasTakenAddsNothing)
{
    for (const bool madeAgain : {false, true}) {
        SCOPED_TRACE(madeAgain);
        // A folder of its own for each round, so that nothing from the first is found by the
        // second.
        LibraryFolder fresh;
        const QString package = fresh.makeFolder(QStringLiteral("Taken.brooklibrary"));
        auto library = BrookLibrary::create(package);
        auto item = pasteboardItem({{QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")},
            {QLLibrary::brookLibraryItemNameKey(), QStringLiteral("Beta")}});
        // The probe is called just before a write, which makes it a way to act in the middle of an
        // insertion. It strikes at the name file, finds the staging folder as its parent and lets
        // the write go on.
        LibraryFiles::setWriteProbe([&](const QString& path) {
            if (path.endsWith(BrookLibraryItem::nameFileName())) {
                const QString staging = QFileInfo(path).path();
                LibraryFiles::removeItem(staging);
                // This is the harder case: the folder is there again under the same path, so the
                // name can be written into it although the data is gone. Successful writes alone
                // do not prove that the item is whole.
                if (madeAgain)
                    QDir().mkdir(staging);
            }
            return true;
        });
        // The notifications of both rounds go to the same list.
        posted.clear();
        const bool added = library->insertItem(item);
        LibraryFiles::setWriteProbe(nullptr);
        EXPECT_FALSE(added);
        EXPECT_TRUE(posted.empty());
        EXPECT_TRUE(library->sortedBrookItems().empty());
        EXPECT_FALSE(QFileInfo::exists(package + "/BrookLibrary_Items/" + item->uuid()));
    }
}

// One process adds large items while another loads the package over and over: each insert
// reported as added is there whole, and none is lost.
TEST_F(BrookLibraryTest, LoadsInAnotherProcessLoseNoInsert)
{
    const QString package = folder.makeFolder(QStringLiteral("Busy.brooklibrary"));
    folder.addItem(QStringLiteral("Busy.brooklibrary"), QStringLiteral("A"), "Alpha");
    // The pipe tells the parent when the child has finished a first load, so that the insertions
    // do not start before the loading is under way.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t loader = fork();
    ASSERT_GE(loader, 0);
    if (loader == 0) {
        // If a failed assertion ends the parent early, the endless loop below would go on alone;
        // this has the kernel kill the child when its parent dies.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ready[0]);
        // Runs until the parent kills it. Each pass reads the package and clears leftovers, which
        // is what could hit an insertion in progress.
        for (bool first = true;; first = false) {
            BrookLibrary::create(package);
            // One byte after the first load is enough. _exit() leaves without the cleanup of the
            // test program, which belongs to the parent.
            if (first && ::write(ready[1], "r", 1) != 1)
                _exit(1);
        }
    }
    ::close(ready[1]);
    char signal = 0;
    // The parent has closed its own writing end, so if the child dies before it writes, read()
    // returns 0 instead of waiting for good.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the loading process did not start";
    ::close(ready[0]);

    auto library = BrookLibrary::create(package);
    // 8 MiB each, so that a write takes long enough for loads to fall into the middle of it.
    QByteArray data(8 << 20, 'x');
    std::vector<std::pair<QString, QByteArray>> added;
    int refused = 0;
    QElapsedTimer clock;
    clock.start();
    // Stops at 24 items or when a minute has passed before the next one, so a slow disk shortens
    // the test instead of hanging it.
    for (int i = 0; i < 24 && clock.elapsed() < 60000; ++i) {
        // Eight digits replace eight bytes: the length stays the same and each item's content
        // differs, as in "10000003" for the fourth. The copies kept in added are not changed,
        // because the array detaches before it is written.
        data.replace(0, 8, QByteArray::number(10000000 + i));
        auto item = pasteboardItem({{QLLibrary::brookLibraryItemDataKey(), data},
            {QLLibrary::brookLibraryItemNameKey(), QStringLiteral("Item %1").arg(i)}});
        ASSERT_TRUE(item);
        if (library->insertItem(item))
            added.emplace_back(item->uuid(), data);
        else
            ++refused;
    }
    ASSERT_EQ(kill(loader, SIGKILL), 0);
    int status = 0;
    // Waiting collects the killed child and makes sure that no load is still running when the
    // package is checked.
    ASSERT_EQ(waitpid(loader, &status, 0), loader);

    EXPECT_EQ(refused, 0);
    // A lower bound in case the time ran out, so that the checks below do not pass on an empty
    // list.
    EXPECT_GE(added.size(), 4u);
    const QString items = package + "/BrookLibrary_Items/";
    for (const auto& [uuid, bytes] : added) {
        SCOPED_TRACE(uuid.toStdString());
        // Compared inside EXPECT_TRUE so that a failure does not print two arrays of 8 MiB.
        EXPECT_TRUE(LibraryFolder::readFile(items + uuid + "/BrookLibraryItem.qll70") == bytes);
    }
    auto reloaded = BrookLibrary::create(package);
    // One more than was added, for the item Alpha made at the start.
    EXPECT_EQ(reloaded->brookItems().size(), qsizetype(added.size() + 1));
}

// Links out of a package are never followed: its items are not read there, nothing is
// written or removed there.
TEST_F(BrookLibraryTest, LinksOutOfThePackageAreNotFollowed)
{
    const QString outside = folder.makeFolder(QStringLiteral("outside"));
    // These two entries stand for somebody else's files; they must be there, with the same
    // content, after each attempt.
    folder.writeFile(QStringLiteral("outside/precious/file.txt"), "keep me");
    folder.writeFile(QStringLiteral("outside/other.txt"), "keep me too");

    // The items folder is a link to a folder elsewhere.
    const QString linked = folder.makeFolder(QStringLiteral("Linked.brooklibrary"));
    ASSERT_TRUE(QFile::link(outside, linked + "/BrookLibrary_Items"));
    auto library = BrookLibrary::create(linked);
    // There is no properties list, which would make the library mutable; the link in place of the
    // items folder overrides that.
    EXPECT_FALSE(library->isMutable());
    EXPECT_TRUE(library->sortedBrookItems().empty());
    // The indexes lie outside the empty list and must do no harm, and the insertion that follows
    // must not write through the link.
    library->removeItems({0, 1});
    library->insertItem(pasteboardItem({{QLLibrary::brookLibraryItemDataKey(), QByteArray("x")}}));
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList {"other.txt", "precious"}));

    // One item is a link to a folder elsewhere: it is not an item; removing the others leaves it.
    const QString mixed = folder.makeFolder(QStringLiteral("Mixed.brooklibrary"));
    folder.addItem(QStringLiteral("Mixed.brooklibrary"), QStringLiteral("A"), "Alpha");
    ASSERT_TRUE(QFile::link(outside, mixed + "/BrookLibrary_Items/B"));
    auto mixedLibrary = BrookLibrary::create(mixed);
    EXPECT_EQ(names(*mixedLibrary), std::vector<QString> {"Alpha"});
    // Index 0 is Alpha, as the link B has no place in the list.
    mixedLibrary->removeItems({0});
    EXPECT_TRUE(mixedLibrary->sortedBrookItems().empty());
    EXPECT_EQ(LibraryFolder::readFile(outside + "/precious/file.txt"), "keep me");
    EXPECT_EQ(LibraryFolder::readFile(outside + "/other.txt"), "keep me too");

    // An item's data and name files are links to files elsewhere: neither is read.
    const QString files = folder.makeFolder(QStringLiteral("Files.brooklibrary"));
    const QString item
        = folder.makeFolder(QStringLiteral("Files.brooklibrary/BrookLibrary_Items/L"));
    // The item's own folder is real, so the item exists; it is the single files inside that are
    // links and are treated as missing.
    ASSERT_TRUE(QFile::link(outside + "/other.txt", item + "/BrookLibraryItem_Name.txt"));
    ASSERT_TRUE(QFile::link(outside + "/other.txt", item + "/BrookLibraryItem.qll70"));
    ASSERT_TRUE(QFile::link(outside + "/other.txt", item + "/BrookLibraryItem_PICT.PICT"));
    auto filesLibrary = BrookLibrary::create(files);
    auto linkedItem = filesLibrary->brookItems().value("L");
    ASSERT_TRUE(linkedItem);
    EXPECT_EQ(linkedItem->name(), QString());
    // Without readable data there is no payload at all for either type, rather than one with empty
    // data.
    EXPECT_FALSE(
        linkedItem->pasteboardPropertyListForType(PasteboardTypes::libraryItem()).isValid());
    EXPECT_FALSE(
        linkedItem->pasteboardPropertyListForType(PasteboardTypes::legacyLibraryItem()).isValid());
}

TEST_F(BrookLibraryTest, RemovesHighestFirstAndAlwaysPosts)
{
    const QString package = folder.makeFolder(QStringLiteral("R.brooklibrary"));
    for (const char* name : {"a", "b", "c", "d"})
        folder.addItem(QStringLiteral("R.brooklibrary"), QString::fromLatin1(name), name);
    auto library = BrookLibrary::create(package);
    // The indexes are worked off from the highest down, 2 and then 0. Taking 0 first would move c
    // from 2 to 1, and the second removal would hit d.
    library->removeItems({0, 2});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].userInfo, (QVariantMap {{"deletionIdx", QVariantList {2, 0}}}));
    EXPECT_EQ(names(*library), (std::vector<QString> {"b", "d"}));
    EXPECT_FALSE(QFileInfo::exists(package + "/BrookLibrary_Items/a"));
    EXPECT_EQ(library->brookItems().size(), 2);

    // A folder already gone is skipped, and the notification still comes.
    QDir(package + "/BrookLibrary_Items/b").removeRecursively();
    library->removeItems({0});
    ASSERT_EQ(posted.size(), 2u);
    // The list of positions holds what was really removed, here nothing. b also stays in memory,
    // so list and notification agree.
    EXPECT_EQ(posted[1].userInfo, (QVariantMap {{"deletionIdx", QVariantList {}}}));
    EXPECT_EQ(library->sortedBrookItems().size(), 2u);
}

TEST_F(BrookLibraryTest, ParentFolderPath)
{
    // The answer is the folder that holds the package, whether the path names the package or its
    // items folder; a path outside any package comes back unchanged. None of these paths exists.
    EXPECT_EQ(BrookLibrary::parentFolderPath("/x/Doors.brooklibrary/BrookLibrary_Items"), "/x");
    EXPECT_EQ(BrookLibrary::parentFolderPath("/x/Doors.brooklibrary"), "/x");
    EXPECT_EQ(BrookLibrary::parentFolderPath("/x/Folder"), "/x/Folder");
}

TEST_F(BrookLibraryTest, NameFallsBackThroughEncodings)
{
    const QString package = folder.makeFolder(QStringLiteral("N.brooklibrary"));
    folder.addItem("N.brooklibrary", "utf8", "Caf\xc3\xa9");
    // The byte 8e cannot start a character in UTF-8, so that reading fails and the next encoding
    // gets its turn.
    folder.addItem("N.brooklibrary", "roman", "Caf\x8e \xa5"); // é and • in Mac OS Roman
    // The mark ff fe says that the low byte comes first, so "Z" and a zero make one letter. The
    // length is given because the literal holds a zero. Mac OS Roman gives a character to each
    // byte value, so the mark has to be noticed before that encoding is tried.
    folder.addItem("N.brooklibrary", "utf16", QByteArray("\xff\xfeZ\x00", 4));
    // One byte more than 1 MiB, the size at which a name file is no longer read.
    folder.addItem("N.brooklibrary", "big", QByteArray((1 << 20) + 1, 'a'));
    folder.makeFolder("N.brooklibrary/BrookLibrary_Items/none");
    auto library = BrookLibrary::create(package);
    const auto name = [&](const char* uuid) { return library->brookItems().value(uuid)->name(); };
    EXPECT_EQ(name("utf8"), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(name("roman"), QStringLiteral("Caf\u00e9 \u2022"));
    EXPECT_EQ(name("utf16"), QStringLiteral("Z"));
    EXPECT_EQ(name("big"), QString());
    EXPECT_EQ(name("none"), QString());
}

TEST_F(BrookLibraryTest, NameIsWrittenOnlyForAMutableOwner)
{
    const QString open = folder.makeFolder("Open.brooklibrary");
    folder.addItem("Open.brooklibrary", "i", "Old");
    auto library = BrookLibrary::create(open);
    auto item = library->brookItems().value("i");
    // For a mutable owner the new name is in memory and on disk as soon as the call returns; there
    // is no separate step for saving.
    item->setName("New");
    EXPECT_EQ(item->name(), "New");
    EXPECT_EQ(
        LibraryFolder::readFile(open + "/BrookLibrary_Items/i/BrookLibraryItem_Name.txt"), "New");

    const QString locked = folder.makeFolder("Locked.brooklibrary");
    folder.writeFile("Locked.brooklibrary/BrookLibrary_PersistantProperties",
        PropertyList::toXml(QVariantMap {{BrookLibrary::alwaysImmutableKey(), true}}));
    folder.addItem("Locked.brooklibrary", "i", "Old");
    auto fixed = BrookLibrary::create(locked);
    auto other = fixed->brookItems().value("i");
    // The call is ignored as a whole: if just the file were spared, the name in memory would
    // differ from it until the next load.
    other->setName("New");
    EXPECT_EQ(other->name(), "Old");
    EXPECT_EQ(
        LibraryFolder::readFile(locked + "/BrookLibrary_Items/i/BrookLibraryItem_Name.txt"), "Old");
}

TEST_F(BrookLibraryTest, ThumbnailPriorityIsRemembered)
{
    const QString package = folder.makeFolder("T.brooklibrary");
    const QString items = "T.brooklibrary/BrookLibrary_Items/";
    // Three files compete here. The tiff wins over the png and the image, jpg wins over png, and
    // the image file is used when there is nothing else.
    folder.writeFile(items + "both/BrookLibraryItem_Thumbnail.png", "p");
    folder.writeFile(items + "both/BrookLibraryItem_Thumbnail.tiff", "t");
    folder.writeFile(items + "both/BrookLibraryItem_Image", "i");
    folder.writeFile(items + "jpg/BrookLibraryItem_Thumbnail.jpg", "j");
    folder.writeFile(items + "jpg/BrookLibraryItem_Thumbnail.png", "p");
    folder.writeFile(items + "image/BrookLibraryItem_Image", "i");
    folder.makeFolder(items + "none");
    auto library = BrookLibrary::create(package);
    const auto thumbnail = [&](const char* uuid) {
        return library->brookItems().value(uuid)->pathToExistingThumbnail();
    };
    EXPECT_EQ(thumbnail("both"), folder.path(items + "both/BrookLibraryItem_Thumbnail.tiff"));
    EXPECT_EQ(thumbnail("jpg"), folder.path(items + "jpg/BrookLibraryItem_Thumbnail.jpg"));
    EXPECT_EQ(thumbnail("image"), folder.path(items + "image/BrookLibraryItem_Image"));
    EXPECT_EQ(thumbnail("none"), std::nullopt);
    folder.writeFile(items + "none/BrookLibraryItem_Thumbnail.png", "late");
    // The first lookup found nothing and that answer is kept, so a file that arrives later is not
    // seen by this item.
    EXPECT_EQ(thumbnail("none"), std::nullopt);
    // An item without an owner has no folder to look in, which gives no path rather than an error.
    EXPECT_EQ(BrookLibraryItem().pathToExistingThumbnail(), std::nullopt);
}

TEST_F(BrookLibraryTest, PasteboardReadingAcceptsOnlyTheCurrentTypeAsADictionary)
{
    const QByteArray dict
        = PropertyList::toXml(QVariantMap {{"BrookLibraryItemData", QByteArray("d")}});
    EXPECT_TRUE(BrookLibraryItem::fromPasteboardPropertyList(dict, PasteboardTypes::libraryItem()));
    // The legacy type can be offered but not read: the same bytes are refused under its name.
    EXPECT_FALSE(
        BrookLibraryItem::fromPasteboardPropertyList(dict, PasteboardTypes::legacyLibraryItem()));
    // The content would do, but it comes as a string, and only a byte array is accepted.
    EXPECT_FALSE(BrookLibraryItem::fromPasteboardPropertyList(
        QString::fromLatin1(dict), PasteboardTypes::libraryItem()));
    EXPECT_FALSE(BrookLibraryItem::fromPasteboardPropertyList(
        PropertyList::toXml(QVariantList {1}), PasteboardTypes::libraryItem()));
    EXPECT_FALSE(BrookLibraryItem::fromPasteboardPropertyList(
        QByteArray("junk"), PasteboardTypes::libraryItem()));
    auto item = BrookLibraryItem::fromPasteboardPropertyList(dict, PasteboardTypes::libraryItem());
    EXPECT_FALSE(item->owner());
    // The new item gets its own identifier at once: 32 hexadecimal digits and 4 hyphens, without
    // braces.
    EXPECT_EQ(item->uuid().size(), 36);
}

TEST_F(BrookLibraryTest, PasteboardWritingOffersBothTypesOnlyCurrentHasData)
{
    const QString package = folder.makeFolder("W.brooklibrary");
    folder.addItem("W.brooklibrary", "i", "Door");
    folder.writeFile("W.brooklibrary/BrookLibrary_Items/i/BrookLibraryItem.qll70", "blob");
    auto library = BrookLibrary::create(package);
    auto item = library->brookItems().value("i");
    // The types are offered without a look at the disk, the legacy one first, so a type in this
    // list may still have nothing to give.
    EXPECT_EQ(item->writableTypesForPasteboard(nullptr),
        (QStringList {PasteboardTypes::legacyLibraryItem(), PasteboardTypes::libraryItem()}));
    const QVariant current = item->pasteboardPropertyListForType(PasteboardTypes::libraryItem());
    ASSERT_EQ(current.typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(current.toByteArray().contains("<plist"));
    // Compared after parsing, so the layout of the XML and the order of its keys do not matter.
    EXPECT_EQ(PropertyList::fromData(current.toByteArray()),
        QVariant(QVariantMap {{"BrookLibraryItemData", QByteArray("blob")},
            {"BrookLibraryItemName", QStringLiteral("Door")}}));
    EXPECT_FALSE(
        item->pasteboardPropertyListForType(PasteboardTypes::legacyLibraryItem()).isValid());
    EXPECT_FALSE(item->pasteboardPropertyListForType(PasteboardTypes::png()).isValid());

    folder.writeFile("W.brooklibrary/BrookLibrary_Items/i/BrookLibraryItem_PICT.PICT", "pict");
    // The same item now has a payload: files are read when the payload is asked for, and the
    // earlier empty answer was not kept, unlike that for the thumbnail.
    const QVariant legacy
        = item->pasteboardPropertyListForType(PasteboardTypes::legacyLibraryItem());
    EXPECT_EQ(PropertyList::fromData(legacy.toByteArray()).toMap().value("BrookLibraryItemData"),
        QByteArray("pict"));
}

// A name file holding a NUL still gives the item a payload, which reads back as an item
// with its data.
TEST_F(BrookLibraryTest, AnItemWhoseNameHoldsANulStillHasAPayload)
{
    const QString package = folder.makeFolder("N.brooklibrary");
    // The length of 5 is needed, because the text would otherwise end at the zero byte after "Do".
    folder.addItem("N.brooklibrary", "i", QByteArray("Do\0or", 5));
    folder.writeFile("N.brooklibrary/BrookLibrary_Items/i/BrookLibraryItem.qll70", "blob");
    auto library = BrookLibrary::create(package);
    auto item = library->brookItems().value("i");
    ASSERT_TRUE(item);
    // The zero stays in the name in memory; it is taken out on the way to the pasteboard.
    ASSERT_TRUE(item->name().contains(QChar(u'\0')));
    const QVariant payload = item->pasteboardPropertyListForType(PasteboardTypes::libraryItem());
    ASSERT_EQ(payload.typeId(), QMetaType::QByteArray);
    // XML cannot hold a zero character, so the payload carries "Door". Left in, it would make the
    // whole payload unreadable and lose the data with it.
    EXPECT_EQ(PropertyList::fromData(payload.toByteArray()),
        QVariant(QVariantMap {{"BrookLibraryItemData", QByteArray("blob")},
            {"BrookLibraryItemName", QStringLiteral("Door")}}));
    auto dropped
        = BrookLibraryItem::fromPasteboardPropertyList(payload, PasteboardTypes::libraryItem());
    ASSERT_TRUE(dropped);
}

TEST(QLLibraryPackageTest, BuildsFindsSortsAndCollects)
{
    // A library can be created for a path that does not exist, which lets the tree be tested
    // without a file on disk.
    auto a = BrookLibrary::create("/nowhere/a.brooklibrary");
    auto b = BrookLibrary::create("/nowhere/b.brooklibrary");
    auto c = BrookLibrary::create("/nowhere/c.brooklibrary");
    auto root = QLLibraryPackage::create("Root");
    // Missing packages along the path are made as needed. The second call finds Doors and adds
    // Steel below it, so the root keeps a single child.
    root->addLibrary(a, {"Doors"});
    root->addLibrary(b, {"Doors", "Steel"});
    ASSERT_EQ(root->subpackages.size(), 1u);
    auto doors = root->subpackage({"Doors"});
    ASSERT_TRUE(doors);
    EXPECT_EQ(doors->libraries, std::vector {a});
    EXPECT_EQ(root->subpackage({"Doors", "Steel"})->libraries, std::vector {b});
    // The link to the parent is weak, so parent and child do not keep each other alive; lock()
    // works here because doors still exists.
    EXPECT_EQ(root->subpackage({"Doors", "Steel"})->parent.lock(), doors);
    // An empty path means the package itself, and an unknown name gives null without making
    // anything.
    EXPECT_EQ(root->subpackage({}), root);
    EXPECT_FALSE(root->subpackage({"Windows"}));

    auto group = QLLibraryPackage::create("Group");
    group->addSubpackages({QLLibraryPackage::create("Plan 10"), QLLibraryPackage::create("Plan 9"),
        QLLibraryPackage::create("plan 1")});
    // Placed in "plan 1", which stands last both before and after the sorting, so index 2 still
    // finds it further down.
    group->subpackages[2]->libraries.push_back(c);
    group->libraries = {a, b};
    group->sort();
    std::vector<QString> order;
    for (const auto& child : group->subpackages)
        order.push_back(child->name);
    // Numbers count as numbers here too, but unlike the items of a library the packages are
    // ordered with regard to case: a capital P comes before a small one, so "plan 1" is last.
    EXPECT_EQ(order, (std::vector<QString> {"Plan 9", "Plan 10", "plan 1"}));
    // sort() also fills the combined list, the libraries first and the packages after them: a, b,
    // Plan 9, Plan 10, plan 1.
    ASSERT_EQ(group->allItems.size(), 5u);
    EXPECT_EQ(std::get<QLLibraryPackage::LibraryPtr>(group->allItems[1]), b);
    EXPECT_EQ(std::get<QLLibraryPackage::PackagePtr>(group->allItems[2])->name, "Plan 9");

    auto holder = QLLibraryPackage::create("Holder");
    holder->addSubpackages({QLLibraryPackage::create("empty"), group->subpackages[2]});
    // The first child holds no library, so the search has to go on to the next instead of stopping
    // there.
    EXPECT_EQ(holder->firstLibrary(), c);
    std::vector<QLLibraryPackage::LibraryPtr> all;
    group->collectLibraries(all);
    // A package's own libraries come before those of its subpackages, and the list passed in is
    // added to.
    EXPECT_EQ(all, (std::vector {a, b, c}));
}

} // namespace
