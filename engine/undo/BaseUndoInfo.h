#pragma once

// An edit of a drawing that can be taken back: Do makes the edit the first time, UndoRedo
// switches between the edited and the unedited state on every undo and redo.
class BaseUndoInfo {
public:
    virtual ~BaseUndoInfo() = default;
    // The first performance; run once, by the undo bridge.
    virtual void Do() = 0;
    // Run on every undo and every redo.
    virtual void UndoRedo() = 0;
    // The English menu title (a key into the localised strings), or null for none. Asked
    // before Do, so it is settled at construction.
    virtual const char* GetTitle() = 0;
};
