#pragma once

#include "engine/undo/ObjectCreateUndoInfo.h"

class CQLText;

// Links a text to a new text (created with the link) or to an existing one.
class LinkTextShapesUndoInfo : public ObjectCreateUndoInfo {
public:
    LinkTextShapesUndoInfo(Layer* layer, CQLText* source, bool targetCreated, CQLText* target);
    ~LinkTextShapesUndoInfo() override;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;

private:
    CQLText* fSource;
    CQLText* fTarget;
    uint8_t fTargetCreated;
    // The source's chain length before the link; -1 for a created target.
    int64_t fSplit;
    int32_t fSourceAlignment;
    int32_t fTargetAlignment;
};
