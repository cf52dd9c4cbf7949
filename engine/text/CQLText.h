#pragma once

#include "engine/shapes/CQLRectangularShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/text/CQLParagraphInterface.h"
#include "engine/text/CQLTextEditingInterface.h"
#include "engine/shapes/DataWrapper.h"
#include "engine/text/TextParams.h"
#include "platform/graphics/Path.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <functional>
#include <memory>
#include <vector>

class AttributedString;
class LayoutManager;
class QLTextStorageChangesTracker;
class TextContainer;
class TextStorage;

// One glyph of a text as a path in model units, with its colour.
struct GlyphOutline {
    std::unique_ptr<DataWrapper> fPath; // an ObjcObjectWrapper holding a Path
    float fColor[4] = {0, 0, 0, 1};
};

// The text shape: styled text in a frame of four corners (0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left of the unturned frame). The text lives in the platform text
// system; in a linked chain the first text's storage holds every character and each text
// shows the characters its own container is given.
class CQLText : public CQLRectangularShape {
public:
    static constexpr int32_t kTypeId = 41;
    static constexpr int32_t kOlderTypeId = 40;
    static constexpr int kFontInterfaceKind = 1;
    static constexpr int kParagraphInterfaceKind = 2;
    static constexpr int kTextEditingInterfaceKind = 21573;
    // Flag bits the text gives a meaning.
    enum : uint16_t {
        kVerticalAlignMask = 0x0C00,
        kMirroredFlag = 0x1000,
        kFlipMask = 0x3000,
    };
    static constexpr int kVerticalAlignShift = 10;
    static constexpr int kFlipShift = 12;
    // Auxiliary handle kinds.
    static constexpr long kOverflowHandle = 19;
    static constexpr long kInPortHandle = 20;
    static constexpr long kOutPortHandle = 21;

