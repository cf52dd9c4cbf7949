#pragma once

#include "engine/imaging/IS.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <cstdint>
#include <typeinfo>

class CGlobalsManager;
struct GPoint;
struct LongLineSkPBlock;
struct SnapGrid;

// The straight segment from vertex 0 (start) to vertex 1 (end), type 1. Its ends may carry
// end marks and may be linked to other shapes; an angle step keeps its direction on
// multiples of the step while its ends are dragged.
class CQLLineShape : public CQLShape {
public:
    static constexpr int32_t kTypeId = 1;

    CQLLineShape();
    // Unlinked: the copy's vertices are plain copies; otherwise they follow the same linked
    // points as this line's.
    CQLLineShape(const CQLLineShape& other, bool unlinked = false);
    CQLLineShape(const CoordPoint* p, const CoordPoint* q, const PenModel* pen, int penStyle);
    // A null block gives the default line.
    explicit CQLLineShape(const LongLineSkPBlock* block);
    CQLLineShape(LStream* stream, int type);
    // The other platform's record.
    CQLLineShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);
    ~CQLLineShape() override;

    long GetNumShapePoints() override;
    DBPoint* GetShapeDBPoint(long i) override;
    const DBPoint* GetShapeDBPointConst(long i) override;
    void SetShapeDBPoint(long i, const DBPoint& point) override;
    CoordPoint GetShapePoint(long i) override;
    void SetShapePoint(long i, const CoordPoint& p) override;
    DBPoint* GetDatumVertex(int* kind) override;
    CoordPoint GetDatumCenter(int* kind) override;
    CoordPoint GetRotationCenter() override;
    CoordRect ComputeExtents() override;
    void RecalcExtents() override;
    bool IsClosed() override;
    bool SupportsAttribute(int kind) override;
    void CopyFrom(CQLShape* other) override;
    void WriteData(LStream* stream) override;

    // Whether shape is of this class itself, and of none derived from it.
    static bool IsExactly(const CQLShape& shape) { return typeid(shape) == typeid(CQLLineShape); }

    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    // The ends Redraw strokes when the line has no end marks, at an output factor and with the
    // globals of its layer.
    void PlainStrokeEnds(
        IS* is, double factor, CGlobalsManager* globals, GPoint& a, GPoint& b) const
    {
        CoordPoint p = IS::ScalePoint(fPoints[0].GetCoordPoint(), factor);
        CoordPoint q = IS::ScalePoint(fPoints[1].GetCoordPoint(), factor);
        // A centred pen strokes the ends as they are.
        if (fPenModel.fAlignment != 2)
            AdjustEndsForPen(is, globals, p, q);
        a = GPoint {p.h, p.v};
        b = GPoint {q.h, q.v};
    }
    void AppendToPath(IS* is, BezierPathOptions* options) override;
    void AddOutlineToRegion(IS* is, BezierPathOptions* options) override;
    bool HitTest(const CoordPoint& p, ApplyParams* hit) override;
    bool HitTestOutline(const CoordPoint& p, ApplyParams* hit) override;
    bool FindEdgeAtPoint(const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex,
        long* endIndex) override;
    bool FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode) override;
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override;
    TidyUpTask* CreateTidyUpTask(DBPoint* vertex, void* data, long value) override;

    CQLShape* Clone(DuplicateAction* action) override;
    bool Flip(FlipAction* action) override;
    void Rotate(RotateAction* action) override;
    void Map(MapAction* action) override;
    void MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b) override;
    // For a line the typed values' point carries the length (x) and the angle (y).
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
    bool Resize(ResizeAction* action) override;
    void DrawResizeFeedback(ResizeFeedbackParams* feedback) override;
    void SplitAtPoint(const CoordPoint& p, std::vector<CQLShape*>& result) override;
    void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;
    void IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;
    void IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii, float angle,
        std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra) override;

    int16_t GetAngleStep() const { return fAngleStep; }
    void SetAngleStep(int16_t step) { fAngleStep = step; }
    // The two ends after dragging the handle (1 the start, anything else the end) by drag,
    // kept on the angle step and snapped to the grid when one is given.
    void ResizeLineEnds(
        int handle, CoordPoint drag, const SnapGrid* grid, CoordPoint* a, CoordPoint* b);

    int16_t fAngleStep = 0;
    double fReservedDouble = 0;
    DBPoint fPoints[2];
    [[no_unique_address]] ZeroReserved<int16_t, 11> fReserved16;
    [[no_unique_address]] ZeroReserved<int32_t, 12> fReserved32;

private:
    // Moves the scaled ends p and q as a pen not centred on the line strokes them.
    void AdjustEndsForPen(IS* is, CGlobalsManager* globals, CoordPoint& p, CoordPoint& q) const;

    void SetEnds(const CoordPoint& a, const CoordPoint& b);
    bool HitsLine(const CoordPoint& p);
};

// The line a line tool's block describes; none for no block.
CQLLineShape* CreateLineShapeFromSketchBlock(const LongLineSkPBlock* block);
