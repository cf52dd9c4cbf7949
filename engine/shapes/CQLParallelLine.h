#pragma once

#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>

// A straight band, type 100: the reference segment from vertex 0 to vertex 3 and two edges
// parallel to it at the band width, vertices 1-4 (the left one looking along the segment) and
// 2-5. It draws nothing itself; readers turn it into a wall.
class CQLParallelLine : public CQLShape, public CParallelMixIn {
public:
    static constexpr int32_t kTypeId = 100;

    CQLParallelLine();
    // Unlinked: each vertex becomes a plain point at the source's current position.
    CQLParallelLine(const CQLParallelLine& other, bool unlinked = false);
    CQLParallelLine(LStream* stream, int type);
    // The other platform's record.
    CQLParallelLine(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLParallelLine() override;

    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    void GetAttributes(ShapeAttributes* attributes) override;
    void SetAttributes(const ShapeAttributes& attributes, Layer* layer) override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void WriteData(LStream* stream) override;
    bool SupportsAttribute(int kind) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void Rotate(RotateAction* action) override;
    CoordPoint GetRotationCenter() override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;

    // Tests the first edge, then the second; on a hit gives its two ends.
    virtual bool HitEdge(const CoordPoint& p, CoordPoint* start, CoordPoint* end, bool* found);

    int64_t fReserved64 = 0;
    int16_t fAngleStep = 0;
    int32_t fReserved32 = 0;
    int16_t fReserved16 = 0;
    DBPoint fPoints[6];
};

// Sets the edge vertices 1, 4 and 2, 5 from the reference segment 0-3 of six vertices.
void RecomputeEdges(DBPoint* vertices, const ParallelAttr& attr);
// The attributes of a band created without others: a white fill, width 31.75, centred, both
// ends closed, no seams.
ParallelAttr DefaultBandAttributes();
