/*
 * Keeps one rotate action for the record's whole life, because undo and redo work from what is
 * left in it.
 */
#pragma once

#include "engine/actions/RotateAction.h"
#include "engine/undo/UndoInfo.h"

// Rotates shapes (mode 0) or turns them back to angle 0 (mode 2).
class RotateUndoInfo : public UndoInfo {
public:
    static constexpr int32_t kPlainMode = 0;
    // In this mode undo and redo read fAction.fLog, not fAction.fAngle.
    static constexpr int32_t kToZeroMode = 2;

    RotateUndoInfo(
        int16_t command, Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Rotate"; }

    RotateAction fAction;
    int32_t fMode = kPlainMode;
};
