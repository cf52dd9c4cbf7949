#pragma once

#include "engine/shapes/FontRun.h"
#include "engine/undo/UndoInfo.h"

#include <string>
#include <vector>

// Gives the whole text of each shape one font family; undo puts every run's exact font back.
class ChangeFontFamilyUndoInfo : public UndoInfo {
public:
    ChangeFontFamilyUndoInfo(
        const TDynamicArray<CQLShape*>& shapes, const std::string& family, Layer* layer);

    void Do() override;
    void UndoRedo() override;

protected:
    // Applies the whole-text run of the name (redo and the first performance).
    virtual void ApplyForward(CQLShape* shape, const std::vector<FontRun>& runs);

    std::string fName;
    // One saved run list per shape that answers the font interface, in order.
    std::vector<std::vector<FontRun>> fSavedRuns;
};

// The run covering the text the saved runs cover, from 0.
std::vector<FontRun> WholeTextRun(const std::string& name, const std::vector<FontRun>& saved);
