#pragma once

#include "engine/shapes/FontRun.h"

#include <memory>
#include <vector>

class DataWrapper;

// The font operations that panels and commands reach on texts and dimensions.
class CQLFontInterface {
public:
    virtual ~CQLFontInterface() = default;
    // The runs in text order; each run's point size is appended to sizes when given.
    virtual std::vector<FontRun> GetFontRuns(std::vector<float>* sizes) = 0;
    virtual void SetFontFaces(const std::vector<FontRun>& runs) = 0;
    virtual void SetFontFamilies(const std::vector<FontRun>& runs) = 0;
    virtual std::vector<float> GetFontSizes() = 0;
    virtual void SetFontSizes(const std::vector<float>& sizes) = 0;
    virtual void ConvertFonts() = 0;
    virtual std::unique_ptr<DataWrapper> CopyStyledText() = 0;
    virtual void ReplaceStyledText(DataWrapper* text, bool refit) = 0;
};
