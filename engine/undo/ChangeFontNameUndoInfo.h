#pragma once

#include "engine/undo/ChangeFontFamilyUndoInfo.h"

// Gives the whole text of each shape one font face.
class ChangeFontNameUndoInfo : public ChangeFontFamilyUndoInfo {
public:
    ChangeFontNameUndoInfo(
        const TDynamicArray<CQLShape*>& shapes, const std::string& fontName, Layer* layer);

protected:
    void ApplyForward(CQLShape* shape, const std::vector<FontRun>& runs) override;
};
