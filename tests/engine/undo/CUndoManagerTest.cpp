#include "engine/undo/CUndoManager.h"
#include "engine/undo/BaseUndoInfo.h"
#include "engine/undo/QLCUndoAction.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct Counts {
    int fDo = 0;
    int fUndoRedo = 0;
    int fDeleted = 0;
    int fOwnedDeleted = 0;
};

// A record that takes an object out of the drawing on Do and puts it back on undo; it owns
// the object while it is out (and counts deleting it then).
class CountingRecord : public BaseUndoInfo {
public:
    CountingRecord(Counts* c, const char* title, bool throwOnDo = false)
        : fCounts(c)
        , fTitle(title)
        , fThrow(throwOnDo)
    {
    }
    ~CountingRecord() override
    {
        if (fOut)
            ++fCounts->fOwnedDeleted;
        ++fCounts->fDeleted;
    }
    void Do() override
    {
        ++fCounts->fDo;
        if (fThrow)
            throw std::runtime_error("cannot");
        fOut = true;
    }
    void UndoRedo() override
    {
        ++fCounts->fUndoRedo;
        fOut = !fOut;
    }
    const char* GetTitle() override { return fTitle; }

    Counts* fCounts;
    const char* fTitle;
    bool fThrow;
    bool fOut = false;
};

class CUndoManagerTest : public ::testing::Test {
protected:
    CUndoManagerTest()
    {
        undo->setGroupsByEvent(false);
        // A string table that translates one title.
        QDir(dir.path()).mkpath(QStringLiteral("Strings/en"));
        QFile f(dir.filePath(QStringLiteral("Strings/en/Localizable.plist")));
        if (f.open(QIODevice::WriteOnly))
            f.write(PropertyList::toXml(
                QVariantMap {{QStringLiteral("Move"), QStringLiteral("Move Shapes")}}));
        f.close();
        Bundle::setMainBundle(std::make_unique<Bundle>(dir.path(), QString()));
    }
    ~CUndoManagerTest() override { Bundle::setMainBundle(nullptr); }

    QTemporaryDir dir;
    std::shared_ptr<RecordingUndoManager> undo = std::make_shared<RecordingUndoManager>();
    std::unique_ptr<CUndoManager> bridge = std::make_unique<CUndoManager>(undo);
    Counts c;
};

TEST_F(CUndoManagerTest, DoRunsOnceAndUndoRedoOnEveryUndoAndRedo)
{
    bridge->PerformUndoInfo(new CountingRecord(&c, "Move"));
    EXPECT_EQ(c.fDo, 1);
    EXPECT_EQ(undo->undoMenuItemTitle(), QStringLiteral("Undo Move Shapes"));
    undo->undo();
    EXPECT_EQ(undo->redoMenuItemTitle(), QStringLiteral("Redo Move Shapes"));
    undo->redo();
    bridge->Undo();
    EXPECT_EQ(c.fDo, 1);
    EXPECT_EQ(c.fUndoRedo, 3);
    EXPECT_EQ(c.fDeleted, 0);
    EXPECT_TRUE(undo->canRedo());
    // Register, name, then perform; undo and redo register the way back before running.
    EXPECT_EQ(undo->fLog,
        (QStringList {QStringLiteral("register"), QStringLiteral("name Move Shapes"),
            QStringLiteral("undo"), QStringLiteral("register"), QStringLiteral("redo"),
            QStringLiteral("register"), QStringLiteral("undo"), QStringLiteral("register")}));
}

TEST_F(CUndoManagerTest, TitlesWithoutTranslationOrWithoutTitle)
{
    bridge->PerformUndoInfo(new CountingRecord(&c, "Rotate"));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Rotate"));
    bridge->PerformUndoInfo(new CountingRecord(&c, nullptr));
    EXPECT_EQ(undo->fLog.filter(QStringLiteral("name")).size(), 1);
    EXPECT_EQ(undo->undoMenuItemTitle(), QStringLiteral("Undo"));
    EXPECT_EQ(c.fDo, 2);
}

TEST_F(CUndoManagerTest, DroppedRecordsAreDeletedWithWhatTheyOwn)
{
    bridge->PerformUndoInfo(new CountingRecord(&c, "Delete"));
    bridge->PerformUndoInfo(new CountingRecord(&c, "Delete"));
    undo->undo();
    EXPECT_EQ(c.fDeleted, 0);
    // A new edit drops the undone one: it owned nothing any more (its object is back).
    bridge->PerformUndoInfo(new CountingRecord(&c, "Cut"));
    EXPECT_EQ(c.fDeleted, 1);
    EXPECT_EQ(c.fOwnedDeleted, 0);
    // Removing all actions deletes the two in effect, with the objects they hold out.
    undo->removeAllActions();
    EXPECT_EQ(c.fDeleted, 3);
    EXPECT_EQ(c.fOwnedDeleted, 2);
}

TEST_F(CUndoManagerTest, AFailingDoLeavesNothingToUndo)
{
    bridge->PerformUndoInfo(new CountingRecord(&c, "Move"));
    EXPECT_THROW(bridge->PerformUndoInfo(new CountingRecord(&c, "Flip", true)), std::runtime_error);
    EXPECT_EQ(c.fDeleted, 1); // the failed record went with its action
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Move Shapes"));
    undo->undo();
    EXPECT_EQ(c.fUndoRedo, 1); // the edit that happened is the one undone
    EXPECT_FALSE(undo->canUndo());

    // Inside an open group too.
    undo->beginUndoGrouping();
    EXPECT_THROW(bridge->PerformUndoInfo(new CountingRecord(&c, "Flip", true)), std::runtime_error);
    undo->endUndoGrouping();
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(CUndoManagerTest, EditsGoWithTheirBridge)
{
    bridge->PerformUndoInfo(new CountingRecord(&c, "Move"));
    bridge->PerformUndoInfo(new CountingRecord(&c, "Move"));
    undo->undo();
    bridge.reset();
    EXPECT_EQ(c.fDeleted, 2);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
}

TEST(CUndoManagerWithoutUndoManagerTest, PerformsAndForgets)
{
    Counts c;
    CUndoManager bridge;
    bridge.PerformUndoInfo(new CountingRecord(&c, "Move"));
    bridge.Undo();
    EXPECT_EQ(c.fDo, 1);
    EXPECT_EQ(c.fUndoRedo, 0);
    EXPECT_EQ(c.fDeleted, 1);
}

TEST(QLCUndoActionTest, OwnsItsRecord)
{
    Counts c;
    {
        QLCUndoAction action(new CountingRecord(&c, nullptr));
        action.undoRedo();
        EXPECT_EQ(c.fUndoRedo, 1);
    }
    EXPECT_EQ(c.fDeleted, 1);
    QLCUndoAction empty(nullptr);
    empty.undoRedo(); // nothing to run
    EXPECT_EQ(empty.undoInfo(), nullptr);
}

} // namespace
