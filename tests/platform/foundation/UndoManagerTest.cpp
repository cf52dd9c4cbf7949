/*
 * Tests UndoManager by registering handlers, undoing and redoing them, and counting when they are
 * destroyed. The main helper is an edit that registers itself again whenever it runs, so a single
 * object moves back and forth between the undo and redo sides. The fixture turns event grouping
 * off, so a registration outside an open group becomes a step at once; one test uses its own
 * manager to cover grouping by event loop turn. The last test runs the same kind of edit through
 * RecordingUndoManager and checks its log.
 */
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts the handlers that the manager has let go.
struct Death {
    explicit Death(int* count)
        : fCount(count)
    {
    }
    ~Death() { ++*fCount; }
    int* fCount;
};

// An edit that swaps a value, registered the way the document's undo bridge registers:
// running it registers the opposite direction first.
struct Swap : std::enable_shared_from_this<Swap> {
    Swap(UndoManager* manager, int* value, int other, int* deaths)
        : fManager(manager)
        , fValue(value)
        , fOther(other)
        , fDeath(deaths)
    {
    }
    void Register()
    {
        // The handler holds a shared pointer to its Swap, so the manager keeps the edit alive
        // after the caller lets go of it. shared_from_this needs an object already owned by a
        // shared_ptr, which Edit provides through make_shared.
        auto self = shared_from_this();
        fManager->registerUndoWithTarget(this, [self]() { self->Run(); });
    }
    void Run()
    {
        // Registering while undo or redo is running files the handler on the opposite side.
        Register();
        std::swap(*fValue, fOther);
        ++fRuns;
    }
    UndoManager* fManager;
    int* fValue;
    int fOther;
    int fRuns = 0;
    Death fDeath;
};

// Performs the edit as well as recording it. With *value 0 and to 5, fOther starts as 5; the swap
// leaves 5 in *value and the old 0 in fOther, ready for undo. A null name leaves the step unnamed.
std::shared_ptr<Swap> Edit(UndoManager& m, int* value, int to, int* deaths, const char* name)
{
    auto s = std::make_shared<Swap>(&m, value, to, deaths);
    s->Register();
    if (name)
        m.setActionName(QString::fromUtf8(name));
    std::swap(*value, s->fOther);
    return s;
}

class UndoManagerTest : public ::testing::Test {
protected:
    UndoManagerTest() { m.setGroupsByEvent(false); }
    UndoManager m;
    int value = 0;
    int deaths = 0;
};

TEST_F(UndoManagerTest, UndoAndRedoRunTheSameHandlerEachWay)
{
    // Only a weak pointer is kept, so the manager's handlers alone keep the edit alive and
    // expired() can show a loss.
    std::weak_ptr<Swap> edit = Edit(m, &value, 5, &deaths, "Move");
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(m.canUndo());
    EXPECT_FALSE(m.canRedo());
    EXPECT_EQ(m.undoMenuItemTitle(), QStringLiteral("Undo Move"));
    EXPECT_EQ(m.redoMenuItemTitle(), QStringLiteral("Redo"));

    m.undo();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(m.canUndo());
    EXPECT_TRUE(m.canRedo());
    EXPECT_EQ(m.redoActionName(), QStringLiteral("Move"));
    EXPECT_EQ(m.undoMenuItemTitle(), QStringLiteral("Undo"));
    m.redo();
    EXPECT_EQ(value, 5);
    EXPECT_EQ(m.undoActionName(), QStringLiteral("Move"));
    m.undo();
    EXPECT_EQ(value, 0);
    ASSERT_FALSE(edit.expired());
    // Undo, redo and undo each ran the same object once.
    EXPECT_EQ(edit.lock()->fRuns, 3);
    EXPECT_EQ(deaths, 0);

    // Nothing to undo: nothing happens.
    m.undo();
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(m.canRedo());
}

TEST_F(UndoManagerTest, NewRegistrationDropsTheRedoEntries)
{
    Edit(m, &value, 1, &deaths, "One");
    Edit(m, &value, 2, &deaths, "Two");
    m.undo();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(deaths, 0);
    Edit(m, &value, 3, &deaths, "Three");
    EXPECT_EQ(deaths, 1); // the undone "Two" is gone
    EXPECT_FALSE(m.canRedo());
    // "Three" went from 1 to 3, so the two undos take the value from 3 to 1 and then to 0.
    m.undo();
    m.undo();
    EXPECT_EQ(value, 0);
    // While redo runs "One", its handler registers again. That must not clear the redo side as a
    // new edit would, so "Three" is still there to redo.
    m.redo();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m.undoActionName(), QStringLiteral("One"));
    EXPECT_EQ(m.redoActionName(), QStringLiteral("Three"));
}

TEST_F(UndoManagerTest, GroupsUndoAsOneStepInReverseOrder)
{
    std::vector<std::string> order;
    m.beginUndoGrouping();
    m.registerUndoWithTarget(this, [&]() { order.push_back("first"); });
    m.beginUndoGrouping(); // nested: merged into the outer group
    m.registerUndoWithTarget(this, [&]() { order.push_back("second"); });
    m.endUndoGrouping();
    m.setActionName(QStringLiteral("Both"));
    // Closing the inner group brought the level from 2 back to 1; the step is filed when the outer
    // group closes.
    EXPECT_EQ(m.groupingLevel(), 1);
    m.endUndoGrouping();
    m.endUndoGrouping(); // unbalanced: ignored
    EXPECT_EQ(m.groupingLevel(), 0);
    EXPECT_EQ(m.undoCount(), 1);
    EXPECT_EQ(m.undoActionName(), QStringLiteral("Both"));
    m.undo();
    EXPECT_EQ(order, (std::vector<std::string> {"second", "first"}));

    // An empty group files nothing; a group still open is closed by undo.
    m.beginUndoGrouping();
    m.endUndoGrouping();
    EXPECT_FALSE(m.canUndo());
    m.beginUndoGrouping();
    m.registerUndoWithTarget(this, [&]() { order.push_back("open"); });
    m.undo();
    EXPECT_EQ(order.back(), "open");
    EXPECT_EQ(m.groupingLevel(), 0);
}

