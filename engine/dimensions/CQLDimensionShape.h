#pragma once

#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/CQLFontInterface.h"
#include "platform/text/Font.h"

#include <memory>
#include <string>

class DimensionTextLayoutCache;

// The base of every shape that shows a measured value as text: associative dimensions,
// dimension strings and the area and perimeter values. It owns the text, the font and the
// display flags, and answers the font interface.
class CQLDimensionShape : public CQLFillShape, public CQLFontInterface {
public:
    enum : int16_t {
        kTiedFlag = 0x0001,
        kShownFlag = 0x0002,
        kSquaredFlag = 0x0004,
        kOffsetFlag = 0x0008,
        kTurnedFlag = 0x0010,
    };
    static constexpr int kFontInterfaceKind = 1;
    static constexpr const char* kDefaultFontName = "Lucida Grande";

    CQLDimensionShape();
    // The fill shape's copy; text, font and flags are left to the subclass.
    CQLDimensionShape(const CQLDimensionShape& other);
    CQLDimensionShape(LStream* stream, int type);
    // The other platform's record.
    CQLDimensionShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLDimensionShape() override;

    void WriteData(LStream* stream) override;
    bool SupportsAttribute(int kind) override;
    void CopyFrom(CQLShape* other) override;
    void* QueryInterface(int kind) override;

    // CQLFontInterface.
    std::vector<FontRun> GetFontRuns(std::vector<float>* sizes) override;
    void SetFontFaces(const std::vector<FontRun>& runs) override;
    void SetFontFamilies(const std::vector<FontRun>& runs) override;
    std::vector<float> GetFontSizes() override;
    void SetFontSizes(const std::vector<float>& sizes) override;
    void ConvertFonts() override;
    std::unique_ptr<DataWrapper> CopyStyledText() override;
    void ReplaceStyledText(DataWrapper* text, bool refit) override;

    // fText cut to 255 bytes.
    std::string GetDimText() const;
    // An empty text leaves fText as it is.
    void SetDimText(const std::string& text);
    // Metrics of the font made at construction.
    float GetLineHeight() const;
    float GetDescent() const;
    // The width of fText (or of another text) at the effective size.
    float GetTextWidth();
    float GetStr255Width(const std::string& text);
    // The layouts this dimension keeps for drawing its texts.
    DimensionTextLayoutCache& TextLayouts();
    int16_t GetRoundOffIndex() const { return int16_t((fDimFlags >> 8) & 0x0F); }

    std::string fText;
    std::string fFontName = kDefaultFontName;
    float fFontSize = 12;
    Font fFont;
    int16_t fDimFlags = 0;

protected:
    void MakeFont();
    // Called once a font setter has changed the font or its size.
    virtual void FontDidChange() {}

private:
    std::unique_ptr<DimensionTextLayoutCache> fTextLayouts;
};
