#pragma once

#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/CQLGeneralBezierShape.h"

struct LongBezSketchParamBlock;

// The free-form Bezier path (type 32; type 30 records are read into it): sub-paths of cubic
// segments whose anchors and handles are placed one by one. One kind per path element:
// 0 move-to (one anchor), 1 curve-to (two control points and an end anchor).
class CQLSpecificBezierShape : public CQLGeneralBezierShape {
public:
    static constexpr int32_t kTypeId = 32;
    static constexpr int32_t kOldTypeId = 30;
    enum : char { kMoveTo = 0, kCurveTo = 1 };

    explicit CQLSpecificBezierShape(long pointCount = 0, bool closed = false);
    CQLSpecificBezierShape(const CQLSpecificBezierShape& other);
    // The curve tool's block: a triple (incoming, anchor, outgoing) per anchor.
    explicit CQLSpecificBezierShape(const LongBezSketchParamBlock& block);
    // Types 32 and 30; a point count that cannot fit in the stream throws -19.
    CQLSpecificBezierShape(LStream* stream, int type);
    CQLSpecificBezierShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLSpecificBezierShape() override;

    void AppendMoveTo(const CoordPoint& p);
    void AppendCurveTo(const CoordPoint& c1, const CoordPoint& c2, const CoordPoint& end);

    CoordPoint GetDatumCenter(int* kind) override;
    void WriteData(LStream* stream) override;
    void CopyFrom(CQLShape* other) override;
    double GetArea() override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    // Splits the curve-to segment nearest the point.
    void SplitAtPoint(const CoordPoint& p, std::vector<CQLShape*>& result) override;
    void InsertVertex(
        std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    void SetPrincipalVertexCount(long n) override;
    long GetPrincipalVertexCount() override;
    void AddBezierPath(IS* is, const BezierPathOptions* options) override;
    // Curve-to segments with their kind entry index.
    void ForEachSegment(const SegmentCallback& callback) override;

    // Two new shapes, cut at parameter t of the curve-to entry.
    void SplitAtSegment(int64_t entry, float t, std::vector<CQLShape*>& result);
    // Rebuilds the kinds from the point types.
    void DeriveKindsFromTypes();

    TDynamicArray<char> fKinds;

private:
    // The anchor index each kind entry ends at.
    std::vector<long> KindAnchors();
    void MovePointBy(long i, const CoordPoint& d);
};

// Handle markers; both draw only on a scaled Quartz imaging system (the context) and nothing
// for flags with 0x10. The data word's upper 32 bits all set mean highlighted.
bool DrawHandleMarker(const CoordPoint& point, int flags, void* is, long data);
bool DrawControlHandle(const CoordPoint& point, int flags, void* is, long data);
