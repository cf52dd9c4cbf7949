#pragma once

#include "engine/dimensions/CQLDimensionShape.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>

class HashTable;

// A free-standing dimension text (type 79) that labels a dimension line or an area value and
// is kept up to date by it.
class CQLDimStr : public CQLDimensionShape {
public:
    static constexpr int kTypeId = 79;
    static constexpr int kHandleKind = 129;

    // Font size 0, flags 0, no target.
    CQLDimStr();
    CQLDimStr(const CQLDimStr& other);
    CQLDimStr(LStream* stream, int type);
    CQLDimStr(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLDimStr() override;

    void SetPenEndCap1(int code) override;
    void SetPenEndCap2(int code) override;
    bool IsDimension() override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool SelectsByExtents() override;
    void WriteData(LStream* stream) override;
    void CopyFrom(CQLShape* other) override;
    // The copy a dimension line made of this text in the same duplicate, else a new one.
    CQLShape* Clone(DuplicateAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void Map(MapAction* action) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;

    // The text box centred on the anchor, moved by the offset (model units).
    CoordRect GetTextBox(CSurfaceManager* surface);
    // Lays the string out on its anchor as extents; with applyOffset and the offset flag the
    // offset moves the text off its line. A string without a dimension line or area value as
    // target gets empty extents.
    void UpdatePlacement(bool applyOffset);
    // Formats the value (world units) by the layer's units and places the string anew.
    void UpdateValueText(CSurfaceManager* layer, double value);
    // The target named by the identity read from a file, once the drawing's shapes are known.
    void ResolveTarget(const HashTable* identities);

    DBPoint fAnchor;
    DBPoint fOffset;
    int64_t fReserved = 0;
    CQLShape* fTarget = nullptr;
    // As read from a file, until ResolveTarget.
    uint64_t fTargetIdentity = 0;
};

// The offset of a string off its line: 1.5 descents + 1 across, turned by the angle.
CoordPoint GetDimStrOffset(CQLDimStr* string, float angle);
