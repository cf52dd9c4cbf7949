/*
 * Gives four z-order commands a shared undo record. Each subclass supplies only a command function
 * and a title, while the base class runs the command, keeps its log and handles undo and redo.
 */
#pragma once

#include "engine/actions/ZOrderCommands.h"
#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

// A z-order command with its log: undo puts every logged shape back by its neighbour, redo
// runs the command again.
class ZOrderUndoInfo : public UndoInfo {
public:
    using Command = void (*)(Layer* layer, ZOrderLog* log);

    // The title pointer is stored without copying the text, so the string must outlive the record;
    // the subclasses below pass literals.
    ZOrderUndoInfo(Layer* layer, Command command, const char* title);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return fTitle; }

    // Filled by Do in the order of the moves and read backwards by undo.
    ZOrderLog fLog;

private:
    // Called with the log by Do and with null by redo.
    Command fCommand;
    const char* fTitle;
};

// This record and the three after it add no state, so a further command needs only another such
// constructor.
class BringToFrontUndoInfo : public ZOrderUndoInfo {
public:
    explicit BringToFrontUndoInfo(Layer* layer)
        : ZOrderUndoInfo(layer, BringSelectionToFront, "Bring To Front")
    {
    }
};

class SendToBackUndoInfo : public ZOrderUndoInfo {
public:
    explicit SendToBackUndoInfo(Layer* layer)
        : ZOrderUndoInfo(layer, SendSelectionToBack, "Send To Back")
    {
    }
};

class MoveForwardUndoInfo : public ZOrderUndoInfo {
public:
    explicit MoveForwardUndoInfo(Layer* layer)
        : ZOrderUndoInfo(layer, MoveSelectionForward, "Move Forward")
    {
    }
};

class MoveBackUndoInfo : public ZOrderUndoInfo {
public:
    explicit MoveBackUndoInfo(Layer* layer)
        : ZOrderUndoInfo(layer, MoveSelectionBack, "Move Back")
    {
    }
};
