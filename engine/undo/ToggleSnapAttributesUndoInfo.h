#pragma once

#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>

class CDocument;

// Flips one of the document's snap switches; undo and redo flip it again.
class ToggleSnapAttributesUndoInfo : public BaseUndoInfo {
public:
    enum : int32_t { kSnapToObjects = 0, kSmartSnap = 1, kSnapToGuides = 2 };

    // Any other switch does nothing.
    ToggleSnapAttributesUndoInfo(CDocument* document, int32_t which);

    void Do() override;
    void UndoRedo() override { Do(); }
    const char* GetTitle() override { return "Toggle Snap"; }

    CDocument* fDocument; // not owned
    int32_t fWhich;
};