TEST_F(UndoManagerTest, EventGroupsCloseAtTheEndOfTheEventLoopTurn)
{
    UndoManager e; // groups by event
    std::vector<int> runs;
    // With event grouping the first registration opens a group by itself, and later ones in the
    // same turn join it.
    e.registerUndoWithTarget(this, [&]() { runs.push_back(1); });
    e.setActionName(QStringLiteral("Paste"));
    e.registerUndoWithTarget(this, [&]() { runs.push_back(2); });
    EXPECT_EQ(e.groupingLevel(), 1);
    EXPECT_TRUE(e.canUndo());
    EXPECT_EQ(e.undoActionName(), QStringLiteral("Paste"));
    QCoreApplication::processEvents();
    EXPECT_EQ(e.groupingLevel(), 0);
    e.registerUndoWithTarget(this, [&]() { runs.push_back(3); });
    QCoreApplication::processEvents();
    EXPECT_EQ(e.undoCount(), 2);
    e.undo();
    EXPECT_EQ(runs, (std::vector<int> {3}));
    e.undo();
    EXPECT_EQ(runs, (std::vector<int> {3, 2, 1}));
}

TEST_F(UndoManagerTest, DroppedHandlersAreDestroyed)
{
    auto keep = [&](UndoManager& manager, const void* target) {
        // The handler owns the Death, so the count goes up when the last copy of the handler is
        // destroyed.
        auto death = std::make_shared<Death>(&deaths);
        return manager.registerUndoWithTarget(target, [death]() {});
    };
    // Levels of undo: the oldest groups go.
    m.setLevelsOfUndo(2);
    for (int i = 0; i < 3; ++i)
        keep(m, this);
    // The third registration pushed out the oldest. Lowering the limit to 1 below drops another at
    // once, without waiting for a new registration.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(m.undoCount(), 2);
    m.setLevelsOfUndo(1);
    EXPECT_EQ(deaths, 2);
    // Zero lifts the limit: the entry left from above survives the next two registrations and is
    // the one counted after the target's entries are removed.
    m.setLevelsOfUndo(0);

    // Per target, per registration, and all at once.
    int other = 0;
    keep(m, &other);
    const UndoManager::RegistrationId id = keep(m, &other);
    EXPECT_TRUE(m.removeRegistration(id));
    EXPECT_FALSE(m.removeRegistration(id));
    EXPECT_EQ(deaths, 3);
    m.removeAllActionsWithTarget(&other);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(m.undoCount(), 1);
    m.removeAllActions();
    EXPECT_EQ(deaths, 5);
    EXPECT_FALSE(m.canUndo());

    {
        UndoManager gone;
        keep(gone, this);
    }
    EXPECT_EQ(deaths, 6);
    // An empty handler is refused, and the id 0 says so.
    EXPECT_EQ(m.registerUndoWithTarget(this, {}), 0u);
}

TEST_F(UndoManagerTest, ObserversHearClosedGroupsUndoAndRedo)
{
    std::vector<UndoManager::Change> heard;
    const int token = m.addObserver([&](UndoManager::Change c) { heard.push_back(c); });
    Edit(m, &value, 1, &deaths, nullptr);
    m.undo();
    m.redo();
    m.removeAllActions();
    using C = UndoManager::Change;
    // The registrations made inside undo and redo add no CloseGroup of their own.
    EXPECT_EQ(heard, (std::vector<C> {C::CloseGroup, C::Undo, C::Redo, C::RemoveAll}));
    m.removeObserver(token);
    Edit(m, &value, 2, &deaths, nullptr);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(UndoManagerTest, AThrowingHandlerLeavesTheManagerUsable)
{
    m.registerUndoWithTarget(this, []() { throw std::runtime_error("broken"); });
    EXPECT_THROW(m.undo(), std::runtime_error);
    // The undoing state and the group must be reset although the handler threw; the edit below
    // relies on it to register as an ordinary undo step.
    EXPECT_FALSE(m.isUndoing());
    EXPECT_EQ(m.groupingLevel(), 0);
    Edit(m, &value, 7, &deaths, nullptr);
    m.undo();
    EXPECT_EQ(value, 0);
}

TEST(RecordingUndoManagerTest, LogsCallsAndKeepsTheSemantics)
{
    RecordingUndoManager r;
    r.setGroupsByEvent(false);
    int value = 0;
    int deaths = 0;
    Edit(r, &value, 4, &deaths, "Nudge");
    r.undo();
    EXPECT_EQ(value, 0);
    // The second "register" comes from Swap::Run, which undo calls, so it follows "undo" in the
    // log.
    EXPECT_EQ(r.fLog,
        (QStringList {QStringLiteral("register"), QStringLiteral("name Nudge"),
            QStringLiteral("undo"), QStringLiteral("register")}));
}

} // namespace
