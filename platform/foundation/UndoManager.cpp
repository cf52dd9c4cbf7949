/*
 * Collects handlers in fOpen while fLevel is above 0, files them as groups on two stacks and runs
 * them back. registerUndoWithTarget feeds fOpen, EndGroup closes it, and FileGroup puts the group
 * on the stack that fUndoing selects. Run takes a group off a stack and opens a fresh one, so what
 * its handlers register becomes the opposite step by the same path. Dropped handlers are parked in
 * locals until the state is consistent, because destroying what they captured can run code that
 * calls back in.
 */
#include "platform/foundation/UndoManager.h"

#include "platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <iterator>
#include <utility>

UndoManager::UndoManager()
    : fEventContext(std::make_unique<QObject>())
{
}

UndoManager::~UndoManager()
{
    // Cancels a queued end of event, then lets the handlers go while the manager is whole.
    fEventContext.reset();
    // The locals die in reverse order at the end of the body: the open group, then undo, then
    // redo.
    Stack redo = std::move(fRedoStack);
    Stack undo = std::move(fUndoStack);
    Group open = std::move(fOpen);
}

UndoManager::RegistrationId UndoManager::registerUndoWithTarget(const void* target, Handler handler)
{
    if (!handler)
        return 0;
    // Dropped after the registration is in place.
    Stack dropped;
    if (!fUndoing && !fRedoing)
        dropped.swap(fRedoStack);

    // Ids count up from 1 and are not reused, so 0 stays free to mean none.
    const RegistrationId id = fNextId++;
    Entry entry {target, id, std::move(handler)};
    // Three routes: into the group already open, into a new event group at level 1 that the queued
    // call will close, or straight to FileGroup as a group of one.
    if (fLevel > 0) {
        fOpen.fEntries.push_back(std::move(entry));
    } else if (fGroupsByEvent) {
        fOpen = Group();
        fLevel = 1;
        fEventGroupOpen = true;
        fOpen.fEntries.push_back(std::move(entry));
        ScheduleEventEnd();
    } else {
        Group group;
        group.fEntries.push_back(std::move(entry));
        FileGroup(std::move(group));
    }
    return id;
}

bool UndoManager::removeRegistration(RegistrationId id)
{
    if (id == 0)
        return false;
    // Keeps the handler alive until the method returns, after its entry and any emptied group are
    // gone.
    Handler removed;
    auto take = [&](Group& group) {
        auto it = std::find_if(group.fEntries.begin(), group.fEntries.end(),
            [id](const Entry& e) { return e.fId == id; });
        if (it == group.fEntries.end())
            return false;
        removed = std::move(it->fHandler);
        group.fEntries.erase(it);
        return true;
    };
    if (fLevel > 0 && take(fOpen)) {
        // An emptied open group stays open but loses its name, so that later registrations do not
        // inherit it.
        if (fOpen.fEntries.empty())
            fOpen.fName.clear();
        return true;
    }
    for (Stack* stack : {&fUndoStack, &fRedoStack}) {
        for (auto g = stack->begin(); g != stack->end(); ++g) {
            if (take(*g)) {
                // Erasing invalidates g, so the search must end here; ids are unique and there is
                // no second match to look for.
                if (g->fEntries.empty())
                    stack->erase(g);
                return true;
            }
        }
    }
    return false;
}

void UndoManager::removeAllActions()
{
    Stack undo = std::move(fUndoStack);
    Stack redo = std::move(fRedoStack);
    Group open = std::move(fOpen);
    fUndoStack.clear();
    fRedoStack.clear();
    fOpen = Group();
    fLevel = 0;
    fEventGroupOpen = false;
    // Makes an end-of-event call that is already queued stale, so it cannot close a group opened
    // after this.
    ++fEventSerial;
    Notify(Change::RemoveAll);
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    std::vector<Handler> removed;
    auto filter = [&](Group& group) {
        // The stable partition keeps the remaining entries in registration order, which undo
        // relies on to run them newest first.
        auto keep = std::stable_partition(group.fEntries.begin(), group.fEntries.end(),
            [target](const Entry& e) { return e.fTarget != target; });
        for (auto it = keep; it != group.fEntries.end(); ++it)
            removed.push_back(std::move(it->fHandler));
        group.fEntries.erase(keep, group.fEntries.end());
    };
    filter(fOpen);
    for (Stack* stack : {&fUndoStack, &fRedoStack}) {
        for (Group& g : *stack)
            filter(g);
        std::erase_if(*stack, [](const Group& g) { return g.fEntries.empty(); });
    }
    // Observers hear of this only if something was dropped, whereas removeAllActions notifies even
    // when it was empty.
    if (!removed.empty())
        Notify(Change::RemoveAll);
}

void UndoManager::beginUndoGrouping()
{
    if (fLevel == 0)
        fOpen = Group();
    ++fLevel;
}

void UndoManager::endUndoGrouping()
{
    EndGroup();
}

// Also used for the closes that the manager makes itself, which therefore do not pass through an
// override of endUndoGrouping.
void UndoManager::EndGroup()
{
    if (fLevel == 0)
        return;
    if (--fLevel > 0)
        return;
    fEventGroupOpen = false;
    // fOpen is emptied before filing because FileGroup notifies observers, and one of them may
    // register again.
    Group group = std::move(fOpen);
    fOpen = Group();
    FileGroup(std::move(group));
}

void UndoManager::setLevelsOfUndo(int levels)
{
    // A negative number counts as 0, no limit.
    fLevels = std::max(0, levels);
    TrimToLevels(fUndoStack);
    TrimToLevels(fRedoStack);
}

