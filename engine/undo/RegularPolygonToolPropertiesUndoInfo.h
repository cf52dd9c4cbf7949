#pragma once

#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>

// The regular-polygon tool's application-wide setting: the number of sides.
struct RegularPolygonToolSettings {
    int16_t fNumberOfSides = 6;
};
RegularPolygonToolSettings& SharedRegularPolygonToolSettings();

// Exchanges its value with the regular-polygon tool's setting; undo and redo exchange it again.
class RegularPolygonToolPropertiesUndoInfo : public BaseUndoInfo {
public:
    explicit RegularPolygonToolPropertiesUndoInfo(int16_t numberOfSides);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Regular Polygon Attributes"; }

    int16_t fNumberOfSides;
};
