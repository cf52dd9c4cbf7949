#pragma once

#include "engine/shapes/DataWrapper.h"

#include <string>

// The font of a dimension: what GetData hands out and SetData takes in.
struct DimFontRecord {
    std::string fFontName;
    float fFontSize = 0;
};

// Carries a dimension's font name and size through the font commands' undo.
class CQLDimFontDataWrapper : public DataWrapper {
public:
    CQLDimFontDataWrapper() = default;
    CQLDimFontDataWrapper(const std::string& fontName, float fontSize);

    // A font offers no exported forms.
    std::unique_ptr<uint8_t[]> CopyDataOfType(int index, uint64_t* length) override;
    // The DimFontRecord.
    void* GetData() override;
    // Copies a DimFontRecord in; null changes nothing.
    void SetData(void* data) override;

    DimFontRecord fRecord;
};