bool UndoManager::canUndo() const
{
    if (!fUndoStack.empty())
        return true;
    // An open group with entries counts because undo would close and run it. During an undo or
    // redo the open group holds the way back instead, so it does not.
    return fLevel > 0 && !fUndoing && !fRedoing && !fOpen.fEntries.empty();
}

bool UndoManager::canRedo() const
{
    return !fRedoStack.empty();
}

void UndoManager::undo()
{
    Run(fUndoStack, true);
}

void UndoManager::redo()
{
    Run(fRedoStack, false);
}

void UndoManager::setActionName(const QString& name)
{
    if (fLevel > 0) {
        fOpen.fName = name;
        return;
    }
    Stack& stack = DestinationStack();
    if (!stack.empty())
        stack.back().fName = name;
}

QString UndoManager::undoActionName() const
{
    if (fLevel > 0 && !fUndoing && !fRedoing && !fOpen.fEntries.empty())
        return fOpen.fName;
    return fUndoStack.empty() ? QString() : fUndoStack.back().fName;
}

QString UndoManager::redoActionName() const
{
    return fRedoStack.empty() ? QString() : fRedoStack.back().fName;
}

QString UndoManager::undoMenuItemTitle() const
{
    return MenuTitle("Undo", undoActionName());
}

QString UndoManager::redoMenuItemTitle() const
{
    return MenuTitle("Redo", redoActionName());
}

int UndoManager::addObserver(Observer observer)
{
    const int token = fNextObserver++;
    fObservers.emplace_back(token, std::move(observer));
    return token;
}

void UndoManager::removeObserver(int token)
{
    std::erase_if(fObservers, [token](const auto& o) { return o.first == token; });
}

void UndoManager::FileGroup(Group group)
{
    if (group.fEntries.empty())
        return;
    Stack& stack = DestinationStack();
    stack.push_back(std::move(group));
    TrimToLevels(stack);
    // Announces new work only. The way back of an undo goes to the redo stack, and that of a redo
    // arrives here with fRedoing set; Run notifies for both.
    if (&stack == &fUndoStack && !fRedoing)
        Notify(Change::CloseGroup);
}

// With groups A and B on the undo stack, undo pops B and files what its handlers register on the
// redo stack, named as B was. A redo then pops that group and refills the undo stack in the same
// way.
void UndoManager::Run(Stack& from, bool undoing)
{
    if (fUndoing || fRedoing)
        return;
    // Files unfinished work first, so that an undo takes the newest changes and not the group
    // before them.
    CloseOpenGroups();
    if (from.empty())
        return;
    // Taken off the stack by value, so handlers can change the stacks without disturbing the loop
    // below.
    Group group = std::move(from.back());
    from.pop_back();

    bool& running = undoing ? fUndoing : fRedoing;
    running = true;
    // What the handlers register now is the way back.
    fOpen = Group();
    fLevel = 1;
    // The order matters: the running flag is cleared last because FileGroup chooses the stack by
    // it.
    auto finish = [&]() {
        fLevel = 0;
        Group back = std::move(fOpen);
        fOpen = Group();
        back.fName = group.fName;
        FileGroup(std::move(back));
        running = false;
    };
    try {
        for (auto it = group.fEntries.rbegin(); it != group.fEntries.rend(); ++it) {
            if (it->fHandler)
                it->fHandler();
        }
    } catch (...) {
        // What was registered before the exception is still filed and the flag is cleared, so the
        // manager does not stay stuck in an undo. Observers are not told.
        finish();
        throw;
    }
    finish();
    Notify(undoing ? Change::Undo : Change::Redo);
}

void UndoManager::CloseOpenGroups()
{
    while (fLevel > 0)
        EndGroup();
}

void UndoManager::ScheduleEventEnd()
{
    // There is no event loop to wait for; the group stays open until endUndoGrouping, undo or redo
    // closes it.
    if (!QCoreApplication::instance())
        return;
    // Only the latest queued call counts. If undo closes an event group and a new one opens in the
    // same turn, the older call finds a different serial and leaves the new group alone.
    const uint64_t serial = ++fEventSerial;
    QMetaObject::invokeMethod(
        fEventContext.get(),
        [this, serial]() {
            if (serial != fEventSerial || !fEventGroupOpen || fUndoing || fRedoing)
                return;
            if (fLevel == 1)
                EndGroup();
            else
                ScheduleEventEnd(); // an explicit group is still open inside it
        },
        Qt::QueuedConnection);
}

void UndoManager::TrimToLevels(Stack& stack)
{
    if (fLevels <= 0 || int(stack.size()) <= fLevels)
        return;
    // With 12 groups and a limit of 10, the excess is 2 and the two at the front, the oldest, go.
    const auto excess = stack.size() - size_t(fLevels);
    Stack dropped;
    dropped.reserve(excess);
    std::move(stack.begin(), stack.begin() + long(excess), std::back_inserter(dropped));
    stack.erase(stack.begin(), stack.begin() + long(excess));
}

void UndoManager::Notify(Change change)
{
    // Works on a copy, so an observer may add or remove observers while it runs; one removed
    // meanwhile still hears this change.
    const auto observers = fObservers;
    for (const auto& o : observers)
        o.second(change);
}

QString UndoManager::MenuTitle(const char* verb, const QString& name)
{
    // The verb is also the key for the localised title: "Undo" with the name "Move" gives "Undo
    // Move" where the title is unchanged.
    const QString title = Bundle::mainBundle().localizedString(QString::fromLatin1(verb));
    return name.isEmpty() ? title : title + QLatin1Char(' ') + name;
}
