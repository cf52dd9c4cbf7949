#pragma once

#include "engine/undo/UndoInfo.h"

#include <vector>

class CDocument;

// Hides or shows the text of the active layer (scope 1) or of every layer (scope 0).
class ToggleTextUndoInfo : public UndoInfo {
public:
    enum Scope : uint8_t { kAllLayers = 0, kActiveLayer = 1 };

    ToggleTextUndoInfo(CDocument* document, uint8_t scope);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;

private:
    CDocument* fDocument;
    uint8_t fScope;
    // Each layer's hidden state before the last toggle, by its position in the list.
    std::vector<uint8_t> fSaved;
};
