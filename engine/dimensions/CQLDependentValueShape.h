#pragma once

#include "engine/dimensions/CQLDimensionShape.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>

class DuplicateAction;
struct ValueLabelInfo;

// A label that shows a value measured on another shape. Following, its point is an offset
// from the centre of the measured shape's extents; pinned (or detached), an absolute place.
class CQLDependentValueShape : public CQLDimensionShape {
public:
    enum : uint16_t {
        kAttachedFlag = 0x0001,
        kLabelShownFlag = 0x0002,
        kSelectsMeasuredFlag = 0x0004,
        kStaleFlag = 0x0080,
        kPinnedFlag = 0x0100,
    };
    static constexpr int kHandleKind = 129;
    static constexpr int32_t kPerimeterTypeId = 75;

    CQLDependentValueShape();
    CQLDependentValueShape(const CQLDependentValueShape& other);
    CQLDependentValueShape(LStream* stream, int type);
    // The other platform's record.
    CQLDependentValueShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLDependentValueShape() override;

    void PrepareForDelete(Layer* layer = nullptr) override;
    CoordRect ComputeExtents() override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void Offset(const CoordPoint& delta) override;
    bool IsDimension() override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool SelectsByExtents() override;
    void WriteData(LStream* stream) override;
    void CopyFrom(CQLShape* other) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;

    virtual void SetPinned(bool pinned);
    virtual void DetachFromShape();
    virtual void RefreshValue();
    // 102 for areas, 103 for perimeters.
    virtual int32_t GetLinkKey() const = 0;
    // Fills the info with this label's kind of value for the shape.
    virtual void ComputeValue(CQLShape* shape, ValueLabelInfo* info) const = 0;
    // A new label of the same kind, empty.
    virtual CQLDependentValueShape* MakeEmpty() const = 0;

    CQLShape* GetMeasuredShape() const { return fMeasuredShape; }
    // Keeps the label's place when it stops measuring a shape.
    void SetMeasuredShape(CQLShape* shape);
    // The label's flags are the option word of its dimension part.
    uint16_t GetLabelFlags() const { return uint16_t(fDimFlags); }
    void SetLabelFlags(uint16_t flags) { fDimFlags = int16_t(flags); }
    bool IsFollowingShape() const { return (GetLabelFlags() & kPinnedFlag) == 0; }
    // Attached and not pinned: the point is an offset from the measured shape's centre.
    bool IsRelative() const;
    bool IsShown() const { return GetLabelFlags() & kLabelShownFlag; }
    bool IsPinned() const { return GetLabelFlags() & kPinnedFlag; }
    // Enters this label in the measured shape's link table under its key.
    void EnterInLinkTable();

    CoordPoint GetLabelPosition() const;
    void SetLabelPosition(const CoordPoint& p);
    void SetValueAndText(const ValueLabelInfo& info);
    // The text rectangle around the label position, unturned.
    CoordRect GetTextBounds();
    CoordPoint GetCenteredTextOrigin(const std::string& text, const CoordRect& rect, IS* is);
    void DrawValueText(IS* is, const std::string& text, const CoordPoint& origin,
        const CoordPoint& offset, float sizeFactor);
    // Takes the look the info gives (pen, text colour, flags, angle, text) and the font of
    // the document's default text.
    void TakeInfo(const ValueLabelInfo& info, const std::string& fontName, float fontSize);
    // A new label's state from its info: attached, shown, selecting its shape, at the info's
    // label point.
    void SetUpFromInfo(
        CQLShape* shape, const ValueLabelInfo& info, const std::string& fontName, float fontSize);

    DBPoint fLabelPoint;
    double fValue = 0;
    CQLShape* fMeasuredShape = nullptr;
    int32_t fLegacyTextID = 0;
    int16_t fReserved1 = 0;
    int32_t fReserved2 = 0;
    int64_t fReserved3 = 0;
    int64_t fReserved4 = 0;
    // As read from a file, until the reader resolves them: the measured shape and, in files
    // of version 6 and older, an older dimension string whose texts this label takes over.
    uint64_t fMeasuredIdentity = 0;
    uint64_t fOlderStringIdentity = 0;

protected:
    // The link key by the type id, for use where the subclass is gone (destruction).
    int32_t KeyOfType() const;
    // Draws after the value text (drawn at origin from the centre of the surface rectangle,
    // in the text's own units); the area's superscript.
    virtual void DrawAfterText(IS*, const CoordRect&, const CoordPoint&) { }
};

// The copying rule of labels, which needs the duplicate action's pairs; installed from the
// actions. Without it labels are not copied.
using ValueLabelCloneHook = CQLShape* (*)(CQLDependentValueShape* label, DuplicateAction* action);
void SetValueLabelCloneHook(ValueLabelCloneHook hook);
