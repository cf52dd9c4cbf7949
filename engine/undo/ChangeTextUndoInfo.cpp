/*
 * Applies one text command to several shapes through an action and replays the action's log for
 * undo and redo. The constructor turns the untyped value into an int32_t by the command's width,
 * and Do runs the action with recording on. UndoRedo then hands the action the logged text and
 * value of one entry at a time.
 */
#include "engine/undo/ChangeTextUndoInfo.h"

#include <cstring>

namespace {

// The command decides how many bytes are read, so value must point to at least that many: four for
// case and spacing, two for the alignments, one for underline and mirror. Null and unlisted
// commands give 0.
int32_t ReadValue(int16_t command, const void* value)
{
    if (!value)
        return 0;
    switch (command) {
    case ChangeTextAction::kCase:
    case ChangeTextAction::kLineSpacing: {
        int32_t v;
        // memcpy asks for no particular alignment of the caller's pointer.
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    case ChangeTextAction::kVerticalAlignment:
    case ChangeTextAction::kHorizontalAlignment: {
        int16_t v;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    case ChangeTextAction::kUnderline:
    case ChangeTextAction::kMirror:
        return *static_cast<const uint8_t*>(value);
    default:
        return 0;
    }
}

// The logged value as the command's width.
int32_t AsWidth(int16_t command, int32_t v)
{
    switch (command) {
    case ChangeTextAction::kUnderline:
    case ChangeTextAction::kMirror:
        return uint8_t(v);
    case ChangeTextAction::kVerticalAlignment:
    case ChangeTextAction::kHorizontalAlignment:
        return int16_t(v);
    default:
        return v;
    }
}

} // namespace

ChangeTextUndoInfo::ChangeTextUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, int16_t command, Layer* layer, const void* value)
    : UndoInfo(nullptr)
    , fAction(std::make_unique<ChangeTextAction>(command, layer))
{
    fShapes = shapes;
    fAction->fValue = ReadValue(command, value);
}

// A command with no case here has no title, so callers must be ready for null.
const char* ChangeTextUndoInfo::GetTitle()
{
    switch (fAction->fCmd) {
    case ChangeTextAction::kCase:
        return "Case";
    case ChangeTextAction::kVerticalAlignment:
        return "Vertical Justification";
    case ChangeTextAction::kHorizontalAlignment:
        return "Justification";
    case ChangeTextAction::kLineSpacing:
        return "Spacing";
    case ChangeTextAction::kUnderline:
        return "Underline";
    case ChangeTextAction::kMirror:
        return "Mirror";
    default:
        return nullptr;
    }
}

void ChangeTextUndoInfo::Do()
{
    fAction->fRecording = true;
    fAction->ApplyToArray(&fShapes);
    fAction->fRecording = false;
}

void ChangeTextUndoInfo::UndoRedo()
{
    const int16_t cmd = fAction->fCmd;
    for (ChangeTextCommonAction::Entry& entry : fAction->fLog) {
        fAction->fSaved = std::move(entry.fText);
        // While fDone is set this is an undo and takes the value from before the command;
        // otherwise it takes the value from after it.
        fAction->fValue = AsWidth(cmd, fDone ? entry.fBefore : entry.fAfter);
        fAction->FilterAndApply(entry.fShape);
        // Whatever text the action left in fSaved is kept in the entry, ready for the opposite
        // step.
        entry.fText = std::move(fAction->fSaved);
    }
    UndoInfo::UndoRedo();
}
