#pragma once

#include "engine/shapes/CQLGeneralBezierShape.h"

struct LongBezSketchParamBlock;

// The smooth curve through a row of anchors (type 31): every control point is derived by
// SmoothControlPoints after each change of an anchor. Handle k + 1 is anchor k.
class CQLCubicShape : public CQLGeneralBezierShape {
public:
    static constexpr int32_t kTypeId = 31;

    explicit CQLCubicShape(long segments = 0, bool closed = false);
    CQLCubicShape(const CQLCubicShape& other);
    // The spline block: anchors at 0, 3, 6, ... with two handle slots after each.
    explicit CQLCubicShape(const LongBezSketchParamBlock& block);
    // A segment count that cannot fit in the stream throws -19.
    CQLCubicShape(LStream* stream, int type);
    CQLCubicShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLCubicShape() override;

    void WriteData(LStream* stream) override;
    CQLShape* Clone(DuplicateAction* action) override;
    void InsertVertex(
        std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    void SetPrincipalVertexCount(long n) override;
    long GetPrincipalVertexCount() override;
};
