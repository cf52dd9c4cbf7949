#pragma once

#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>

class CDocument;

// Sets the document's angle snap; undo and redo swap the value back.
class SetAngleSnapUndoInfo : public BaseUndoInfo {
public:
    SetAngleSnapUndoInfo(CDocument* document, int32_t angleSnap);

    void Do() override;
    void UndoRedo() override { Do(); }
    const char* GetTitle() override { return "Set Angle Snap"; }

    CDocument* fDocument; // not owned
    int32_t fAngleSnap;
};
