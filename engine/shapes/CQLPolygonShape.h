#pragma once

#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

struct LongBezSketchParamBlock;
struct PolySketchBlock;
struct ParallelAttr;

// Vertices joined by straight edges, open (a polyline) or closed: type 4, the polygon, and
// type 3, the freehand polygon. Vertex k is handle 2k + 1; the edge that ends at vertex k is
// handle 2k (the closing edge 2n). The base of the hatch, the view port and the curves.
class CQLPolygonShape : public CQLFillShape {
public:
    static constexpr int32_t kTypeId = 4;
    static constexpr int32_t kFreehandTypeId = 3;
    // The bytes of one stored vertex.
    static constexpr int32_t kVertexRecordSize = 32;

    // A type below 1 gives 4; n empty vertices, open.
    explicit CQLPolygonShape(int type = kTypeId, long n = 0);
    CQLPolygonShape(const CQLPolygonShape& other);
    explicit CQLPolygonShape(const LongBezSketchParamBlock& block);
    // Type fID, one vertex per block vertex.
    explicit CQLPolygonShape(const PolySketchBlock& block);
    // The polygon record follows for types 3, 4 and 61 only.
    CQLPolygonShape(LStream* stream, int type);
    // The other platform's record (types 3 and 4).
    CQLPolygonShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLPolygonShape() override;

    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    void SetPenEndCap1(int code) override;
    void SetPenEndCap2(int code) override;
    long GetNumShapePoints() override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void AppendToPath(IS* is, BezierPathOptions* options) override;
    bool HitTestOutline(const CoordPoint& p, ApplyParams* hit) override;
    bool IsClosed() override;
    void WriteData(LStream* stream) override;
    bool SupportsAttribute(int kind) override;
    void CopyFrom(CQLShape* other) override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    double GetArea() override;
    bool HasArea() override;
    double GetPerimeter() override;
    bool HasPerimeter() override;
    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    bool Resize(ResizeAction* action) override;
    void Rotate(RotateAction* action) override;
    CoordPoint GetRotationCenter() override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    bool FindEdgeAtPoint(const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex,
        long* endIndex) override;

    virtual void SetClosed(bool closed);
    virtual void SetNumShapePoints(long n);
    virtual void SetPrincipalVertexCount(long n);
    virtual long GetPrincipalVertexCount();
    virtual void RemovePoints(long first, long n);

    // Whether two edges between principal vertices cross away from their end points.
    bool CrossesItself();

    uint8_t fClosed = 0;
    int64_t fPolyReserved64 = 0;
    uint8_t fPolyReserved8 = 0;
    int16_t fPolyReserved16 = 0;
    int32_t fPolyReserved32 = 0;
    std::vector<std::unique_ptr<DBPoint>> fPoints;

protected:
    // The outline through the principal vertices, with the end trims of an open polygon.
    void BuildOutlinePath(IS* is, const RedrawParams* params);
    // Reads the points of a record, the last one first, after the count has been applied.
    void ReadPointRecords(LStream* stream);
    void WritePointRecords(LStream* stream);
    // Throws -19 unless n points and trailing bytes fit in what the stream has left.
    static void CheckPointCount(LStream* stream, int64_t n, int64_t trailing);
    bool HitsEdge(const CoordPoint& p, long a, long b);
    // A copy's points scaled and offset as the duplicate asks, and the band's width (when
    // given) scaled by its ratio; then the copy's extents, and no links.
    // The first principal vertex whose handle a probe at p meets, or -1.
    long ProbedVertex(const CoordPoint& p);
    // Every stored point, of every row: the first whose handle meets the rectangle.
    bool HitStoredVertex(const CoordRect& r, HandleHitRecord* hit);
    // Every stored point rotated as the action says; then the extents.
    void RotateStoredPoints(RotateAction* action);
    void ScaleStoredPoints(const LongRatio& ratio, double factor);
    void ClonePointsInto(
        CQLPolygonShape* copy, DuplicateAction* action, ParallelAttr* band = nullptr);

private:
    void ReadPolygonRecord(LStream* stream);
};

// Whether the probe lies in the handle box of the vertex on the shape's surface; vertices whose
// type carries 16 are refused.
bool ProbeHitsVertexHandle(CQLShape* shape, const CoordPoint& probe, const DBPoint& vertex);
// Installs the polygon's principal vertices (and a free spline's on-curve points), the maker of
// polygons and splines (types 3, 4, 12 and 14) and the splines' stored vertices in the editing
// hooks, leaving the other hooks as they are.
void InstallPolygonEditingHooks();
