#pragma once

#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>

// The star tool's application-wide settings: the number of points and the inner-radius
// percentage.
struct StarToolSettings {
    int16_t fNumberOfSides = 5;
    int16_t fThickness = 50;
};
StarToolSettings& SharedStarToolSettings();

// Exchanges its values with the star tool's settings; undo and redo exchange them again.
class StarToolPropertiesUndoInfo : public BaseUndoInfo {
public:
    StarToolPropertiesUndoInfo(int16_t numberOfSides, int16_t thickness);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Star Attributes"; }

    int16_t fNumberOfSides;
    int16_t fThickness;
};