    CQLText(const CoordRect& frame, const TextParams& params, uint8_t frameMode);
    CQLText(const CQLText& other);
    // Native records of type 41 and 40.
    CQLText(LStream* stream, int type);
    // The other platform's record; the text itself comes with ReadExtraData.
    CQLText(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLText() override;

    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    void SetPenFillModel(const FillModel& fill) override;
    int GetPenStyle() override;
    void SetPenStyle(int style) override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    bool IsEditableVertex(long i) override;
    int GetContentKind() override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool SelectsByExtents() override;
    void WriteData(LStream* stream) override;
    void SetSurfaceManager(CSurfaceManager* manager) override;
    bool SupportsAttribute(int kind) override;
    int ReadExtraData(ShapeReaderContext* context) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    CoordPoint GetRotationCenter() override;
    CoordRect GetRedrawBounds() override;
    // A selected fixed frame shows its outline and marks.
    bool DrawsSelectedState() override { return true; }
    bool HitAuxiliaryHandle(AuxiliaryHandleQueryParams* query, long* kind) override;
    // Kind 19 of a fixed frame: the four corners before (a block of four CoordPoint the
    // caller frees with delete[]); with saved corners given, those are put back.
    void* ApplyAuxiliaryHandleChange(long kind, void* corners) override;
    void DrawHighlight(IS* is) override;
    CoordRect GetHighlightRect() override;
    void* QueryInterface(int kind) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool Resize(ResizeAction* action) override;
    void Rotate(RotateAction* action) override;
    void Map(MapAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    // Squares the frame again after the corner (the vertex, else index value) moved alone.
    void TidyUp(DBPoint* vertex, void* data, long value) override;

    // Paragraphs and fonts.
    virtual void SetHorizontalAlignment(int16_t code);
    virtual int16_t GetHorizontalAlignment();
    virtual void SetVerticalAlignment(int16_t code);
    virtual int16_t GetVerticalAlignment();
    virtual int32_t GetLineSpacing();
    virtual void SetLineSpacing(int32_t code);
    virtual QObject* GetTextView();
    virtual void ConvertFonts();
    virtual std::unique_ptr<DataWrapper> CopyStyledText();
    virtual void ReplaceStyledText(DataWrapper* text, bool refit);
    virtual std::vector<FontRun> GetFontRuns(std::vector<float>* sizes);
    virtual void SetFontFaces(const std::vector<FontRun>& runs);
    virtual void SetFontFamilies(const std::vector<FontRun>& runs);
    virtual std::vector<float> GetFontSizes();
    virtual void SetFontSizes(const std::vector<float>& sizes);
    virtual void SetAlignmentCodes(int16_t horizontal, int16_t vertical);

    // The auxiliary handle of a fixed frame under a model point: 19 the overflow marker,
    // 21 the out-port, 20 the in-port; 0 for none.
    long AuxiliaryHandleAt(const CoordPoint& p);

    void ScaleFontSizes(double factor);
    void ConvertAttributesWithFontManager();
    void SetUnderline(bool on);
    // Whether the first character is underlined, asked with mask 4; 0 otherwise.
    int GetTextStyle(int mask);
    // Null when the container shows no glyphs.
    std::unique_ptr<std::vector<GlyphOutline>> GetGlyphOutlines();

    // Flip bits 12-13 from the two low bits of value.
    void SetFlipFlags(int value);
    bool IsMirrored() const { return fFlags & kMirroredFlag; }
    qsizetype GetTextLength();
    bool IsEmpty();
    TextStorage* GetChainTextStorage();
    TextRange GetContainerCharRange();
    void InvalidateChain(bool includeSelf);
    CQLText* GetNextLinkedText() const { return fNextText; }
    CQLText* GetPrevLinkedText() const { return fPrevText; }
    CQLText* GetPreviousLinkedText() const { return fPrevText; }
    CQLText* GetFirstLinkedText();

    // Chains. The platform's not-found index: no characters move on unlinking.
    static constexpr qsizetype kNotFound = -1;
    // Moves the text's container and those of its followers, in order, into manager.
    static void MoveContainersToLayoutManager(CQLText* text, LayoutManager* manager);
    // Makes other the next text of text; other's characters join the chain's storage.
    static void LinkText(CQLText* text, CQLText* other, bool addSeparator);
    // Cuts the chain after text; the characters from split on (less the separator when the
    // flag is set) go to the former next text, which leads the tail chain.
    static void UnlinkNextText(CQLText* text, bool separator, qsizetype split);

    // Case changes over the characters the container shows.
    void MakeUppercase();
    void MakeLowercase();
    void Capitalize();

    // Layout.
    void SetUpLayout();
    void FitContainer();
    void AdjustFrameToText(float scale);
    // (height', width'): the frame's size at scale less 3 units each side, in text units.
    std::pair<double, double> GetFrameSizeInView(float scale);
    // Corners 0 and 2 turned back about their midpoint.
    CoordRect GetUnrotatedFrame();
    // The corners of the box, turned by the angle about the old frame's centre; extents.
    void SetUnrotatedFrame(const CoordRect& box);
    double GetUsedTextHeight();

    TextStorage* GetTextStorage() const { return fTextStorage.get(); }
    LayoutManager* GetLayoutManager() const { return fLayoutManager.get(); }
    TextContainer* GetTextContainer() const { return fTextContainer.get(); }
    // The tracker of a chain is held by its first text; the in-place editor sets it.
    QLTextStorageChangesTracker* GetChangesTracker() const { return fChangesTracker.get(); }
    void SetChangesTracker(std::unique_ptr<QLTextStorageChangesTracker> tracker);
    // The other platform's flag byte, kept as read.
    uint8_t GetForeignFlag() const { return fForeignFlag; }

    uint8_t fFrameMode = 0;
    uint8_t fEditing = 0;
    int32_t fLegacySpacing = 0;
    int16_t fHAlignCode = 0;
    DBPoint fCorners[4];
    std::unique_ptr<TextParams> fDefaultParams;
    CQLText* fPrevText = nullptr;
    CQLText* fNextText = nullptr;
    float fSavedAngle = 0;

private:
    class FontInterface;
    class ParagraphInterface;
    class EditingInterface;

    // The tracker of the chain's first text, or null.
    QLTextStorageChangesTracker* ChainTracker();
    void StopTracking();
    void StartTracking();
    // The changing frame: tracker stopped, storage edited over the container's range,
    // attributes fixed, frame refitted, tracker started; posts and invalidates when the
    // edit answers true.
    void Bracketed(
        const char* notification, const std::function<bool(TextStorage&, TextRange)>& edit);
    float LayerScale();
    double UnitsPerPoint();
    bool FrameFitsPorts(float scale);
    bool FrameFitsOverflowMarker(float scale);
    // Mark rectangles in model units, unturned.
    CoordRect OverflowMarkerRect(float scale);
    CoordRect PortRect(bool out, float scale);
    CoordRect ConnectorBounds(CQLText* from, CQLText* to);
    void DrawMarks(IS* is, bool overflow);
    void DrawConnector(IS* is, CQLText* from, CQLText* to);
    void ReadNativeRecord(LStream* stream, int type);
    void ReadForeignRecord(LStream* stream);
    void ReadOlderRecord(LStream* stream);
    void ChangeCase(int mode);

    uint8_t fForeignFlag = 0;
    std::unique_ptr<TextStorage> fTextStorage;
    std::unique_ptr<LayoutManager> fLayoutManager;
    std::unique_ptr<TextContainer> fTextContainer;
    std::unique_ptr<QLTextStorageChangesTracker> fChangesTracker;
    std::unique_ptr<FontInterface> fFontInterface;
    std::unique_ptr<ParagraphInterface> fParagraphInterface;
    std::unique_ptr<EditingInterface> fEditingInterface;
};
