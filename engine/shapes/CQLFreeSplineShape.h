#pragma once

#include "engine/shapes/CQLGeneralBezierShape.h"

// A smooth curve steered by a control polygon (type 12; type 13 records are read into it).
// Points 0 to 3n are the Bezier chain; the control vertices follow: n + 1 when open, n when
// closed. The curve is recomputed from the vertices after every change.
class CQLFreeSplineShape : public CQLGeneralBezierShape {
public:
    static constexpr int32_t kTypeId = 12;
    static constexpr int32_t kOldTypeId = 13;
    // Type 13 records of files before this version count segments, not points.
    static constexpr int32_t kPointCountVersion = 620;

    explicit CQLFreeSplineShape(long segments = 0, bool closed = false);
    CQLFreeSplineShape(const CQLFreeSplineShape& other);
    // version: the file's version value (0 when it has none); read only for type 13.
    CQLFreeSplineShape(LStream* stream, int type, int32_t version = 0);
    CQLFreeSplineShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLFreeSplineShape() override;

    void WriteData(LStream* stream) override;
    CQLShape* Clone(DuplicateAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    void SetPrincipalVertexCount(long n) override;
    long GetPrincipalVertexCount() override;

    // The number of control vertices and the index of the first.
    long VertexCount();
    long FirstVertexIndex();
    // Anchors from the vertices, then the control points, extents, datum and values.
    void RecomputeCurve();
};
