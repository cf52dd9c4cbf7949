#pragma once

#include "engine/shapes/CQLGeneralBezierShape.h"

class CGenericPattern;

// The polygon with softened corners (type 14): segments from edge midpoint to edge midpoint
// around each corner of a control polygon, whose vertices follow the chain (n when closed,
// n + 2 when open). Vertex k is handle 3k; handle 3k + 1 drags the edge from vertex k.
class CQLPolySplineShape : public CQLGeneralBezierShape {
public:
    static constexpr int32_t kTypeId = 14;

    explicit CQLPolySplineShape(long segments = 0, bool closed = false);
    CQLPolySplineShape(const CQLPolySplineShape& other);
    CQLPolySplineShape(LStream* stream, int type);
    CQLPolySplineShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLPolySplineShape() override;

    void WriteData(LStream* stream) override;
    CQLShape* Clone(DuplicateAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    void SetPrincipalVertexCount(long n) override;
    long GetPrincipalVertexCount() override;

    long VertexCount();
    long FirstVertexIndex();
    // The chain from the vertices, then extents, datum and values.
    void RecomputeCurve();

    // The pattern the control polygon is stroked with while selected; without one it is grey.
    static void SetControlPolygonPattern(CGenericPattern* pattern);
};
