#pragma once

// The undo manager of a document.
//
// Handlers are registered with a target and collected in groups. Undoing takes the newest
// group off the undo stack and runs its handlers, newest first; whatever they register
// meanwhile becomes one group on the redo stack, under the same action name. Redoing does the
// same the other way round. A registration outside undo and redo empties the redo stack.
//
// A group is open between beginUndoGrouping and the matching endUndoGrouping; nested groups
// are merged into the outermost one. With groupsByEvent on (the default), a registration made
// while no group is open opens one that closes at the end of the current turn of the event
// loop (or at the next undo or redo), so that everything one event registers is undone as one
// step. With it off, such a registration is a group of its own.
//
// The manager owns its handlers: a handler is destroyed, and with it whatever it captured,
// when the manager drops it (redo entries dropped by a new registration, groups beyond the
// levels of undo, removed actions, the manager's own destruction). Main thread only.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

class UndoManager {
public:
    using Handler = std::function<void()>;
    // Names one registration; 0 names none.
    using RegistrationId = uint64_t;

    // What observers are told.
    enum class Change {
        CloseGroup, // a new group was closed onto the undo stack
        Undo,
        Redo,
        RemoveAll, // actions were removed
    };
    using Observer = std::function<void(Change)>;

    UndoManager();
    virtual ~UndoManager();

    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // --- Registration

    // Records `handler` for the target; an empty handler is refused (0).
    virtual RegistrationId registerUndoWithTarget(const void* target, Handler handler);
    // Takes one registration back, wherever it stands; a closed group left empty goes too.
    // False when the registration is no longer held.
    virtual bool removeRegistration(RegistrationId id);
    // Drops every group of both stacks and any open group.
    virtual void removeAllActions();
    // Drops the handlers registered for the target; groups left empty go too.
    virtual void removeAllActionsWithTarget(const void* target);

    // --- Grouping

    virtual void beginUndoGrouping();
    // Unbalanced calls are ignored. Closing the outermost group files it on its stack; an
    // empty group is dropped.
    virtual void endUndoGrouping();
    int groupingLevel() const { return fLevel; }
    bool groupsByEvent() const { return fGroupsByEvent; }
    void setGroupsByEvent(bool on) { fGroupsByEvent = on; }

    // The most groups each stack keeps, 0 for no limit; the oldest go first.
    int levelsOfUndo() const { return fLevels; }
    void setLevelsOfUndo(int levels);

    // --- Undo and redo

    bool canUndo() const;
    bool canRedo() const;
    // Both close an open group first; nothing while an undo or redo runs.
    virtual void undo();
    virtual void redo();
    bool isUndoing() const { return fUndoing; }
    bool isRedoing() const { return fRedoing; }

    // --- Names and titles

    // Names the group being built: the open group, else the newest group of the stack that
    // registrations go to.
    virtual void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo" or "Redo", followed by the action name when there is one (localised).
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    // Number of groups held (for tests and menus).
    int undoCount() const { return int(fUndoStack.size()); }
    int redoCount() const { return int(fRedoStack.size()); }

    // --- Observers

    int addObserver(Observer observer);
    void removeObserver(int token);

private:
    struct Entry {
        const void* fTarget = nullptr;
        RegistrationId fId = 0;
        Handler fHandler;
    };
    struct Group {
        std::vector<Entry> fEntries;
        QString fName;
    };
    using Stack = std::vector<Group>;

    Stack& DestinationStack() { return fUndoing ? fRedoStack : fUndoStack; }
    void FileGroup(Group group);
    void Run(Stack& from, bool undoing);
    void EndGroup();
    void CloseOpenGroups();
    void ScheduleEventEnd();
    void TrimToLevels(Stack& stack);
    void Notify(Change change);
    static QString MenuTitle(const char* verb, const QString& name);

    Stack fUndoStack;
    Stack fRedoStack;
    Group fOpen;
    int fLevel = 0;
    bool fEventGroupOpen = false;
    bool fGroupsByEvent = true;
    bool fUndoing = false;
    bool fRedoing = false;
    int fLevels = 0;
    RegistrationId fNextId = 1;
    std::vector<std::pair<int, Observer>> fObservers;
    int fNextObserver = 1;
    // Context of the queued end-of-event call; destroyed with the manager.
    std::unique_ptr<QObject> fEventContext;
    uint64_t fEventSerial = 0;
};
