#pragma once

#include "engine/shapes/BandRows.h"
#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/stream/RGBColor.h"

#include <cstdint>
#include <vector>

// The older band along a polyline, type 102: R rows of n points, each row stroked in its own
// colour, the band between the outer rows and the area of row 0 filled. Its edits read row 0
// as the reference line and rows 1 and 2 as the edges.
class CQLMultiLineShape : public CQLPolygonShape, public CParallelMixIn {
public:
    static constexpr int32_t kTypeId = 102;

    // n points in each of rows rows (at least one), open, black row colours.
    explicit CQLMultiLineShape(long n = 0, long rows = 3);
    CQLMultiLineShape(const CQLMultiLineShape& other);
    // Throws -19 for a row count below 1 or counts whose points cannot fit in the record.
    CQLMultiLineShape(LStream* stream, int type);
    ~CQLMultiLineShape() override;

    void RecalcExtents() override;
    void EnumerateFillModels(const FillModelCallback& callback) override;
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
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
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
    bool FindEdgeAtPoint(const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex,
        long* endIndex) override;
    void SetClosed(bool closed) override;
    void SetPrincipalVertexCount(long n) override;
    long GetPrincipalVertexCount() override;

    long GetRowCount() const { return fRowCount; }
    // The row's colour; without colours the pen's.
    RGBColor GetRowColor(long row);

    int64_t fMultiReserved = 0;
    int32_t fRowCount = 1; // at least 1
    bool fHasColors = true;
    std::vector<RGBColor> fRowColors; // one per row when fHasColors

private:
    BandRows Rows();
    // Row 0's segment k moved, or point k when single.
    void MoveRowZero(long first, long last, const CoordPoint& offset);
};
