#pragma once

#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLPolygonShape.h"

#include <cstdint>

// A band of constant width along a polyline or around a closed polygon, type 101: three rows
// of n points, row 0 the reference polyline and rows 1 and 2 its edges, mitred at the joints.
// Readers turn it into a wall.
class CQLParallelPolygon : public CQLPolygonShape, public CParallelMixIn {
public:
    static constexpr int32_t kTypeId = 101;

    // 3n points, open.
    explicit CQLParallelPolygon(long n = 0);
    CQLParallelPolygon(const CQLParallelPolygon& other);
    CQLParallelPolygon(LStream* stream, int type);
    // The other platform's record.
    CQLParallelPolygon(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLParallelPolygon() override;

    void RecalcExtents() override;
    void GetAttributes(ShapeAttributes* attributes) override;
    void SetAttributes(const ShapeAttributes& attributes, Layer* layer) override;
    bool IsEditableVertex(long i) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    bool IsClosed() override;
    void WriteData(LStream* stream) override;
    void CopyFrom(CQLShape* other) override;
    double GetArea() override;
    bool HasArea() override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    bool Resize(ResizeAction* action) override;
    void Rotate(RotateAction* action) override;
    CoordPoint GetRotationCenter() override;
    void ScaleGeometry(const LongRatio& ratio, double factor) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;
    void TidyUp(DBPoint* vertex, void* data, long value) override;
    void SetClosed(bool closed) override;
    void SetPrincipalVertexCount(long n) override;
    long GetPrincipalVertexCount() override;

    virtual bool FindBandEdge(const CoordPoint& p, CoordPoint* a, CoordPoint* b, long* index);

    // Rows 1 and 2 from row 0, the width and the alignment, mitred at each joint.
    void RecomputePolygonEdges();

    int64_t fBandReserved = 0;

private:
    void ReadRecord(LStream* stream);
};
